/*
 * Checks how an AudioSource plays, pauses, loops and stops on the clock that World::Step advances,
 * and what reaches the audio backend. AudioFixture holds a world with an AudioSystem and steps it
 * in frames of 1/16 s, so playing times can be compared exactly. The mixing test puts in a
 * CaptureBackend to read the samples, and the device test picks the SDL driver through the
 * environment; in both, the same clock decides when a clip ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "tests/support/registered.h"

using namespace cv;

namespace {

// 0.25 s of a 100 Hz square at 8 kHz: exactly 2000 samples, and frames of
// 1/16 s add up without rounding.
std::shared_ptr<AudioClip> Beep(float length = 0.25f) {
    ClipRecipe r;
    r.wave = Waveform::Square;
    r.frequency = 100;
    r.length = length;
    r.sampleRate = 8000;
    return AudioClip::Synthesize("Beep", r);
}
// One frame is 500 samples at 8 kHz, so the default Beep lasts four frames.
constexpr float kFrame = 0.0625f;

// Keeps every mixed sample, at the clips' own rate so samples line up.
class CaptureBackend : public AudioBackend {
  public:
    std::vector<float> heard;
    const char* name() const override { return "capture"; }
    bool wantsSamples() const override { return true; }
    int sampleRate() const override { return 8000; }
    void Submit(const float* s, int n) override { heard.insert(heard.end(), s, s + n); }
};

struct AudioFixture : ::testing::Test {
    World world;
    // Binds to a system inside world, so world must be declared first.
    AudioSystem& audio = world.AddSystem<AudioSystem>();
    AudioSource* Source(std::shared_ptr<const AudioClip> clip, bool playOnAwake = false) {
        // Created dormant so that the clip and playOnAwake are set before Wake, which is when
        // playOnAwake takes effect.
        GameObject* go = world.CreateDormant("Speaker");
        auto* s = go->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->playOnAwake = playOnAwake;
        world.Wake(go);
        return s;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // The time scale is global and outlives the world; a value left by one test would change the
    // next.
    void TearDown() override { Time::SetTimeScale(1); }
};

// Plays its source in its first Update.
class PlayInUpdate : public Component {
    CV_COMPONENT(PlayInUpdate)
  public:
    void Update() override {
        // The flag keeps later frames from calling Play again. An AudioSource must be on the same
        // object, since its pointer is used directly.
        if (!done) GetComponent<AudioSource>()->Play();
        done = true;
    }
    bool done = false;
};
CVTEST_REGISTER(PlayInUpdate, r) {}

}  // namespace

TEST_F(AudioFixture, PlaysForExactlyTheClipsLengthThenStops) {
    AudioSource* s = Source(Beep());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Frames(3);
    EXPECT_TRUE(s->isPlaying()) << "0.1875 of 0.25 s";
    EXPECT_DOUBLE_EQ(s->time(), 0.1875);
    Frames(1);
    EXPECT_FALSE(s->isPlaying()) << "over at 0.25 s";
    EXPECT_EQ(s->time(), 0.0);
}

TEST_F(AudioFixture, PlayFromAFramesUpdateCountsFromThatFrame) {
    AudioSource* s = Source(Beep());
    s->gameObject()->AddComponent<PlayInUpdate>();
    Frames(1);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0) << "the frame it started in has not played yet";
    // Play came during frame 1, so frames 2 to 4 bring the time to 0.1875 s and frame 5 ends it.
    Frames(3);
    EXPECT_TRUE(s->isPlaying());
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioFixture, LoopingWrapsAndStopEndsIt) {
    AudioSource* s = Source(Beep());
    s->loop = true;
    s->Play();
    // Five frames are 0.3125 s, which is 0.0625 s into the second pass. Sixteen more are four
    // whole passes.
    Frames(5);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_DOUBLE_EQ(s->time(), 0.0625) << "wrapped past the end";
    Frames(16);
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0);
}

TEST_F(AudioFixture, ClockFollowsTheTimeScaleUnlessTheSourceIgnoresIt) {
    AudioSource* scaled = Source(Beep());
    AudioSource* menu = Source(Beep());
    menu->ignoreTimeScale = true;
    scaled->Play();
    menu->Play();
    // Each frame now adds 0.03125 s to the scaled source and 0.0625 s to the other.
    Time::SetTimeScale(0.5f);
    Frames(4);
    EXPECT_TRUE(scaled->isPlaying()) << "half speed: 0.125 s played";
    EXPECT_DOUBLE_EQ(scaled->time(), 0.125);
    EXPECT_FALSE(menu->isPlaying()) << "real time: done";
    Time::SetTimeScale(0);
    Frames(20);
    EXPECT_TRUE(scaled->isPlaying()) << "a paused game freezes its sounds";
    EXPECT_DOUBLE_EQ(scaled->time(), 0.125);
    Time::SetTimeScale(0.5f);
    Frames(4);
    EXPECT_FALSE(scaled->isPlaying());
}

TEST_F(AudioFixture, PauseHoldsThePlaceAndUnPauseGoesOn) {
    AudioSource* s = Source(Beep());
    s->Play();
    Frames(2);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    // Ten frames are longer than the clip, so a clock that ran on while paused would show.
    Frames(10);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_DOUBLE_EQ(s->time(), 0.125);
    Frames(2);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioFixture, PlayOnAwakeEnableDisableAndClipChanges) {
    AudioSource* s = Source(Beep(), /*playOnAwake=*/true);
    EXPECT_TRUE(s->isPlaying()) << "plays as its object wakes";
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying()) << "deactivation stops it";
    s->Play();
    EXPECT_FALSE(s->isPlaying()) << "an inactive source refuses to play";
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(s->isPlaying()) << "and plays again on activation";

    // Assigning the clip is enough to stop playback; no frame has to run.
    s->clip = Beep(1.0f);
    EXPECT_FALSE(s->isPlaying()) << "a new clip stops the old one";
    s->Play();
    // Six frames are 0.375 s, past the end of the old 0.25 s clip.
    Frames(6);
    EXPECT_TRUE(s->isPlaying()) << "the new clip's own length counts";

    s->clip = nullptr;
    s->Play();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioFixture, OneShotsSoundOverTheClipAndCountAsPlaying) {
    AudioSource* s = Source(Beep());
    s->PlayOneShot(Beep(0.125f));
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->clip->length(), 0.25) << "the clip is untouched";
    Frames(2);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->oneShotCount(), 0);

    s->Play();
    // The two run side by side: the clip ends after four frames, while the shot has 0.75 s left.
    // The source counts as playing until both are over, and Stop ends the shot too.
    s->PlayOneShot(Beep(1.0f));
    Frames(4);
    EXPECT_TRUE(s->isPlaying()) << "the clip ended, the longer shot still sounds";
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioMixing, HeardLevelIsVolumeTimesMixerGainAndMuteKeepsTheClock) {
    World world;
    auto backend = std::make_unique<CaptureBackend>();
    // Ownership passes to the system below, so the pointer is taken before the move and is valid
    // only while the world keeps that backend.
    CaptureBackend* cap = backend.get();
    world.AddSystem<AudioSystem>(std::move(backend));
    auto mixer = std::make_shared<AudioMixer>();
    ASSERT_TRUE(mixer->AddGroup("Effects", "Master", -6.0206f));
    ASSERT_TRUE(mixer->Expose("GolbeVolume", "Master"));

    GameObject* go = world.CreateObject("Speaker");
    auto* s = go->AddComponent<AudioSource>();
    auto clip = Beep();
    s->clip = clip;
    s->volume = 0.5f;
    s->outputMixer = mixer;
    s->outputGroup = "Effects";
    s->Play();
    world.Step(kFrame);
    ASSERT_EQ(cap->heard.size(), 500u);
    // The expected gain is 0.5 from the source times 0.5 from the group. The wave repeats every 80
    // samples, so a stride of 97 lands on different parts of it.
    for (size_t i = 0; i < cap->heard.size(); i += 97)
        EXPECT_NEAR(cap->heard[i], clip->data()[i] * 0.25f, 1e-5f) << i;

    // Samples 500 to 999 are silenced by the mixer and 1000 to 1499 by mute alone, since the mixer
    // is back at 0 dB by then.
    mixer->SetFloat("GolbeVolume", -80);
    world.Step(kFrame);
    s->mute = true;
    mixer->SetFloat("GolbeVolume", 0);
    world.Step(kFrame);
    ASSERT_EQ(cap->heard.size(), 1500u);
    for (size_t i = 500; i < 1500; ++i) ASSERT_EQ(cap->heard[i], 0.0f) << i;
    EXPECT_TRUE(s->isPlaying()) << "silence does not stop the clock";
    world.Step(kFrame);
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioDevice, SdlDeviceWhenOneExistsSilenceOtherwiseSameClockEither) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied, because a later setenv may invalidate the pointer from getenv.
    std::string saved = old ? old : "";
    // SDL's dummy driver needs no sound hardware, so the device can open on a machine without any;
    // the second name makes opening fail.
    for (const char* driver : {"dummy", "no-such-driver"}) {
        setenv("SDL_AUDIODRIVER", driver, 1);
        World world;
        AudioSystem& audio = world.AddSystem<AudioSystem>();
        bool opened = audio.OpenDevice();
        EXPECT_EQ(opened, std::string(driver) == "dummy") << driver;
        EXPECT_STREQ(audio.backend().name(), opened ? "sdl" : "silent");
        auto* s = world.CreateObject("Speaker")->AddComponent<AudioSource>();
        s->clip = Beep();
        s->Play();
        for (int i = 0; i < 3; ++i) world.Step(kFrame);
        EXPECT_TRUE(s->isPlaying()) << driver;
        world.Step(kFrame);
        EXPECT_FALSE(s->isPlaying()) << driver;
    }
    // Tests old, not saved, so a variable that was unset is removed again rather than left empty.
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}
