// A HUD written as scene data: layout, bindings by reference, and a scripted tap.
#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "tests/ui/ui_test_util.h"

using namespace cv;

TEST(SceneUi, ScriptedTapOnALoadedButtonWritesAPreference) {
    std::filesystem::path old = Resources::root();
    Resources::SetRoot(CV_TEST_FIXTURES "/ui");
    Prefs::DeleteAll();
    {
        cvtest::UiWorld ui;
        Device::SetScreenSize(2560, 1440);
        SceneLoader::LoadScene("scenes/TapPref");
        ui.input.AddScript(std::filesystem::path(CV_TEST_FIXTURES "/ui/tap_start.jsonl"));
        auto* start = GameObject::Find("HUD/UI_Start")->GetComponent<RectTransform>();
        EXPECT_EQ(start->screenRect(), (Rect{1080, 40, 400, 160})) << "scaled x2, bottom centre";
        ui.Frames(3);
        EXPECT_FALSE(Prefs::HasKey("UiTapped"));
        ui.Frames(1);
        EXPECT_EQ(Prefs::GetInt("UiTapped"), 5);
        // The label is the top raycast target; the press still reaches the button.
        EXPECT_EQ(ui.events.RaycastTop({1280, 120})->name, "Label");
    }
    Prefs::DeleteAll();
    Resources::SetRoot(old);
}
