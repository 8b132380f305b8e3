// Sounds placed in the world: the gain and pan maths, then the same heard through the mixer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/spatial.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

using namespace cv;

namespace {

TEST(Spatial, GainAndPanByWhereTheSoundIs) {
    // The second vector points to the right ear, and the pan is the sound's direction along it; in
    // front, behind and above are all centred.
    const AudioEars ears{{0, 0, 0}, {1, 0, 0}};  // facing +z
    // Panning keeps the power constant and is scaled so that a centred sound has a pan gain of 1
    // in both ears. Fully to one side, that ear gets sqrt(2) and the other 0.
    const float r2 = std::sqrt(2.0f);
    // Logarithmic gain is min / distance, so 2 / 4 = 0.5 at 4 away. It is held at 1 inside min and
    // at 2 / 20 = 0.1 beyond max. Linear gain falls from 1 at min to 0 at max: at 11 it is (20 -
    // 11) / (20 - 2) = 0.5.
    struct Case {
        const char* where;
        Vec3 at;
        AudioRolloff rolloff;
        // Inside min the pan narrows with the distance. At 1 to the left, half of min, it is
        // halved: the angle is pi / 8, giving about 1.31 on the left and 0.54 on the right.
        float left, right;
    };
    // min 2, max 20.
    const Case cases[] = {
        {"in front, near", {0, 0, 1}, AudioRolloff::Logarithmic, 1, 1},
        {"in front, 4 away", {0, 0, 4}, AudioRolloff::Logarithmic, 0.5f, 0.5f},
        {"behind, 4 away", {0, 0, -4}, AudioRolloff::Logarithmic, 0.5f, 0.5f},
        {"hard left", {-4, 0, 0}, AudioRolloff::Logarithmic, 0.5f * r2, 0},
        {"hard right", {4, 0, 0}, AudioRolloff::Logarithmic, 0, 0.5f * r2},
        {"above", {0, 4, 0}, AudioRolloff::Logarithmic, 0.5f, 0.5f},
        {"left, inside min: pan narrowed",
         {-1, 0, 0},
         AudioRolloff::Logarithmic,
         r2 * std::cos(0.125f * kPi),
         r2 * std::sin(0.125f * kPi)},
        {"beyond max, logarithmic: held", {0, 0, 80}, AudioRolloff::Logarithmic, 0.1f, 0.1f},
        {"half way, linear", {0, 0, 11}, AudioRolloff::Linear, 0.5f, 0.5f},
        {"beyond max, linear: silent", {0, 0, 21}, AudioRolloff::Linear, 0, 0},
    };
    for (const Case& c : cases) {
        const StereoGain g = Spatialize(c.at, ears, 2, 20, c.rolloff);
        EXPECT_NEAR(g.left, c.left, 1e-5f) << c.where;
        EXPECT_NEAR(g.right, c.right, 1e-5f) << c.where;
    }
    // Turned ears: what was ahead is now on the left.
    const StereoGain turned =
        Spatialize({0, 0, 4}, {{0, 0, 0}, {0, 0, -1}}, 2, 20, AudioRolloff::Logarithmic);
    // The right ear now points to -z and the sound lies 4 the other way: distance gain 0.5, panned
    // fully left.
    EXPECT_NEAR(turned.left, 0.5f * r2, 1e-5f);
    EXPECT_NEAR(turned.right, 0, 1e-5f);
    // A bad range and a bad distance stay sane.
    EXPECT_FLOAT_EQ(DistanceGain(5, 3, 1, AudioRolloff::Linear), 0);
    // Distance 5 is past both limits of the reversed range, so it is silent; a distance that is
    // not a number is heard at full level.
    EXPECT_FLOAT_EQ(DistanceGain(NAN, 3, 10, AudioRolloff::Logarithmic), 1);
}

// Keeps every stereo frame.
class StereoCapture : public AudioBackend {
  public:
    std::vector<float> heard;  // left, right, left, ...
    const char* name() const override { return "stereo capture"; }
    bool wantsSamples() const override { return true; }
    int sampleRate() const override { return 8000; }
    int channels() const override { return 2; }
    // n counts stereo frames, so there are 2 * n floats to copy.
    void Submit(const float* s, int n) override { heard.insert(heard.end(), s, s + 2 * n); }
    // The loudest sample of each ear.
    std::pair<float, float> Peaks() const {
        float l = 0, r = 0;
        // Steps by whole pairs; the absolute value makes the negative half of the wave count as
        // much as the positive one.
        for (size_t i = 0; i + 1 < heard.size(); i += 2)
            l = std::max(l, std::abs(heard[i])), r = std::max(r, std::abs(heard[i + 1]));
        return {l, r};
    }
};

// A world whose mix is captured in stereo, with one tone shared by the speakers. The square wave
// peaks at its volume of 0.5, so a peak divided by 0.5 is the gain applied for that ear.
struct Heard : ::testing::Test {
    World world;
    // Borrowed: the AudioSystem in world owns the backend once SetUp has moved it.
    StereoCapture* cap = nullptr;
    std::shared_ptr<AudioClip> tone;
    void SetUp() override {
        auto backend = std::make_unique<StereoCapture>();
        cap = backend.get();
        world.AddSystem<AudioSystem>(std::move(backend));
        ClipRecipe r;
        r.wave = Waveform::Square;
        r.frequency = 100;
        r.length = 0.25f;
        r.sampleRate = 8000;
        r.volume = 0.5f;
        tone = AudioClip::Synthesize("Tone", r);
    }
    AudioSource* Speaker(Vec3 at, bool spatial) {
        GameObject* go = world.CreateObject("Speaker");
        go->transform()->SetPosition(at);
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->spatial = spatial;
        s->minDistance = 2;
        s->maxDistance = 50;
        s->clip = tone;
        return s;
    }
    // The peaks of one play of `s`, from silence.
    std::pair<float, float> PeaksOf(AudioSource* s) {
        cap->heard.clear();
        s->Play();
        // Five steps are 0.3125 s, longer than the 0.25 s tone, so one sound is over before the
        // next is measured.
        for (int i = 0; i < 5; ++i) world.Step(0.0625f);
        return cap->Peaks();
    }
};

TEST_F(Heard, AFarSourceIsQuieterAndALeftOneIsInTheLeftEar) {
    world.CreateObject("Ears")->AddComponent<AudioListener>();
    // At 2, the min distance, the gain is 1 and the peak 0.5. At 20 the gain is 2 / 20, and 5 to
    // the left the peak is 0.5 * 0.4 * sqrt(2), about 0.28, in one ear.
    const auto near = PeaksOf(Speaker({0, 0, 2}, true));
    const auto far = PeaksOf(Speaker({0, 0, 20}, true));
    const auto left = PeaksOf(Speaker({-5, 0, 0}, true));
    const auto flat = PeaksOf(Speaker({-30, 0, 0}, false));
    EXPECT_NEAR(near.first, 0.5f, 1e-4f);
    EXPECT_NEAR(near.second, 0.5f, 1e-4f);
    EXPECT_NEAR(far.first, 0.05f, 1e-4f) << "a tenth of the level ten times as far";
    EXPECT_GT(left.first, 0.25f);
    EXPECT_LT(left.second, 1e-4f);
    EXPECT_EQ(flat.first, 0.5f) << "a source that is not spatial is heard as it was";
    EXPECT_EQ(flat.second, 0.5f);

    // A one-shot placed in the world is heard from there, not from its source.
    AudioSource* ui = Speaker({0, 0, 0}, false);
    cap->heard.clear();
    ui->PlayOneShotAt(tone, {5, 0, 0});
    for (int i = 0; i < 5; ++i) world.Step(0.0625f);
    EXPECT_LT(cap->Peaks().first, 1e-4f);
    EXPECT_GT(cap->Peaks().second, 0.25f);
}

TEST_F(Heard, TheLatestListenerHearsAndWithNoneAllIsHeardAsAtTheEars) {
    AudioSource* s = Speaker({0, 0, 20}, true);
    EXPECT_NEAR(PeaksOf(s).first, 0.5f, 1e-4f) << "no listener";
    // These ears stay at the origin, 20 from the source, and alone would give 0.05. The listener
    // added after them must win for the next peak to be 0.5.
    auto* main = world.CreateObject("Main")->AddComponent<AudioListener>();
    GameObject* sight = world.CreateObject("Sight");
    sight->transform()->SetPosition({0, 0, 18});
    sight->AddComponent<AudioListener>();
    EXPECT_NEAR(PeaksOf(s).first, 0.5f, 1e-4f) << "the sight view's ears, 2 away";
    sight->SetActive(false);
    EXPECT_NEAR(PeaksOf(s).first, 0.05f, 1e-4f) << "back to the main ears";
    // With both listeners out of use the sound is at full level again, as it was before there were
    // any.
    main->SetEnabled(false);
    EXPECT_NEAR(PeaksOf(s).first, 0.5f, 1e-4f);
}

}  // namespace
