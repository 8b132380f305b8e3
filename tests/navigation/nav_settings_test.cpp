#include "engine/navigation/nav_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace cv {
namespace {

TEST(NavMeshSettings, ReadsKnownKeysAndKeepsDefaultsForTheRest) {
    NavMeshSettings s = NavMeshSettingsFromJson(
        Json::parse(R"({"agentRadius": 0.6, "tileSize": 32, "queryExtents": [2, 3, 2]})"),
        LoadContext("settings.json", "/navigation"));
    EXPECT_FLOAT_EQ(s.agentRadius, 0.6f);
    EXPECT_EQ(s.tileSize, 32);
    EXPECT_EQ(s.queryExtents, (Vec3{2, 3, 2}));
    EXPECT_FLOAT_EQ(s.agentHeight, NavMeshSettings{}.agentHeight);
}

TEST(NavMeshSettings, BadValuesNameTheirPointer) {
    struct Case {
        const char* json;
        const char* pointer;
    } cases[] = {
        {R"({"agentRadius": 0})", "/navigation/agentRadius"},
        {R"({"agentRadius": "big"})", "/navigation/agentRadius"},
        {R"({"agentSlope": 90})", "/navigation/agentSlope"},
        {R"({"agentClimb": -1})", "/navigation/agentClimb"},
        {R"({"tileSize": 500})", "/navigation/tileSize"},
        {R"({"queryExtents": [1, 0, 1]})", "/navigation/queryExtents"},
        {R"({"agentRaduis": 0.5})", "/navigation/agentRaduis"},
        {R"([1, 2])", "/navigation"},
    };
    for (const Case& c : cases) {
        try {
            NavMeshSettingsFromJson(Json::parse(c.json),
                                    LoadContext("settings.json", "/navigation"));
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.file(), "settings.json") << c.json;
            EXPECT_EQ(e.pointer(), c.pointer) << c.json;
        }
    }
}

TEST(NavMeshSettings, FileWithoutTheSectionGivesDefaultsAndABrokenFileIsAnError) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(testing::TempDir()) / "cv_nav_settings_test";
    fs::create_directories(dir);
    fs::path file = dir / "settings.json";
    std::ofstream(file) << R"({"physics": {}})";
    EXPECT_FLOAT_EQ(NavMeshSettingsFromFile(file).agentRadius, NavMeshSettings{}.agentRadius);
    std::ofstream(file) << R"({"navigation": {"cellSize": 0.3}})";
    EXPECT_FLOAT_EQ(NavMeshSettingsFromFile(file).cellSize, 0.3f);
    std::ofstream(file) << R"({"navigation": {"cellSize": )";
    EXPECT_THROW(NavMeshSettingsFromFile(file), LoadError);
    EXPECT_FLOAT_EQ(NavMeshSettingsFromFile(dir / "missing.json").cellSize,
                    NavMeshSettings{}.cellSize);
    fs::remove_all(dir);
}

TEST(NavMeshSettings, TheShippedSettingsFileLoads) {
    NavMeshSettings s =
        NavMeshSettingsFromFile(std::filesystem::path(CV_SOURCE_DIR) / "assets/settings.json");
    EXPECT_GT(s.agentRadius, 0);
}

}  // namespace
}  // namespace cv
