/*
 * Checks how NavMeshSettings is built from JSON. LoadContext supplies the file name and the
 * pointer prefix, so a rejected value surfaces as a LoadError naming both the file and the exact
 * key. Keys that are absent keep the defaults of a plain NavMeshSettings, and a last test loads
 * the settings through FromSettings.
 */
#include "engine/navigation/nav_settings.h"

#include <gtest/gtest.h>

namespace cv {
namespace {

TEST(NavMeshSettings, ReadsKnownKeysAndKeepsDefaultsForTheRest) {
    NavMeshSettings s = NavMeshSettings::FromJson(
        Json::parse(R"({"agentRadius": 0.6, "tileSize": 32, "queryExtents": [2, 3, 2]})"),
        LoadContext("settings.json", "/navigation"));
    EXPECT_FLOAT_EQ(s.agentRadius, 0.6f);
    EXPECT_EQ(s.tileSize, 32);
    EXPECT_EQ(s.queryExtents, (Vec3{2, 3, 2}));
    // Compared with a default-constructed object, not a literal, so changing the default height
    // does not break this check.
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
        {R"({"cellSize": 0.001})", "/navigation/cellSize"},  // a build of minutes and gigabytes
        {R"({"cellHeight": 0.0001})", "/navigation/cellHeight"},
        {R"({"queryExtents": [1, 0, 1]})", "/navigation/queryExtents"},
        {R"({"agentRaduis": 0.5})", "/navigation/agentRaduis"},
        {R"([1, 2])", "/navigation"},
    };
    for (const Case& c : cases) {
        try {
            NavMeshSettings::FromJson(Json::parse(c.json),
                                      LoadContext("settings.json", "/navigation"));
            // Reached only when nothing was thrown. ADD_FAILURE does not stop the test, so the
            // remaining cases still run.
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.file(), "settings.json") << c.json;
            EXPECT_EQ(e.pointer(), c.pointer) << c.json;
        }
    }
}

TEST(NavMeshSettings, TheShippedSettingsLoad) {
    NavMeshSettings s = NavMeshSettings::FromSettings();
    EXPECT_GT(s.agentRadius, 0);
    EXPECT_GE(s.tileSize, 16);
}

}  // namespace
}  // namespace cv
