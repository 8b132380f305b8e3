// The desktop settings as a player reaches them: from the menu and from the in-level
// settings panel, each change heard or seen at once and kept in the player's file; the
// panels and the menu's titles fit every desktop size without covering each other or the
// banner ad.
#include "engine/platform/desktop_settings.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/platform/device.h"
#include "engine/platform/game_world.h"
#include "engine/prefs/prefs.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/hud/ui_desktop_settings.h"
#include "game/render/show_fps.h"
#include "sdk/ads/ads.h"
#include "sdk/ads/local_ads.h"
#include "tests/game/level/level_fixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using cv::DesktopSettings;
using cv::Setting;

// The fixture runs the bundled scenes in a stepped world, with the shared settings tied to a file
// in a directory of its own. A test opens a scene, works its widgets through paths under the
// canvas, then checks the widgets, the live components and the settings. The layout tests turn
// widgets into screen rectangles and compare those. Settings, prefs, mixer, screen size and time
// scale are process-wide, so TearDown puts them back; without that, one test would change what the
// next one starts from.
class DesktopSettingsPanel : public ::testing::Test {
  protected:
    // The process id keeps test processes running side by side out of each other's settings file.
    fs::path dir = fs::temp_directory_path() / ("cv_options_" + std::to_string(::getpid()));

    void SetUp() override {
        // An earlier run that was cut short may have had the same process id, and its settings
        // file would change the starting values.
        fs::remove_all(dir);
        fs::create_directories(dir);
        cv::Prefs::DeleteAll();
        cv::Resources::SetRoot(CV_DEFAULT_ASSETS);
        cvtest::ResetLevelState();
        // Open steps a fixed number of frames and does not ask whether the load is done, so a load
        // has to take the same number of frames on each run.
        cv::SceneManager::SetDeterministicAsync(true);
        // Flush takes no path, so this load is what ties the shared settings to the file the first
        // test reads back.
        DesktopSettings::Current().Load(dir / "settings.json");
    }
    void TearDown() override {
        // Assigning a default-built object drops the values a test changed.
        DesktopSettings::Current() = DesktopSettings();
        // The volumes set through the sliders sit on the mixer as well as in the settings, so they
        // are cleared separately.
        cv::AudioMixer::Load(UI_DesktopSettings::kMixer)->ClearFloat("EffectsVolume");
        cv::AudioMixer::Load(UI_DesktopSettings::kMixer)->ClearFloat("MusicVolume");
        cv::SceneManager::SetDeterministicAsync(false);
        cvtest::RestoreLevelState();
        cv::Prefs::DeleteAll();
        cv::Device::SetScreenSize(cv::Screen::kDefaultWidth, cv::Screen::kDefaultHeight);
        // The level test ends with the pause screen never closed, so the time scale cannot be
        // assumed to be 1 here.
        cv::Time::SetTimeScale(1);
        fs::remove_all(dir);
    }

    // The frames let the load finish and the scene's objects start before a widget is looked up. A
    // test that waits for something slower passes its own count.
    static void Open(cv::World& world, int scene, int frames = 3) {
        cv::SceneManager::LoadScene(scene);
        for (int i = 0; i < frames; ++i) world.Step(cvtest::kLevelDt);
    }
    // Paths are relative to the object named Canvas, so a scene that has one must be open.
    // Inactive widgets are found too, which lets a test check that a panel is closed. A path that
    // leads nowhere gives null.
    static cv::GameObject* At(const char* path) {
        cv::Transform* t = cv::GameObject::Find("Canvas")->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // A fatal assertion in a helper leaves only the helper: the calling test goes on after a
    // missing path, with that path in the failure text. The object found must carry a button.
    static void Press(const char* path) {
        cv::GameObject* g = At(path);
        ASSERT_NE(g, nullptr) << path;
        g->GetComponent<cv::Button>()->Press();
    }
    // Gives null when the path leads nowhere. Callers that use the result directly rely on the
    // widget being in the scene.
    template <class T>
    static T* Widget(const char* path) {
        cv::GameObject* g = At(path);
        return g ? g->GetComponent<T>() : nullptr;
    }
};

// The steps build on each other: effects stay at 0, music at one half and the interface scale at
// its last value, and these are what the saved file must hold at the end.
TEST_F(DesktopSettingsPanel, FromTheMenuEachChangeTakesEffectAndIsKept) {
    cv::World world;
    cv::AddGameServices(world);
    Open(world, 1);
    EXPECT_FALSE(At("UI_Options")->activeInHierarchy());
    Press("UI_Scene00/UI_ToSettings");
    ASSERT_TRUE(At("UI_Options")->activeInHierarchy());
    const std::string p = "UI_Options/Box/DesktopSettings/";
    auto slider = [&](const char* name) {
        // The joined string is a temporary that lives to the end of the full expression, long
        // enough for the lookup, so its pointer must not be stored.
        return Widget<cv::Slider>((p + "Rows/" + name).c_str());
    };
    auto label = [&](const char* path) { return Widget<cv::Text>((p + path).c_str())->text; };

    // Every sound that names no mixer goes through the effects volume.
    cv::AudioSource* click = nullptr;
    // One source without a mixer is enough as a sample, so the last one found is kept.
    for (cv::AudioSource* s : world.FindObjectsOfType<cv::AudioSource>(true))
        if (!s->outputMixer) click = s;
    ASSERT_NE(click, nullptr);
    // Silence after the slider moves proves something only if the source could be heard before.
    EXPECT_GT(click->gain(), 0);
    slider("UI_Effects")->SetValue(0);
    EXPECT_EQ(click->gain(), 0);
    EXPECT_EQ(DesktopSettings::Current().Get(Setting::Effects), 0);

    cv::AudioSource* music = cv::GameObject::Find("Music")->GetComponent<cv::AudioSource>();
    EXPECT_TRUE(music->isPlaying() && music->loop) << "the menu has its tune";
    // The gain at the slider's starting position is the base for the ratio below, so it must be
    // read before the slider moves.
    const float full = music->gain();
    EXPECT_GT(full, 0) << "music is not an effect";
    slider("UI_Music")->SetValue(0.5f);
    // The slider value is squared: 0.5 * 0.5 gives 0.25 of the full gain, and 20 * log10(0.25) is
    // about -12.04, the decibel value the mixer must report.
    EXPECT_NEAR(music->gain(), full * 0.25f, 1e-4f);
    float db = 0;
    ASSERT_TRUE(cv::AudioMixer::Load(UI_DesktopSettings::kMixer)->GetFloat("MusicVolume", db));
    EXPECT_NEAR(db, -12.04f, 0.01f) << "half way sounds a quarter as loud";

    struct Scale {
        float slid;
        float kept;
        const char* shown;
    };
    // 1.26 snaps to 1.25. 1.02 is close enough to normal size to be kept as 0, which shows as AUTO
    // and not as 100%. 0.5 stays as it is and comes last, so it is the value looked for in the
    // file.
    for (const Scale& c :
         {Scale{1.26f, 1.25f, "125%"}, Scale{1.02f, 0, "AUTO"}, Scale{0.5f, 0.5f, "50%"}}) {
        slider("UI_UiScale")->SetValue(c.slid);
        EXPECT_FLOAT_EQ(DesktopSettings::Current().Get(Setting::UiScale), c.kept) << c.slid;
        EXPECT_EQ(label("Rows/UI_UiScaleValue"), c.shown);
    }

    EXPECT_EQ(label("Rows/UI_FrameCap/Value"), "OFF");
    // Each press moves one choice along. Five presses from OFF pass the four caps and come back
    // round, so the wrap is covered and the cap ends where it began.
    for (const char* shown : {"30 FPS", "60 FPS", "120 FPS", "144 FPS", "OFF"}) {
        Press((p + "Rows/UI_FrameCap").c_str());
        EXPECT_EQ(label("Rows/UI_FrameCap/Value"), shown);
    }

    Widget<cv::Toggle>((p + "Rows/UI_FullScreen").c_str())->SetIsOn(true);
    EXPECT_TRUE(DesktopSettings::Current().On(Setting::Fullscreen));

    Press((p + "Rows/UI_KeysButton").c_str());
    EXPECT_FALSE(At((p + "Rows").c_str())->activeInHierarchy());
    // Action names and their keys are two separate texts. Searching for substrings leaves the
    // lists free to grow or change order.
    const std::string names = label("Keys/UI_KeyNames"), keys = label("Keys/UI_KeyPresses");
    EXPECT_NE(names.find("FIRE"), std::string::npos) << names;
    EXPECT_NE(keys.find("SPACE"), std::string::npos) << keys;
    EXPECT_NE(keys.find("W A S D"), std::string::npos) << keys;
    Press((p + "Keys/UI_KeysBack").c_str());
    EXPECT_TRUE(At((p + "Rows").c_str())->activeInHierarchy());

    Press("UI_Options/Box/UI_OptionsClose");
    EXPECT_FALSE(At("UI_Options")->activeInHierarchy());

    // The file is read next, so a failed write stops the test here instead of showing up as a row
    // of wrong values.
    ASSERT_TRUE(DesktopSettings::Current().Flush());
    // A second object has seen none of the changes above, so the values it returns after loading
    // come from the file.
    DesktopSettings saved;
    saved.Load(dir / "settings.json");
    EXPECT_EQ(saved.Get(Setting::Effects), 0);
    EXPECT_EQ(saved.Get(Setting::Music), 0.5f);
    EXPECT_EQ(saved.Get(Setting::UiScale), 0.5f);
    EXPECT_TRUE(saved.On(Setting::Fullscreen));
}

// The in-level settings panel carries the same options; the frame-rate label follows the
// setting at once and in the next level from its start.
TEST_F(DesktopSettingsPanel, InALevelTheFrameRateLabelFollowsTheSetting) {
    {
        // The inner block ends the first world before the second is built. The label in the second
        // level can then be on only because of state kept outside the world.
        cv::World world;
        Open(world, 2);
        ShowFPS* fps = world.FindObjectOfType<ShowFPS>(true);
        ASSERT_NE(fps, nullptr);
        EXPECT_FALSE(fps->enabled());
        Press("UI_Pause");
        Press("UI_Paused/UI_PausedSetting");
        auto* toggle = Widget<cv::Toggle>("UI_Setting/DesktopSettings/Rows/UI_ShowFps");
        ASSERT_NE(toggle, nullptr);
        EXPECT_FALSE(toggle->isOn);
        toggle->SetIsOn(true);
        // No frame is stepped after the toggle, so the change has to reach the label within the
        // SetIsOn call.
        EXPECT_TRUE(fps->enabled());
        auto* music = At("UI_Music")->GetComponent<cv::AudioSource>();
        EXPECT_TRUE(music->isPlaying()) << "the level has its tune, through pause too";
    }
    cv::World world;
    // Static level state outlives the world and is reset for the second visit. The frame-rate
    // setting has to survive this reset, or the last check would fail.
    cvtest::ResetLevelState();
    Open(world, 2);
    EXPECT_TRUE(world.FindObjectOfType<ShowFPS>(true)->enabled());
}

// --- layout ---

cv::Rect ScreenRect(cv::GameObject* g) {
    // The local size is scaled to pixels and laid around the screen centre, giving the lowest
    // corner and the size. A 100 by 40 rectangle at scale 2 centred on (640, 360) becomes {540,
    // 320, 200, 80}. Rotation is not taken into account.
    auto* rt = g->GetComponent<cv::RectTransform>();
    const cv::Rect r = rt->rect();
    const cv::Vec3 s = g->transform()->lossyScale();
    const cv::Vec2 c = rt->screenCenter();
    return {c.x - r.width * s.x / 2, c.y - r.height * s.y / 2, r.width * s.x, r.height * s.y};
}

bool Overlap(const cv::Rect& a, const cv::Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0.5f && h > 0.5f;
}

// Each side has the same half pixel of slack: on a screen 1280 wide, a box from -0.4 to 1280.4 is
// still inside.
bool Inside(const cv::Rect& in, const cv::Rect& out) {
    return in.x >= out.x - 0.5f && in.y >= out.y - 0.5f &&
           in.x + in.width <= out.x + out.width + 0.5f &&
           in.y + in.height <= out.y + out.height + 0.5f;
}

// The drawn widgets below `g` (a graphic ends the walk: its children are its own parts).
void Drawn(cv::GameObject* g, const std::string& path,
           std::vector<std::pair<std::string, cv::Rect>>& out) {
    // A hidden parent hides everything below it, so whichever of the rows and the key list is
    // closed adds nothing.
    if (!g->activeInHierarchy()) return;
    // A button's label lies on the button and would be reported as an overlap if the walk went on.
    // The cast to void drops the result of emplace_back so that the call can be returned from a
    // void function.
    if (g->GetComponent<cv::Graphic>()) return void(out.emplace_back(path, ScreenRect(g)));
    for (cv::Transform* c : g->transform()->children())
        Drawn(c->gameObject(), path + "/" + c->gameObject()->name, out);
}

// Each panel's rows sit inside it, apart from each other, at every size; so does the key
// list that takes their place.
TEST_F(DesktopSettingsPanel, ThePanelsFitEveryDesktopSize) {
    struct Panel {
        int scene;
        const char* open;   // pressed to show it
        const char* panel;  // its background
        // The options block within the panel, where the button for the key list is found.
        const char* options;
    };
    const Panel panels[] = {
        {1, "UI_Scene00/UI_ToSettings", "UI_Options/Box", "UI_Options/Box/DesktopSettings"},
        {2, "UI_SettingButton", "UI_Setting", "UI_Setting/DesktopSettings"},
    };
    // Two panels, four sizes and two views make sixteen cases, each in a world of its own so the
    // panel starts closed. The sizes are all 16:9, so the scale varies and the shape does not.
    for (const Panel& panel : panels)
        for (auto [w, h] : {std::pair{1280, 720}, {800, 450}, {1920, 1080}, {2560, 1440}})
            for (bool keys : {false, true}) {
                SCOPED_TRACE(std::string(panel.panel) + " " + std::to_string(w) + "x" +
                             std::to_string(h) + (keys ? " keys" : ""));
                cv::World world;
                // The size is set before the scene opens, so the canvas is laid out for it from
                // its first frame.
                cv::Device::SetScreenSize(w, h);
                cvtest::ResetLevelState();
                Open(world, panel.scene);
                Press(panel.open);
                if (keys) Press((std::string(panel.options) + "/Rows/UI_KeysButton").c_str());
                // The newly shown widgets get a frame and then a forced layout pass, so the
                // rectangles read below are current.
                world.Step(cvtest::kLevelDt);
                cv::Canvas::UpdateLayouts();
                cv::GameObject* bg = At(panel.panel);
                ASSERT_TRUE(bg && bg->activeInHierarchy());
                const cv::Rect box = ScreenRect(bg);
                EXPECT_TRUE(Inside(box, {0, 0, float(w), float(h)}));
                std::vector<std::pair<std::string, cv::Rect>> parts;
                // The walk starts at the background's children because a background that is itself
                // a graphic would end it at once.
                for (cv::Transform* c : bg->transform()->children())
                    Drawn(c->gameObject(), c->gameObject()->name, parts);
                // With an empty or nearly empty list the checks below would pass without testing
                // anything.
                ASSERT_GE(parts.size(), 5u);
                for (size_t i = 0; i < parts.size(); ++i) {
                    EXPECT_TRUE(Inside(parts[i].second, box)) << parts[i].first;
                    // Starting at i + 1 compares each pair once and no widget with itself.
                    for (size_t j = i + 1; j < parts.size(); ++j)
                        EXPECT_FALSE(Overlap(parts[i].second, parts[j].second))
                            << parts[i].first << " overlaps " << parts[j].first;
                }
            }
}

// The banner ad sits at the top centre in screen pixels; the menu pages' titles and the
// settings button stay clear of it.
TEST_F(DesktopSettingsPanel, TheMenuBannerCoversNoTitle) {
    for (auto [w, h] : {std::pair{1280, 720}, {800, 450}, {1920, 1080}, {2560, 1440}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        cv::World world;
        cv::Device::SetScreenSize(w, h);
        cv::GameServices services;
        // This hook adds the ads system, so it must be set before the services are moved into the
        // call below.
        services.platform = [](cv::World& wd) {
            wd.AddSystem<sdk::AdsSystem>(
                std::make_unique<sdk::LocalAds>(sdk::AdsSettings::FromSettings().local, 1));
        };
        cv::AddGameServices(world, std::move(services));
        Open(world, 1, 150);  // the banner loads after a short delay
        cv::GameObject* strip = nullptr;
        // The strip is found by its object name among the world's images, so no path to it is
        // needed.
        for (cv::Image* i : world.FindObjectsOfType<cv::Image>())
            if (i->gameObject()->name == "Strip") strip = i->gameObject();
        ASSERT_NE(strip, nullptr) << "the banner shows";
        cv::Canvas::UpdateLayouts();
        const cv::Rect banner = ScreenRect(strip);
        // Nothing here turns to UI_Page2 or UI_page3; their captions are measured where they stand
        // after loading.
        for (const char* path : {"UI_Scene00/Title", "UI_Scene00/UI_ToSettings", "UI_Page2/Title",
                                 "UI_page3/Title", "UI_Page2/MoneyCaption"}) {
            cv::GameObject* g = At(path);
            ASSERT_NE(g, nullptr) << path;
            EXPECT_FALSE(Overlap(ScreenRect(g), banner)) << path;
        }
    }
}

// The level cards read left to right, top row first: the screen shows 1 to 10 before any
// scrolling, and the cards scrolled into view after them go on from 11.
TEST_F(DesktopSettingsPanel, TheLevelCardsReadInOrder) {
    for (auto [w, h] : {std::pair{1280, 720}, {800, 450}, {2560, 1440}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        cv::World world;
        cv::Device::SetScreenSize(w, h);
        cvtest::ResetLevelState();
        Open(world, 1);
        cv::Canvas::UpdateLayouts();
        std::vector<std::pair<cv::Rect, int>> shown;
        // The number is padded to two digits, so the names run from UI_Scene01 to UI_Scene16.
        for (int k = 1; k <= 16; ++k) {
            const std::string name = fmt::format("UI_Scene00/UI_SceneList/UI_Scene{:02}", k);
            cv::GameObject* card = At(name.c_str());
            ASSERT_NE(card, nullptr) << name;
            const cv::Rect r = ScreenRect(card);
            // A card cut by the screen's edge by more than the slack is left out, so only cards
            // shown whole are counted.
            if (Inside(r, {0, 0, float(w), float(h)})) shown.emplace_back(r, k);
        }
        ASSERT_EQ(shown.size(), 10u);
        // Screen y grows upwards, so the largest y is the top row. It is later compared for exact
        // equality, which needs the cards of one row to share the very same y.
        const float top = std::max_element(shown.begin(), shown.end(), [](auto& a, auto& b) {
                              return a.first.y < b.first.y;
                          })->first.y;
        // Cards of the top row come first, then the rest, each group by x. This orders two rows;
        // cards in a third would be mixed with the second by x alone.
        std::stable_sort(shown.begin(), shown.end(), [&](auto& a, auto& b) {
            const bool at = a.first.y == top, bt = b.first.y == top;
            return at != bt ? at : a.first.x < b.first.x;
        });
        // The position after sorting must match the card's number: index 0 holds card 1 and index
        // 9 holds card 10.
        for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i].second, int(i) + 1);
    }
}

}  // namespace
}  // namespace game
