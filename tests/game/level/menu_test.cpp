// The level select page of the bundled menu scene and the loading scene: first-run writes,
// locks, stars and colours per difficulty, opening, continuing and unlocking scenes, and every
// scene change through build index 0 with the bar climbing one percent per frame.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/platform/device.h"
#include "engine/prefs/prefs.h"
#include "engine/render/material.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "game/core/saved_keys.h"
#include "game/level/ui_loding.h"
#include "game/level/ui_scene00.h"
#include "tests/input/input_test_util.h"
#include "tests/support/game_world_test.h"

namespace game {
namespace {

// A fresh store and the bundled game data, with the loads of a headless run.
class Menu : public cvtest::GameWorldTest {
  protected:
    Menu() : GameWorldTest({.seed = 1}) {}

    // These three are static members, so they outlive the world that a test builds. Without the
    // reset, a scene number or an unlock request from one test would reach the next one.
    void SetUp() override {
        GameWorldTest::SetUp();
        UI_Loding::SceneNum = 1;
        UI_Scene00::_ADSSceneNum = 0;
        UI_Scene00::sAutoAuthenticate = true;
    }
    // An empty path means UseFullBuild was not called and there is no directory to delete.
    void TearDown() override {
        if (!full_root.empty()) std::filesystem::remove_all(full_root);
        GameWorldTest::TearDown();
    }

    // The bundled assets with every level index 2..17 in the build (placeholder
    // scenes where the level does not exist yet), so routing can reach them all.
    void UseFullBuild() {
        namespace fs = std::filesystem;
        // The process id keeps test processes that run side by side out of each other's files.
        // Tests within one process use the same path in turn.
        full_root = fs::temp_directory_path() / ("cv_menu_" + std::to_string(::getpid()));
        // A directory left over under the same name has to go first, because fs::copy without an
        // overwrite option reports an error as soon as a target file exists.
        fs::remove_all(full_root);
        fs::copy(CV_DEFAULT_ASSETS, full_root, fs::copy_options::recursive);
        cv::Json build;
        std::ifstream(full_root / "scenes" / "build.json") >> build;
        // Counting starts at the number of scenes already listed, so a scene's name and its build
        // index agree: with four entries, indices 0 to 3 are taken and the first one added is
        // Placeholder4 at index 4. The loop ends with 18 entries, the last at index 17, so index
        // 18 stays outside the build even here.
        for (int i = static_cast<int>(build["scenes"].size()); i <= 17; ++i) {
            std::string name = "Placeholder" + std::to_string(i);
            std::ofstream(full_root / "scenes" / (name + ".json"))
                << cv::Json{{"name", name}, {"objects", cv::Json::array()}}.dump();
            build["scenes"].push_back("scenes/" + name);
        }
        // The stream is a temporary and closes at the end of the statement, so the list is
        // complete on disk before the resource root moves to this directory.
        std::ofstream(full_root / "scenes" / "build.json") << build.dump();
        cv::Resources::SetRoot(full_root);
    }
    // Stays empty until UseFullBuild fills it; TearDown takes a non-empty path as the sign that
    // there is something to remove.
    std::filesystem::path full_root;

    // A failed ASSERT_TRUE leaves only this helper, not the test that called it, so the test goes
    // on after the failure is recorded.
    void Load(int buildIndex) { ASSERT_TRUE(LoadScene(buildIndex)); }
    // The menu, started (its first frame has run).
    UI_Scene00& OpenMenu() {
        // Index 1 is loaded directly, without the loading scene. The step runs the page's start,
        // which reads the store, so a test has to write its keys before this call. The returned
        // page belongs to the scene just loaded; a test that loads again must take a new
        // reference.
        Load(1);
        world.Step(kDt);
        return *Page();
    }
    // Panel, Button and ChosenLevelButton dereference this result without a check, so they may be
    // called only while the menu scene is loaded.
    UI_Scene00* Page() const { return world.FindObjectOfType<UI_Scene00>(true); }
    std::string Active() const { return cv::SceneManager::GetActiveScene().name; }
    cv::GameObject* Panel() const { return Page()->_ADSSceneUnLock.get(); }

    // A scene button as the player sees it: "open", "locked" or "passed" by its picture and
    // tint; its star slots ('*' earned, 'o' unearned, '-' hidden); the name's colour ("white"
    // at the story difficulties, "blue" in endless mode); the result text.
    std::string Button(size_t n) const {
        // Buttons count from 0 while levels start at build index 2, so button n stands for scene n
        // + 2: button 5 goes with "Level1Scene07" at normal. An index out of range throws instead
        // of reading past the end.
        cv::GameObject* go = Page()->_SceneButtons.at(n)->gameObject();
        // The order of the children matters here: image 1 is the picture and images from 2 on are
        // the star slots, while text 0 is the name and text 1 the result.
        auto images = go->GetComponentsInChildren<cv::Image>(true);
        auto texts = go->GetComponentsInChildren<cv::Text>(true);
        const cv::Image* pic = images.at(1);
        using P = UI_Scene00;
        // The locked picture must come with the locked tint. A mixture gets a question mark, so it
        // fails the comparison instead of passing for the nearest valid state.
        std::string s = pic->spriteName() == "UI_SceneLocked"
                            ? (pic->color == P::kLockedTint ? "locked" : "locked?")
                        : pic->color == P::kOpenTint   ? "open"
                        : pic->color == P::kPassedTint ? "passed"
                                                       : "open?";
        s += ' ';
        // Whether a slot is enabled is looked at before its colour, since a hidden slot may keep
        // any colour. Five slots with three shown and two of them earned read "**o--".
        for (size_t i = 2; i < images.size(); ++i)
            s += !images[i]->enabled()                  ? '-'
                 : images[i]->color == P::kStarEarned   ? '*'
                 : images[i]->color == P::kStarUnearned ? 'o'
                                                        : '?';
        const cv::Color name = texts.at(0)->color;
        s += name == P::kNameColor ? " white" : name == P::kEndlessNameColor ? " blue" : " ?";
        // The result is added only when there is one, so an endless scene with a record of 12 ends
        // in " blue 12" and a cleared label leaves no trailing space.
        if (!texts.at(1)->text.empty()) s += " " + texts.at(1)->text;
        return s;
    }
    // Which difficulty button shows as chosen, -1 when none or several.
    int ChosenLevelButton() const {
        // The count is kept beside the index so that two highlighted buttons give -1 rather than
        // the last of them. A button that is not highlighted must have the plain colour, and a
        // wrong one fails the test here even if the returned index is right.
        int chosen = -1, count = 0;
        for (size_t i = 0; i < Page()->_LevelButtons.size(); ++i) {
            cv::Color c = Page()->_LevelButtons[i]->image()->color;
            if (c == UI_Scene00::kChosenLevelButtonColor)
                chosen = static_cast<int>(i), ++count;
            else
                EXPECT_EQ(c, UI_Scene00::kLevelButtonColor) << "difficulty button " << i;
        }
        return count == 1 ? chosen : -1;
    }
};

TEST_F(Menu, BuildStartsInTheLoadingSceneWhichOpensTheMenu) {
    EXPECT_EQ(UI_Loding::SceneNum, 1);
    Load(0);
    EXPECT_EQ(Active(), "Loading");
    auto* loading = world.FindObjectOfType<UI_Loding>();
    ASSERT_NE(loading, nullptr);
    ASSERT_TRUE(loading->_LoadingSlider);
    auto bar = cv::Material::Load(loading->_LoadingSlider->material);

    // The cap of 300 frames turns a load that never finishes into a failed check instead of an
    // endless loop.
    int frames = 0, last = 0;
    while (Active() == "Loading" && frames < 300) {
        world.Step(kDt);
        ++frames;
        // The step may have replaced the scene and destroyed the loading object with it, so the
        // pointer must not be read once the active scene has changed.
        if (Active() != "Loading") break;
        const int now = loading->nowProcess;
        EXPECT_LE(now - last, 1) << "frame " << frames;
        EXPECT_GE(now, last) << "frame " << frames;
        EXPECT_LT(now, 100) << "the scene appears once the bar is full";
        // The percentage has to reach two places, the material's "_Loading" value and the image's
        // fill amount: 45 percent gives 0.45 in both.
        EXPECT_FLOAT_EQ(bar->GetFloat("_Loading"), now * 0.01f);
        EXPECT_FLOAT_EQ(loading->_LoadingSlider->fillAmount, now * 0.01f);
        last = now;
    }
    EXPECT_EQ(Active(), "Menu");
    // The frame that fills the bar also changes the scene, so 99 is the highest value seen while
    // the loading scene is still active.
    EXPECT_EQ(last, 99);
    // One hundred steps of one percent leave two frames to spare.
    EXPECT_LE(frames, 102) << "one percent a frame once the files are read";
    EXPECT_EQ(cv::Device::sleepTimeout(), cv::Device::kNeverSleep);
}

TEST(LoadingBar, FollowsTheLoadAtMostOnePercentAFrame) {
    struct Case {
        // The bar's percentage before the frame; "next" is its percentage after it. The goal is
        // what the load's progress allows.
        int now;
        float progress;
        int goal, next;
    };
    // Below 0.9 the goal is the progress in whole percent, rounded down, so 0.899 gives 89; from
    // 0.9 on it is 100. The bar moves one percent if it is below the goal and otherwise stays: 45
    // with goal 89 becomes 46, while 60 with goal 30 stays at 60.
    const Case cases[] = {
        {0, 0.0f, 0, 0},       {0, 0.45f, 45, 1},   {44, 0.45f, 45, 45},
        {45, 0.45f, 45, 45},  // holds until the load reaches 0.9
        {45, 0.899f, 89, 46},  {89, 0.9f, 100, 90}, {99, 1.0f, 100, 100},
        {100, 1.0f, 100, 100}, {60, 0.3f, 30, 60},  // never goes back
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadingGoal(c.progress), c.goal) << c.progress;
        EXPECT_EQ(NextLoadingPercent(c.now, c.progress), c.next) << c.now << " at " << c.progress;
    }
}

// A scene missing from the build stays where it is, with a log line naming its index.
TEST_F(Menu, ALoadOfAMissingSceneStaysInTheLoadingScene) {
    cvtest::LogCapture log;
    UI_Loding::SceneNum = 18;  // one past the last level
    Load(0);
    // 120 frames are more than a successful load may take in the test above, so a bar that still
    // moved would show here.
    for (int i = 0; i < 120; ++i) world.Step(kDt);
    EXPECT_EQ(Active(), "Loading");
    EXPECT_EQ(world.FindObjectOfType<UI_Loding>()->nowProcess, 0);
    // back() on an empty vector is undefined, so the failure message checks for captured lines
    // first.
    EXPECT_TRUE(log.Has("build index 18")) << (log.lines.empty() ? "" : log.lines.back());
}

TEST_F(Menu, OpeningASceneMissingFromTheBuildStaysInTheMenu) {
    OpenMenu();
    cvtest::LogCapture log;
    // The index is refused before the loading scene opens, so the player keeps a working menu.
    // Setting SceneNum by hand, as in the test above, skips that check and ends in a loading scene
    // whose bar stays at 0.
    LoadThroughLoading(18);
    for (int i = 0; i < 10; ++i) world.Step(kDt);
    EXPECT_EQ(Active(), "Menu");
    EXPECT_TRUE(log.Has("build index 18"));
}

TEST_F(Menu, FirstRunWritesTheStarterKeysAndShowsOnlyTheFirstSceneOpen) {
    cv::Time::SetTimeScale(0.2f);  // as a level end leaves it
    UI_Scene00& page = OpenMenu();
    EXPECT_EQ(cv::Prefs::GetInt(keys::ContinueScene), 2);
    // The fallback of 0 makes an item that was not written fail the comparison with 1.
    for (const char* item : {"Weapon01", "Weapon00", "Palisade", "Slow01"})
        EXPECT_EQ(cv::Prefs::GetInt(item, 0), 1) << item;
    EXPECT_EQ(cv::Prefs::GetInt(keys::Level), 1);
    EXPECT_FALSE(UI_Scene00::sAutoAuthenticate);
    EXPECT_FLOAT_EQ(cv::Time::timeScale(), 1.0f);
    ASSERT_EQ(page._SceneButtons.size(), 16u);
    ASSERT_EQ(page._LevelButtons.size(), 4u);
    // Normal difficulty shows three of the five slots, and without a stored result none of them is
    // earned.
    EXPECT_EQ(Button(0), "open ooo-- white");
    for (size_t n = 1; n < 16; ++n) EXPECT_EQ(Button(n), "locked ooo-- white") << n;
    EXPECT_EQ(ChosenLevelButton(), 1);
    EXPECT_FALSE(Panel()->activeSelf());
}

TEST_F(Menu, KeysAlreadyThereAreLeftAsTheyAre) {
    // The stored 9 and the difficulty 2 differ from the first-run values 2 and 1, so an overwrite
    // could not go unnoticed.
    cv::Prefs::SetInt(keys::ContinueScene, 9);
    cv::Prefs::SetInt("Weapon01", 1);
    cv::Prefs::SetInt(keys::Level, 2);
    OpenMenu();
    EXPECT_EQ(cv::Prefs::GetInt(keys::ContinueScene), 9);
    EXPECT_FALSE(cv::Prefs::HasKey("Weapon00")) << "starter items come only with Weapon01";
    EXPECT_EQ(cv::Prefs::GetInt(keys::Level), 2);
    EXPECT_EQ(ChosenLevelButton(), 2);
}

TEST_F(Menu, LocksStarsAndColoursPerDifficulty) {
    // A key holds -1 for a scene that is open but not passed, and 0 or more for the best result of
    // a passed one. Without a key the scene is locked, except the first scene at easy and normal.
    // "Level0Scene05" with 1 is therefore button 3 at difficulty 0, passed with one star.
    for (const auto& [key, value] : std::vector<std::pair<const char*, int>>{{"Level0Scene03", -1},
                                                                             {"Level0Scene04", 0},
                                                                             {"Level0Scene05", 1},
                                                                             {"Level1Scene02", 3},
                                                                             {"Level1Scene03", 2},
                                                                             {"Level1Scene17", 0},
                                                                             {"Level2Scene03", 5},
                                                                             {"Level2Scene04", -1},
                                                                             {"Level3Scene02", -1},
                                                                             {"Level3Scene03", 0},
                                                                             {"Level3Scene04", 12}})
        cv::Prefs::SetInt(key, value);
    UI_Scene00& page = OpenMenu();
    struct Case {
        int level;
        std::vector<std::string> buttons;  // buttons 0 to 3, then 15
    };
    // The number of visible slots follows the difficulty: one at easy, three at normal, five at
    // hard and one in endless mode. Endless results are records rather than star counts, so 12
    // lights the single star and appears as text, while 0 appears as text with the star unearned.
    const Case cases[] = {
        {0,
         {"open o---- white", "open o---- white", "passed o---- white", "passed *---- white",
          "locked o---- white"}},
        {1,
         {"passed ***-- white", "passed **o-- white", "locked ooo-- white", "locked ooo-- white",
          "passed ooo-- white"}},
        {2,
         {"locked ooooo white", "passed ***** white", "open ooooo white", "locked ooooo white",
          "locked ooooo white"}},
        {3,
         {"open o---- blue", "passed o---- blue 0", "passed *---- blue 12", "locked o---- blue",
          "locked o---- blue"}},
        {0,
         {"open o---- white", "open o---- white", "passed o---- white", "passed *---- white",
          "locked o---- white"}},  // back from endless: names white, results cleared
    };
    for (const Case& c : cases) {
        // The same page is redrawn for each row, so colours, slots or result texts left from the
        // previous difficulty would show up in the comparison.
        page.SetLevel(c.level);
        EXPECT_EQ(cv::Prefs::GetInt(keys::Level), c.level);
        EXPECT_EQ(ChosenLevelButton(), c.level);
        const size_t shown[] = {0, 1, 2, 3, 15};
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(Button(shown[i]), c.buttons[i])
                << "difficulty " << c.level << ", button " << shown[i];
    }
    // Endless mode with no key shows the first scene locked too.
    cv::Prefs::DeleteKey("Level3Scene02");
    // SetLevel reads the store again, so the key deleted after the page opened already counts.
    page.SetLevel(3);
    EXPECT_EQ(Button(0), "locked o---- blue");
}

// Every scene change sets SceneNum and opens build index 0.
TEST_F(Menu, OpeningScenesGoesThroughTheLoadingScene) {
    struct Case {
        const char* what;
        int level;
        std::vector<std::pair<const char*, int>> keys;
        // A plain function pointer is enough because the lambdas capture nothing; the page is
        // passed in since each row opens a new one.
        void (*press)(UI_Scene00&);
        int sceneNum;       // 0: nothing loads, the unlock panel shows
        int continueScene;  // "ContinueScene" afterwards
    };
    // Loadscene takes a button number and opens that number plus 2, so 5 leads to index 7 and 15
    // to index 17. A refused press leaves "ContinueScene" at the 2 written on first run. A stored
    // 18 opens 17, the last level, but the key itself keeps its 18.
    const Case cases[] = {
        {"first scene at normal, no key", 1, {}, [](UI_Scene00& p) { p.LoadScene00(0); }, 2, 2},
        {"first scene at easy, no key", 0, {}, [](UI_Scene00& p) { p.LoadScene00(0); }, 2, 2},
        {"first scene at hard needs its key", 2, {}, [](UI_Scene00& p) { p.LoadScene00(0); }, 0, 2},
        {"first scene at endless with its key",
         3,
         {{"Level3Scene02", 0}},
         [](UI_Scene00& p) { p.LoadScene00(0); },
         2,
         2},
        {"an unlocked scene",
         1,
         {{"Level1Scene07", -1}},
         [](UI_Scene00& p) { p.Loadscene(5); },
         7,
         7},
        {"a scene locked at this difficulty",
         1,
         {{"Level0Scene07", 1}},
         [](UI_Scene00& p) { p.Loadscene(5); },
         0,
         2},
        {"the last scene",
         2,
         {{"Level2Scene17", 2}},
         [](UI_Scene00& p) { p.Loadscene(15); },
         17,
         17},
        {"continue", 1, {{"ContinueScene", 6}}, [](UI_Scene00& p) { p.ContinueScene(); }, 6, 6},
        {"continue after the last scene",
         1,
         {{"ContinueScene", 18}},
         [](UI_Scene00& p) { p.ContinueScene(); },
         17,
         18},
    };
    // An index outside the build would keep the menu open, so rows such as 7 and 17 need a full
    // scene list.
    UseFullBuild();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters: the store is emptied, then the row's keys are written, and only then
        // does the page open, because its start fills in keys that are absent.
        cv::Prefs::DeleteAll();
        cv::Prefs::SetInt(keys::Level, c.level);
        for (const auto& [k, v] : c.keys) cv::Prefs::SetInt(k, v);
        UI_Scene00& page = OpenMenu();
        // Reset after the menu is open, so the number checked below can only come from the press.
        UI_Loding::SceneNum = 1;
        c.press(page);
        // The panel is read before the step, because the step may replace the menu and Panel would
        // then have no page to look at.
        const bool panel = Panel()->activeSelf();
        world.Step(kDt);
        if (c.sceneNum == 0) {
            EXPECT_EQ(Active(), "Menu");
            EXPECT_TRUE(panel);
        } else {
            EXPECT_EQ(Active(), "Loading");
            EXPECT_EQ(UI_Loding::SceneNum, c.sceneNum);
            EXPECT_FALSE(panel);
        }
        EXPECT_EQ(cv::Prefs::GetInt(keys::ContinueScene), c.continueScene);
    }
}

TEST_F(Menu, ALockedSceneOpensAfterTheUnlock) {
    UseFullBuild();
    cv::Prefs::SetInt("Level0Scene07", 2);  // passed at easy; locked at normal
    UI_Scene00& page = OpenMenu();
    page.Loadscene(5);
    EXPECT_TRUE(Panel()->activeSelf());
    // The button number is kept here, not the build index; the unlock below turns this 5 into the
    // key for scene 07.
    EXPECT_EQ(UI_Scene00::_ADSSceneNum, 5);
    EXPECT_FALSE(cv::Prefs::HasKey("Level1Scene07"));

    // The method is reached by its name, so renaming it would break this route without a compile
    // error.
    page.gameObject()->SendMessage("UnLockScene");  // what the ad's reward sends
    // The fallback of 9 tells an absent key apart from the -1 that an unlock writes.
    EXPECT_EQ(cv::Prefs::GetInt("Level1Scene07", 9), -1);
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_EQ(Button(5), "open ooo-- white");
    EXPECT_EQ(cv::Prefs::GetInt("Level0Scene07"), 2);

    page.Loadscene(5);
    world.Step(kDt);
    EXPECT_EQ(Active(), "Loading");
    EXPECT_EQ(UI_Loding::SceneNum, 7);
}

// The scroll position is stored as 1 minus the bar's value and restored on the next visit.
TEST_F(Menu, ScrollPositionIsKeptAcrossVisits) {
    cv::Prefs::SetFloat(keys::ScrollbarValue, 0.25f);
    UI_Scene00& page = OpenMenu();
    auto* bar = cv::GameObject::Find("Scrollbar")->GetComponent<cv::Scrollbar>();
    EXPECT_FLOAT_EQ(bar->value, 0.75f);
    // The list follows the bar during a step, so one has to run before the position is read and
    // another after the bar is moved.
    world.Step(kDt);
    cv::RectTransform* list =
        cv::GameObject::Find("UI_SceneList")->GetComponent<cv::RectTransform>();
    const float moved = list->anchoredPosition().x;
    bar->SetValue(1);
    world.Step(kDt);
    // A full sweep of the bar is 760 units of list. Going from 0.75 to 1 moves the list by a
    // quarter of that, 190 units.
    EXPECT_NEAR(list->anchoredPosition().x - moved, 0.25f * 760, 1e-3f) << "the start shows at 1";

    bar->SetValue(0.4f);
    page.QuitGame();
    // The bar at 0.4 is stored as 1 - 0.4 = 0.6, and it has to be saved by the time QuitGame
    // returns.
    EXPECT_FLOAT_EQ(cv::Prefs::GetFloat(keys::ScrollbarValue), 0.6f);
    EXPECT_TRUE(world.quitRequested());
}

// The page's data wiring, tapped as a player would.
TEST_F(Menu, TappedButtonsReachThePage) {
    UseFullBuild();
    auto& input = *world.GetSystem<cv::InputSystem>();
    OpenMenu();
    // The taps are spaced out so that the loops below can see the effect of one before the next
    // arrives.
    input.AddScript(cvtest::Script(R"({"t": 0.1, "tap": "UI_Level3"}
{"t": 0.3, "tap": "UI_Scene02"}
{"t": 0.5, "tap": "UI_Level0"}
{"t": 0.7, "tap": "UI_Scene01"})"));
    // Each loop stops as soon as the effect shows and has a frame limit, so a tap that misses
    // fails the check after it instead of hanging the test.
    for (int i = 0; i < 20 && cv::Prefs::GetInt(keys::Level) != 3; ++i) world.Step(kDt);
    EXPECT_EQ(cv::Prefs::GetInt(keys::Level), 3);
    for (int i = 0; i < 10 && !Panel()->activeSelf(); ++i) world.Step(kDt);
    EXPECT_TRUE(Panel()->activeSelf()) << "scene 3 is locked in endless mode";
    // UI_Scene02 is button 1, which stands for scene 3; UI_Scene01 is button 0 and leads to build
    // index 2 at the end.
    EXPECT_EQ(UI_Scene00::_ADSSceneNum, 1);
    // The panel is closed by hand, since the remaining two taps are meant for the page's own
    // buttons.
    Panel()->SetActive(false);
    for (int i = 0; i < 40 && Active() == "Menu"; ++i) world.Step(kDt);
    EXPECT_EQ(cv::Prefs::GetInt(keys::Level), 0);
    EXPECT_EQ(Active(), "Loading");
    EXPECT_EQ(UI_Loding::SceneNum, 2);
}

}  // namespace
}  // namespace game
