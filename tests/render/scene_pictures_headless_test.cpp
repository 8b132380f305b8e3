// Without a renderer that can read pictures back (headless runs), previews are simply absent:
// the scene file is not even built, so a broken one costs nothing and reports nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/render/scene_picture.h"
#include "engine/render/texture.h"

namespace cv {
namespace {

namespace fs = std::filesystem;

TEST(ScenePicturesHeadless, TheNullRendererGivesNoPictureAndBuildsNothing) {
    const fs::path root =
        fs::temp_directory_path() / ("cv_pictures_headless_" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    std::ofstream(root / "scenes" / "Broken.json")
        << R"({"name": "Broken", "objects": [{"name": "X", "components": [{"type": "Nope"}]}]})";
    Resources::SetRoot(root);
    std::vector<std::string> said;
    const int sink = Log::AddSink([&](LogLevel l, std::string_view m) {
        if (l >= LogLevel::Warning) said.emplace_back(m);
    });
    {
        World world;
        world.AddSystem<RenderSystem>();
        const int drawn = ScenePictures::drawn();
        EXPECT_EQ(ScenePictures::Get("scenes/Broken"), nullptr);
        EXPECT_EQ(ScenePictures::drawn(), drawn);
    }
    Log::RemoveSink(sink);
    EXPECT_TRUE(said.empty()) << said.front();
    Resources::SetRoot(CV_DEFAULT_ASSETS);
    fs::remove_all(root);
}

}  // namespace
}  // namespace cv
