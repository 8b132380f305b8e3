/*
 * Checks a VideoPlayer driven by the world's clock, and the VideoClip patterns it shows. Load
 * builds a clip from JSON text, VideoFixture puts one player in a world with an AudioSystem, and
 * stepping that world turns playing time into a frame number and a texture. The clip is also
 * tested alone, for repeatable frames and for errors that point at the bad key.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/audio/video_player.h"
#include "engine/core/game_object.h"
#include "engine/render/texture.h"

using namespace cv;

namespace {
std::shared_ptr<VideoClip> Load(const char* text) {
    return VideoClip::FromJson(Json::parse(text), LoadContext("assets/Videos/Weapon03.json"));
}
// 8 frames a second for one second; steps of 1/16 s.
const char* kClip =
    R"({"pattern": "noise", "width": 16, "height": 8, "frameRate": 8, "length": 1, "seed": 3})";

struct VideoFixture : ::testing::Test {
    World world;
    VideoPlayer* player = nullptr;
    void SetUp() override {
        world.AddSystem<AudioSystem>();
        player = world.CreateObject("UI_VideoPlayer")->AddComponent<VideoPlayer>();
    }
    // Counts world steps, not video frames: two steps of 0.0625 s make one frame of kClip.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.0625f);
    }
};
}  // namespace

TEST_F(VideoFixture, PictureAppearsAfterTheFirstFrameAndFollowsTheClock) {
    player->clip = Load(kClip);
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->texture(), nullptr) << "no picture before a frame has passed";
    // -1 means that no frame has been shown yet; 0 is the first real one.
    EXPECT_EQ(player->frame(), -1);
    Frames(1);
    ASSERT_NE(player->texture(), nullptr);
    EXPECT_EQ(player->frame(), 0);
    EXPECT_EQ(player->texture()->width(), 16);
    uint64_t v0 = player->texture()->version();
    Frames(6);
    // Frame 3 covers 0.375 s up to 0.5 s.
    EXPECT_EQ(player->frame(), 3) << "0.375 s at 8 frames a second";
    EXPECT_GT(player->texture()->version(), v0) << "new frames reach the texture";
    Frames(20);
    EXPECT_FALSE(player->isPlaying()) << "not looping: ends after its length";
    // The eight frames count from 0, so the last is 7.
    EXPECT_EQ(player->frame(), 7);
    EXPECT_NE(player->texture(), nullptr) << "the last frame stays on show";
}

TEST_F(VideoFixture, LoopingClipChangeAndStop) {
    player->clip = Load(kClip);
    player->isLooping = true;
    player->Play();
    Frames(21);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->frame(), 2) << "1.25 s wraps to 0.25 s";

    player->clip = nullptr;  // the shop clears the preview
    // The picture goes as soon as the clip is cleared, before another step.
    EXPECT_EQ(player->texture(), nullptr);
    Frames(1);
    EXPECT_FALSE(player->isPlaying());

    player->clip = Load(kClip);
    player->Play();
    Frames(1);
    EXPECT_NE(player->texture(), nullptr);
    player->Stop();
    // Unlike running to the end, Stop removes the picture.
    EXPECT_EQ(player->texture(), nullptr);
    EXPECT_FALSE(player->isPlaying());
}

TEST(VideoClip, FramesAreRepeatableAndBadFilesNameThePointer) {
    auto clip = Load(kClip);
    EXPECT_EQ(clip->frameCount(), 8);
    EXPECT_EQ(clip->name(), "Weapon03");
    // Separate textures, so the equal pair shows that frame 4 is drawn the same twice, not that
    // one picture was compared with itself.
    Texture2D a(16, 8), b(16, 8), c(16, 8);
    clip->RenderFrame(4, a);
    clip->RenderFrame(4, b);
    clip->RenderFrame(5, c);
    EXPECT_EQ(a.pixels(), b.pixels());
    EXPECT_NE(a.pixels(), c.pixels());

    // A missing pattern or length is reported at the root, a colour list of the wrong size at
    // /colors, and a bad colour at its index.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"length": 1})", ""},
        {R"({"pattern": "plasma", "length": 1})", "/pattern"},
        {R"({"pattern": "pulse"})", ""},
        {R"({"pattern": "pulse", "length": 1, "width": 0})", "/width"},
        {R"({"pattern": "pulse", "length": 1, "colors": ["#ffffff"]})", "/colors"},
        {R"({"pattern": "pulse", "length": 1, "colors": ["#ffffff", "red"]})", "/colors/1"},
        {R"({"pattern": "pulse", "length": 1, "fps": 30})", "/fps"},
    };
    for (auto [json, pointer] : bad) {
        try {
            Load(json);
            ADD_FAILURE() << "accepted " << json;
        } catch (const LoadError& e) {
            EXPECT_EQ(e.pointer(), pointer) << json << ": " << e.what();
        }
    }
}
