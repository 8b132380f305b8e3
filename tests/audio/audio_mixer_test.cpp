/*
 * Checks the decibel conversions and a tree of mixer groups whose gains multiply from a group up
 * to the root. Load builds a mixer from JSON text; exposed names then read, set and clear the
 * level of one group, which also changes the gain of the groups below it. Files with a bad group,
 * parent, level or key must throw a LoadError that points at the fault.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_mixer.h"

using namespace cv;

namespace {
std::shared_ptr<AudioMixer> Load(const char* text) {
    return AudioMixer::FromJson(Json::parse(text), LoadContext("assets/GolbeSound.json"));
}
// In gain terms Music is 0.5, Steps is 0.1, and the groups without a volume are at 1.
const char* kMixer = R"({
    "groups": [{"name": "Master"},
               {"name": "Music", "parent": "Master", "volume": -6.0206},
               {"name": "Effects", "parent": "Master"},
               {"name": "Steps", "parent": "Effects", "volume": -20}],
    "exposed": {"GolbeVolume": "Master", "StepVolume": "Steps"}})";
}  // namespace

TEST(AudioMixer, DecibelsMapToGainWithSilenceFromMinus80) {
    // Gain is 10^(dB / 20), so -20 gives 0.1. It stops growing at 20 dB, and NaN counts as
    // silence.
    const std::pair<float, float> cases[] = {
        {0.0f, 1.0f},   {-6.0206f, 0.5f}, {-20.0f, 0.1f}, {20.0f, 10.0f},         {40.0f, 10.0f},
        {-80.0f, 0.0f}, {-120.0f, 0.0f},  {NAN, 0.0f},    {-79.0f, 1.1220185e-4f}};
    // The allowance is relative, so tiny gains are checked as closely as large ones; the added
    // 1e-9 keeps it above zero when the expected gain is 0.
    for (auto [db, gain] : cases)
        EXPECT_NEAR(AudioMixer::DbToGain(db), gain, gain * 1e-4f + 1e-9f) << db << " dB";
    EXPECT_EQ(AudioMixer::DbToGain(-80.0f), 0.0f) << "exactly silent, not merely quiet";
    EXPECT_NEAR(AudioMixer::GainToDb(0.5f), -6.0206f, 1e-3f);
    EXPECT_EQ(AudioMixer::GainToDb(0.0f), AudioMixer::kSilentDb);
}

TEST(AudioMixer, ExposedParameterDrivesItsGroupAndEverythingBelowIt) {
    auto m = Load(kMixer);
    EXPECT_EQ(m->name(), "GolbeSound");
    EXPECT_NEAR(m->GroupGain("Music"), 0.5f, 1e-4f);
    EXPECT_NEAR(m->GroupGain("Steps"), 0.1f, 1e-5f);

    // Starts at a value the mixer does not hold, so reading 0 proves that GetFloat wrote it.
    float db = 1;
    ASSERT_TRUE(m->GetFloat("GolbeVolume", db));
    EXPECT_EQ(db, 0.0f);
    // The mute button: the root at -80 silences every group under it.
    ASSERT_TRUE(m->SetFloat("GolbeVolume", -80));
    for (const char* g : {"Master", "Music", "Effects", "Steps", ""})
        EXPECT_EQ(m->GroupGain(g), 0.0f) << g;
    ASSERT_TRUE(m->SetFloat("GolbeVolume", 0));
    EXPECT_NEAR(m->GroupGain("Steps"), 0.1f, 1e-5f);

    // Values are clamped to the mixer's range; ClearFloat goes back to the file.
    EXPECT_TRUE(m->SetFloat("StepVolume", 40));
    m->GetFloat("StepVolume", db);
    EXPECT_EQ(db, AudioMixer::kMaxDb);
    EXPECT_TRUE(m->ClearFloat("StepVolume"));
    m->GetFloat("StepVolume", db);
    EXPECT_EQ(db, -20.0f);

    EXPECT_FALSE(m->SetFloat("NoSuch", 0));
    EXPECT_FALSE(m->GetFloat("NoSuch", db));
    // A refused NaN leaves the old level in place, so the root is still at 0 dB for the fallback
    // below.
    EXPECT_FALSE(m->SetFloat("GolbeVolume", NAN));
    EXPECT_NEAR(m->GroupGain("Unknown"), 1.0f, 1e-6f) << "unknown groups fall back to the root";
}

TEST(AudioMixer, BadFilesNameThePointer) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"groups": []})", "/groups"},
        {R"({"groups": [{"name": "Master", "parent": "X"}]})", "/groups/0/parent"},
        {R"({"groups": [{"name": "Master"}, {"name": "Sfx", "parent": "Nope"}]})",
         "/groups/1/parent"},
        {R"({"groups": [{"name": "Master"}, {"name": "Master", "parent": "Master"}]})",
         "/groups/1/name"},
        {R"({"groups": [{"name": "Master", "volume": 30}]})", "/groups/0/volume"},
        {R"({"groups": [{"name": "Master"}], "exposed": {"V": "Sfx"}})", "/exposed/V"},
        {R"({"groups": [{"name": "Master"}], "snapshots": []})", "/snapshots"},
    };
    for (auto [json, pointer] : cases) {
        try {
            Load(json);
            ADD_FAILURE() << "accepted " << json;
        } catch (const LoadError& e) {
            EXPECT_EQ(e.pointer(), pointer) << json << ": " << e.what();
        }
    }
}
