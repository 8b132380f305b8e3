// Pictures of scene files drawn from above for previews: what the scene holds is in the picture
// where it lies, none of its components wake and nothing of it stays in the running world, a
// file is drawn once per content, and an edited file is drawn anew rather than shown stale.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/scene_picture.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "tests/gl/gl_test_util.h"
#include "tests/support/registered.h"

namespace cvtest {
namespace {

namespace fs = std::filesystem;
using namespace cv;

// Counts wake-ups: a previewed scene must not run any of its components.
struct WakeCounter : Component {
    CV_COMPONENT(WakeCounter)
  public:
    static inline int awoken = 0;
    void Awake() override { ++awoken; }
};
CVTEST_REGISTER(WakeCounter, r) {
    (void)r;
}

// A 20 x 20 m green field with a red block on its west half and a wake counter.
std::string Field(const char* block) {
    return std::string(R"({"name": "Field", "objects": [
      {"name": "Sun", "rotation": [60, 20, 0], "components": [{"type": "Light"}]},
      {"name": "Ground", "position": [0, -0.5, 0], "scale": [20, 1, 20], "components": [
        {"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer", "color": [0.2, 0.7, 0.2, 1]}]},
      {"name": "Block", "position": [-5, 0.5, 0], "scale": [6, 1, 14], "components": [
        {"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer", "color": )") +
           block + R"(}]},
      {"name": "Hidden", "active": false, "position": [5, 0.5, 0], "scale": [6, 1, 14],
       "components": [{"type": "MeshFilter", "mesh": "box"},
                      {"type": "MeshRenderer", "color": [0, 0, 1, 1]}]},
      {"name": "Runner", "components": [{"type": "WakeCounter"}]}]})";
}

class ScenePictureTest : public GlTest {
  protected:
    fs::path root = fs::temp_directory_path() / ("cv_scene_picture_" + std::to_string(::getpid()));

    void SetUp() override {
        GlTest::SetUp();
        if (!device_) return;
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        Resources::SetRoot(root);
        Screen::SetResolution(kW, kH);
        world_ = std::make_unique<World>();
        world_->AddSystem<RenderSystem>(std::make_unique<GlRenderBackend>(*device_));
        ScenePictures::Clear();
        WakeCounter::awoken = 0;
    }
    void TearDown() override {
        world_.reset();
        ScenePictures::Clear();
        Shader::ClearGlobals();
        RenderSettings::Reset();
        Resources::SetRoot(CV_DEFAULT_ASSETS);
        fs::remove_all(root);
        GlTest::TearDown();
    }
    void Write(const std::string& text) { std::ofstream(root / "scenes" / "Field.json") << text; }

    // The mean colour of a 5 x 5 patch at (fx, fy) of the picture (fractions of its size).
    static Rgba At(const Texture2D& t, float fx, float fy) {
        const int cx = int(fx * float(t.width())), cy = int(fy * float(t.height()));
        int r = 0, g = 0, b = 0, n = 0;
        for (int y = cy - 2; y <= cy + 2; ++y)
            for (int x = cx - 2; x <= cx + 2; ++x) {
                const uint8_t* p = &t.pixels()[(size_t(y) * size_t(t.width()) + size_t(x)) * 4];
                r += p[0], g += p[1], b += p[2], ++n;
            }
        return {r / n, g / n, b / n, 255};
    }

    std::unique_ptr<World> world_;
};

TEST_F(ScenePictureTest, ShowsWhatTheSceneHoldsWhereItLiesWithoutWakingIt) {
    Write(Field("[1, 0, 0, 1]"));
    const size_t before = world_->Roots().size();
    std::shared_ptr<Texture2D> pic = ScenePictures::Get("scenes/Field");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(WakeCounter::awoken, 0);
    EXPECT_EQ(world_->Roots().size(), before) << "the previewed scene's objects are gone again";

    const Rgba west = At(*pic, 0.3f, 0.5f), east = At(*pic, 0.7f, 0.5f);
    EXPECT_GT(west.r, west.g + 60) << west << ": the red block on the west half";
    EXPECT_GT(east.g, east.r + 40) << east << ": green ground, the inactive blue block left out";
    EXPECT_LT(east.b, east.g);
}

TEST_F(ScenePictureTest, DrawsEachContentOnceAndAnEditedFileAnew) {
    Write(Field("[1, 0, 0, 1]"));
    std::shared_ptr<Texture2D> first = ScenePictures::Get("scenes/Field");
    ASSERT_NE(first, nullptr);
    const int drawn = ScenePictures::drawn();
    EXPECT_EQ(ScenePictures::Get("scenes/Field"), first);
    EXPECT_EQ(ScenePictures::drawn(), drawn);

    Write(Field("[1, 1, 0, 1]"));  // the block turns yellow
    std::shared_ptr<Texture2D> edited = ScenePictures::Get("scenes/Field");
    ASSERT_NE(edited, nullptr);
    EXPECT_NE(edited, first);
    EXPECT_GT(At(*edited, 0.3f, 0.5f).g, 150) << "not the stale red picture";
}

TEST_F(ScenePictureTest, AMissingOrBrokenSceneHasNoPictureAndSaysWhy) {
    std::vector<std::string> warnings;
    const int sink = Log::AddSink([&](LogLevel l, std::string_view m) {
        if (l >= LogLevel::Warning) warnings.emplace_back(m);
    });
    EXPECT_EQ(ScenePictures::Get("scenes/Nowhere"), nullptr);
    Write(
        R"({"name": "Field", "objects": [{"name": "X", "components": [{"type": "NoSuchThing"}]}]})");
    EXPECT_EQ(ScenePictures::Get("scenes/Field"), nullptr);
    EXPECT_EQ(ScenePictures::Get("scenes/Field"), nullptr);
    Log::RemoveSink(sink);
    ASSERT_EQ(warnings.size(), 1u) << "once per content";
    EXPECT_NE(warnings[0].find("scenes/Field"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace cvtest
