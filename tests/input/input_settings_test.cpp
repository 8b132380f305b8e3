/*
 * Checks the input section of the settings: the shipped file loads with its expected values, and
 * bad or unknown entries are refused with a JSON pointer to them.
 */
#include "engine/input/input_settings.h"

#include <gtest/gtest.h>

#include "engine/assets/resources.h"

using namespace cv;

TEST(InputSettings, ShippedSectionLoads) {
    std::filesystem::path old = Resources::root();
    Resources::SetRoot(CV_SOURCE_DIR "/assets");
    InputSettings s = InputSettings::FromSettings();
    // The asset root is global, so the earlier one is put back before the checks.
    Resources::SetRoot(old);
    EXPECT_EQ(s.mouseFinger, 0);
    EXPECT_EQ(s.headlessWidth, 1280);
}

TEST(InputSettings, BadValuesNameTheirPointer) {
    struct Case {
        const char* json;
        const char* pointer;
    } cases[] = {
        {R"({"headlessScreen": [1280]})", "/input/headlessScreen"},
        {R"({"headlessScreen": [0, 720]})", "/input/headlessScreen"},
        {R"({"mouseFinger": -1})", "/input/mouseFinger"},
        // The movement keys live in the desktop mapping only.
        {R"({"stickKeys": {"up": "w"}})", "/input/stickKeys"},
        {R"({"mouseFingers": 0})", "/input/mouseFingers"},
    };
    for (const Case& c : cases) {
        try {
            // The context starts at /input, so the reported pointers carry that prefix although
            // the JSON here is just the section itself.
            InputSettings::FromJson(Json::parse(c.json), LoadContext("settings.json", "/input"));
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const LoadError& e) {
            EXPECT_EQ(e.pointer(), c.pointer) << c.json;
        }
    }
}
