/*
 * Checks clips synthesized from JSON recipes by reading their samples, and checks that bad recipes
 * are refused at the right place. The tests go through Load, which parses the text and builds the
 * clip under a fixed path, except the envelope test, which calls EnvelopeAt directly on a
 * ClipRecipe. Expected values are worked out from the recipe or taken from another clip made with
 * the same settings.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/core/random.h"

using namespace cv;

namespace {
// The text comes from the caller; the path supplies the clip's name, "Test", and the file that a
// LoadError reports.
std::shared_ptr<AudioClip> Load(const char* text) {
    return AudioClip::FromJson(Json::parse(text), LoadContext("assets/Sound/Test.json"));
}
// Counts sign changes between neighbours inside [from, to), with zero taken as positive: 1, -1,
// -1, 0 gives 2. The pair that straddles from is left out.
int ZeroCrossings(const std::vector<float>& d, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (d[i - 1] < 0) != (d[i] < 0);
    return n;
}
}  // namespace

TEST(AudioClip, RecipeGivesTheSameSamplesEveryTimeAndLeavesTheGameRandomAlone) {
    const char* noise = R"({"wave": "noise", "length": 0.2, "seed": 7})";
    // The first draw after seeding with 42 is noted, then the seed is set again. If Load drew from
    // the same stream, the next draw would differ.
    Random::InitState(42);
    uint32_t expected = Random::NextU32();
    Random::InitState(42);
    auto a = Load(noise);
    EXPECT_EQ(Random::NextU32(), expected) << "synthesis must not draw from the game's stream";
    auto b = Load(noise);
    auto c = Load(R"({"wave": "noise", "length": 0.2, "seed": 8})");
    EXPECT_EQ(a->data(), b->data());
    EXPECT_NE(a->data(), c->data()) << "the seed picks the noise";
    EXPECT_EQ(a->name(), "Test");
}

TEST(AudioClip, LengthAndPitchFollowTheRecipe) {
    auto tone = Load(R"({"wave": "sine", "frequency": 441, "length": 1, "sampleRate": 22050})");
    EXPECT_EQ(tone->samples(), 22050);
    EXPECT_DOUBLE_EQ(tone->length(), 1.0);
    // 441 Hz crosses zero twice a cycle.
    EXPECT_NEAR(ZeroCrossings(tone->data(), 0, tone->data().size()), 882, 2);

    auto sweep = Load(
        R"({"wave": "square", "frequency": 200, "frequencyEnd": 800, "length": 1, "sampleRate": 8000})");
    // Each half is 4000 samples, or 0.5 s. A steady tone would give about equal counts, so a
    // factor above 1.5 shows the pitch rising.
    int first = ZeroCrossings(sweep->data(), 0, 4000);
    int second = ZeroCrossings(sweep->data(), 4000, 8000);
    EXPECT_GT(second, first * 3 / 2) << "a rising sweep crosses zero faster later";

    auto quiet = Load(R"({"wave": "saw", "frequency": 300, "length": 0.3, "volume": 0.25})");
    float peak = 0;
    for (float s : quiet->data()) peak = std::max(peak, std::fabs(s));
    EXPECT_LE(peak, 0.25f + 1e-6f);
    // Without this lower bound a silent clip would pass.
    EXPECT_GT(peak, 0.2f);
}

TEST(AudioClip, EnvelopeRisesDecaysHoldsAndReleasesToSilenceAtTheEnd) {
    ClipRecipe r;
    r.length = 1.0f;
    r.attack = 0.1f;
    r.decay = 0.1f;
    r.sustain = 0.5f;
    r.release = 0.2f;
    // The release starts at 1.0 - 0.2 = 0.8 s. At 0.15 s the decay is half done, so the level is
    // halfway from 1 to 0.5; at 0.9 s half the release is left, so 0.5 has become 0.25. A time
    // before the clip gives 0.
    const std::pair<float, float> cases[] = {
        {0.0f, 0.0f},  {0.05f, 0.5f}, {0.1f, 1.0f},      {0.15f, 0.75f}, {0.2f, 0.5f},
        {0.79f, 0.5f}, {0.9f, 0.25f}, {0.999f, 0.0025f}, {1.0f, 0.0f},   {-0.1f, 0.0f}};
    for (auto [t, level] : cases)
        EXPECT_NEAR(AudioClip::EnvelopeAt(r, t), level, 1e-4f) << "t=" << t;

    // A release that starts during the attack falls from where the note was.
    r.length = 0.6f;
    r.attack = 0.5f;
    r.decay = 0;
    r.release = 0.5f;
    // The release starts at 0.6 - 0.5 = 0.1 s, when the attack has reached 0.1 / 0.5 = 0.2. At
    // 0.35 s half of the release is left, giving 0.1.
    EXPECT_NEAR(AudioClip::EnvelopeAt(r, 0.1f), 0.2f, 1e-5f);
    EXPECT_NEAR(AudioClip::EnvelopeAt(r, 0.35f), 0.1f, 1e-5f);
}

TEST(AudioClip, BadRecipesNameTheFileAndThePointer) {
    struct Case {
        const char* json;
        // Empty means the error belongs to the whole document, as when a required key is missing;
        // a bad value points at its own key.
        const char* pointer;
    };
    const Case cases[] = {
        {R"({"length": 0.2})", ""},
        {R"({"wave": "sin", "frequency": 440, "length": 0.2})", "/wave"},
        {R"({"wave": "sine", "length": 0.2})", ""},
        {R"({"wave": "noise", "length": 0.2, "pitch": 3})", "/pitch"},
        {R"({"wave": "noise", "length": 0})", "/length"},
        {R"({"wave": "noise", "length": 11})", "/length"},
        {R"({"wave": "noise", "length": "long"})", "/length"},
        {R"({"wave": "sine", "frequency": 12000, "length": 0.2})", "/frequency"},
        {R"({"wave": "noise", "length": 0.2, "sampleRate": 1000})", "/sampleRate"},
        {R"({"wave": "noise", "length": 0.2, "envelope": {"sustain": 2}})", "/envelope/sustain"},
        {R"({"wave": "noise", "length": 0.2, "envelope": {"release": 0.5}})", "/envelope/release"},
        {R"({"wave": "noise", "length": 0.2, "envelope": {"hold": 1}})", "/envelope/hold"},
        {R"([1, 2])", ""},
        {R"({"length": 2, "parts": []})", "/parts"},
        {R"({"length": 2, "parts": [{"at": 3, "wave": "sine", "frequency": 440, "length": 0.2}]})",
         "/parts/0/at"},
        {R"({"length": 2, "parts": [{"wave": "sine", "frequency": 440, "length": 0.2,
                                     "sampleRate": 8000}]})",
         "/parts/0/sampleRate"},
        {R"({"length": 2, "parts": [{"wave": "sine", "length": 0.2}]})", "/parts/0"},
        {R"({"length": 2, "loop": true, "parts": [{"wave": "noise", "length": 0.2}]})", "/loop"},
    };
    for (const Case& c : cases) {
        try {
            Load(c.json);
            // Reached only when Load did not throw. It records a failure and lets the remaining
            // recipes run.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const LoadError& e) {
            EXPECT_EQ(e.file(), "assets/Sound/Test.json");
            EXPECT_EQ(e.pointer(), c.pointer) << c.json << ": " << e.what();
        }
    }
}

// A tune is its notes laid at their starts, summed, and cut at its own length.
TEST(AudioClip, ATuneLaysItsNotesWhereTheyStart) {
    // At 8000 samples a second the notes start at 0, 2000 and 7200, and each is 4000 long. The
    // first two overlap from 2000 to 3999, and the third loses all but its first 800 samples.
    auto tune = Load(R"({"length": 1, "sampleRate": 8000, "parts": [
        {"at": 0, "wave": "sine", "frequency": 200, "length": 0.5, "volume": 0.4},
        {"at": 0.25, "wave": "square", "frequency": 300, "length": 0.5, "volume": 0.3},
        {"at": 0.9, "wave": "sine", "frequency": 200, "length": 0.5, "volume": 0.4}]})");
    auto a = Load(R"({"wave": "sine", "frequency": 200, "length": 0.5, "volume": 0.4,
                      "sampleRate": 8000})");
    auto b = Load(R"({"wave": "square", "frequency": 300, "length": 0.5, "volume": 0.3,
                      "sampleRate": 8000})");
    ASSERT_EQ(tune->samples(), 8000);
    for (int i : {100, 1999, 2000, 3000, 3999})
        EXPECT_FLOAT_EQ(tune->data()[i], a->data()[i] + (i >= 2000 ? b->data()[i - 2000] : 0)) << i;
    for (int i : {4000, 5000, 5999}) EXPECT_FLOAT_EQ(tune->data()[i], b->data()[i - 2000]) << i;
    EXPECT_EQ(tune->data()[6500], 0) << "silence between the notes";
    EXPECT_FLOAT_EQ(tune->data()[7999], a->data()[799]) << "the last note is cut at the end";
}
