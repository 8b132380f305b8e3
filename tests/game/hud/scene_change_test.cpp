// The HUD's scene changes: restart directly, everything else through the loading scene (build
// index 0) with the next build index in SceneNum. The bundled data with a level placeholder
// holding the HUD at every build index from 2 to 17.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/scene_manager.h"
#include "game/core/saved_keys.h"
#include "game/level/ui_loding.h"
#include "tests/game/hud/hud_fixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Presses the HUD's buttons in a throwaway copy of the default assets and checks which scene comes
// up. UseBuild writes the copy and points Resources at it, and Open then loads one build index and
// returns that scene's canvas, so UseBuild has to run first. A test acts on the canvas, steps one
// frame and reads the active scene, SceneNum and the Level pref. These live outside the fixture,
// so both SetUp and TearDown reset them.
struct SceneChange : ::testing::Test {
    cv::World world;
    fs::path root;

    void SetUp() override {
        cv::Prefs::DeleteAll();
        cvtest::ResetHudState();
        cv::SceneManager::SetDeterministicAsync(true);
        UI_Loding::SceneNum = 1;
    }
    void TearDown() override {
        cv::SceneManager::SetDeterministicAsync(false);
        // The root goes back to the default assets before the copy is deleted, so Resources is not
        // left pointing at a removed folder.
        cv::Resources::SetRoot(CV_DEFAULT_ASSETS);
        if (!root.empty()) fs::remove_all(root);
        cvtest::RestoreLevelState();
        cv::Prefs::DeleteAll();
        UI_Loding::SceneNum = 1;
        cv::Time::SetTimeScale(1);
    }

    // Loading, Menu, then `levels` placeholder levels from build index 2.
    void UseBuild(int levels) {
        // The process id keeps test processes running side by side out of each other's folder.
        // Tests within one process reuse the path, hence the removal before copying.
        root = fs::temp_directory_path() / ("cv_hud_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::copy(CV_DEFAULT_ASSETS, root, fs::copy_options::recursive);
        // A scene's position in this list is its build index: Loading is 0 and Menu 1, so the
        // levels below start at 2 and Level07 gets index 7.
        cv::Json build = {{"scenes", {"scenes/Loading", "scenes/Menu"}}};
        for (int i = 2; i < 2 + levels; ++i) {
            const std::string name = "Level" + TwoDigits(i);
            const cv::Json scene = {
                {"name", name},
                {"objects", {{{"name", "Marker"}}, {{"template", "Prefabs/UI/HUD"}}}}};
            std::ofstream(root / "scenes" / (name + ".json")) << scene.dump();
            build["scenes"].push_back("scenes/" + name);
        }
        std::ofstream(root / "scenes" / "build.json") << build.dump();
        cv::Resources::SetRoot(root);
    }
    // The level at build index d, started.
    UI_Canvas& Open(int d) {
        cv::SceneManager::LoadScene(d);
        // LoadScene leaves the load pending. Processing it here makes the scene active before its
        // first frame is stepped.
        world.GetSystem<cv::SceneSystem>()->ProcessPending();
        EXPECT_EQ(cv::SceneManager::GetActiveScene().buildIndex, d);
        world.Step(cvtest::kHudDt);
        return *world.FindObjectOfType<UI_Canvas>();
    }
    static std::string Active() { return cv::SceneManager::GetActiveScene().name; }
};

TEST_F(SceneChange, ButtonsOfTheEndScreensChangeScenes) {
    struct Case {
        const char* what;
        int from, level;
        const char* button;
        const char* scene;  // active after the frame
        int sceneNum, levelAfter;
    };
    const Case cases[] = {
        {"next", 5, 1, "UI_Finish/UI_FinishNext", "Loading", 6, 1},
        {"next to the last", 16, 2, "UI_Finish/UI_FinishNext", "Loading", 17, 2},
        {"next after the last: a harder round", 17, 1, "UI_Finish/UI_FinishNext", "Loading", 1, 2},
        {"next after the last on hard", 17, 2, "UI_Finish/UI_FinishNext", "Loading", 1, 3},
        {"next after the last in endless mode", 17, 3, "UI_Finish/UI_FinishNext", "Loading", 17, 3},
        {"menu from the finish", 9, 1, "UI_Finish/UI_FinishMenu", "Loading", 1, 1},
        {"menu from the dead screen", 9, 0, "UI_Dead/UI_DeadMenu", "Loading", 1, 0},
        {"menu from the failed screen", 9, 2, "UI_Failed/UI_FailedMenu", "Loading", 1, 2},
        {"restart: the same scene, directly", 7, 1, "UI_Dead/UI_DeadRestart", "Level07", 4, 1},
        {"restart from the finish", 7, 1, "UI_Finish/UI_FinishRestart", "Level07", 4, 1},
    };
    UseBuild(16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cv::Prefs::SetInt(keys::Level, c.level);
        UI_Canvas& hud = Open(c.from);
        cv::Ref<cv::GameObject> marker = cv::GameObject::Find("Marker");
        // No row that goes through Loading expects 4, so a 4 afterwards shows that a restart left
        // SceneNum alone, and another value shows that the button wrote it.
        UI_Loding::SceneNum = 4;
        // The screens' buttons work only while their screen shows.
        cv::GameObject* button = hud.transform()->Find(c.button)->gameObject();
        button->transform()->parent()->gameObject()->SetActive(true);
        button->GetComponent<cv::Button>()->Press();
        world.Step(cvtest::kHudDt);
        EXPECT_EQ(Active(), c.scene);
        // A restart ends in a scene of the same name, so only the loss of the old Marker proves
        // that a load took place.
        EXPECT_FALSE(marker) << "a new load, not the old scene";
        EXPECT_EQ(UI_Loding::SceneNum, c.sceneNum);
        EXPECT_EQ(cv::Prefs::GetInt(keys::Level), c.levelAfter);
    }
}

TEST_F(SceneChange, TheNextSceneMissingFromTheBuildKeepsTheLevel) {
    UseBuild(2);  // build indices 2 and 3 only
    UI_Canvas& hud = Open(3);
    // From index 3 the next would be 4, but this build ends at 3.
    hud.Nextscene();
    world.Step(cvtest::kHudDt);
    EXPECT_EQ(Active(), "Level03");
    EXPECT_EQ(UI_Loding::SceneNum, 1) << "unchanged";
    // The refused change must not block a later one: the same HUD can still go to Loading.
    hud.Scene00();
    world.Step(cvtest::kHudDt);
    EXPECT_EQ(Active(), "Loading");
}

}  // namespace
}  // namespace game
