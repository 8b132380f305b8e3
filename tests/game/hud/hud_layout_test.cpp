// The level HUD as the game loads it, laid out at the desktop sizes a player picks: every
// widget on screen, none on top of another, and the same layout in canvas units at every size.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/defences/ui_box.h"
#include "tests/game/level/level_fixture.h"

namespace game {
namespace {

struct Widget {
    std::string path;
    cv::Rect rect;  // screen pixels
};

// A widget is a drawn graphic or a fixed-size box (a stick, the box bar); objects that
// only stretch over an area (the side groups, the controls) are walked into.
void Collect(cv::GameObject* g, const std::string& path, std::vector<Widget>& out) {
    if (!g->activeInHierarchy()) return;
    auto* rt = g->GetComponent<cv::RectTransform>();
    auto* graphic = g->GetComponent<cv::Graphic>();
    const bool fixed =
        rt && rt->anchorMin() == rt->anchorMax() && rt->sizeDelta().x > 0 && rt->sizeDelta().y > 0;
    if (rt && (fixed || graphic)) {
        // An undrawn graphic (the alarm marker, hidden until a defence is hit) takes no room.
        if (graphic && !graphic->IsDrawn()) return;
        // Radar markers (copies of the start and end marker) sit on the radar on purpose.
        if (g->name == "Stars(Clone)") return;
        for (const cv::Ref<cv::GameObject>& m : UI_Canvas::StartRect)
            if (m.get() == g) return;
        // Measured upright: the radar turns with the player, its picture is round.
        const cv::Rect r = rt->rect();
        const cv::Vec3 s = g->transform()->lossyScale();
        const cv::Vec2 c = rt->screenCenter();
        out.push_back(
            {path,
             {c.x - r.width * s.x / 2, c.y - r.height * s.y / 2, r.width * s.x, r.height * s.y}});
        return;
    }
    for (cv::Transform* c : g->transform()->children())
        Collect(c->gameObject(), path + "/" + c->gameObject()->name, out);
}

struct HudLayout : ::testing::Test {
    void TearDown() override {
        cv::SceneManager::SetDeterministicAsync(false);
        cvtest::RestoreLevelState();
        cv::Prefs::DeleteAll();
        cv::Device::SetScreenSize(cv::Screen::kDefaultWidth, cv::Screen::kDefaultHeight);
        cv::Time::SetTimeScale(1);
    }
    // Widgets of the level's HUD at w x h, by path, in screen pixels; `arrange` runs once
    // the level is up (opening panels, taking out a defence) and gets the world to step.
    std::vector<Widget> Laid(int w, int h, const std::function<void(cv::World&)>& arrange = nullptr,
                             bool owned = true) {
        cv::World world;
        cv::Device::SetScreenSize(w, h);
        cv::Prefs::DeleteAll();
        cv::Prefs::SetInt("Level", 1);
        if (owned)
            for (const char* item : {"Weapon00", "Weapon01", "Palisade", "AutoGun", "Slow01"})
                cv::Prefs::SetInt(item, 1);
        cvtest::ResetLevelState();
        cv::SceneManager::SetDeterministicAsync(true);
        cv::SceneManager::LoadScene(2);
        world.Step(cvtest::kLevelDt);
        world.Step(cvtest::kLevelDt);
        world.Step(cvtest::kLevelDt);
        if (arrange) arrange(world);
        cv::Canvas::UpdateLayouts();
        std::vector<Widget> out;
        cv::GameObject* canvas = cv::GameObject::Find("Canvas");
        EXPECT_NE(canvas, nullptr);
        if (!canvas) return out;
        for (cv::Transform* c : canvas->transform()->children())
            Collect(c->gameObject(), c->gameObject()->name, out);
        return out;
    }
};

bool Overlap(const cv::Rect& a, const cv::Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0.5f && h > 0.5f;  // sharing an edge is fine
}

void ExpectOnScreen(const Widget& a, int w, int h) {
    const cv::Rect& r = a.rect;
    EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= w + 0.5f &&
                r.y + r.height <= h + 0.5f)
        << a.path << " leaves the screen: " << r.x << "," << r.y << " " << r.width << "x"
        << r.height;
}

void ExpectApart(const std::vector<Widget>& widgets) {
    for (size_t i = 0; i < widgets.size(); ++i)
        for (size_t j = i + 1; j < widgets.size(); ++j)
            EXPECT_FALSE(Overlap(widgets[i].rect, widgets[j].rect))
                << widgets[i].path << " overlaps " << widgets[j].path;
}

TEST_F(HudLayout, EveryWidgetIsOnScreenAndClearOfTheOthersAtEveryDesktopSize) {
    std::map<std::string, cv::Rect> atReference;
    for (auto [w, h] : {std::pair{1280, 720}, {800, 450}, {1920, 1080}, {2560, 1440}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        std::vector<Widget> widgets = Laid(w, h);
        ASSERT_GT(widgets.size(), 10u);
        const float scale = float(h) / 720.0f;
        for (const Widget& a : widgets) {
            ExpectOnScreen(a, w, h);
            const cv::Rect& r = a.rect;
            // Anchored to the same corner and edge: one layout, scaled.
            cv::Rect unit{r.x / scale, r.y / scale, r.width / scale, r.height / scale};
            if (w == 1280) {
                atReference[a.path] = unit;
            } else if (auto it = atReference.find(a.path); it != atReference.end()) {
                EXPECT_NEAR(unit.x, it->second.x, 1.0f) << a.path;
                EXPECT_NEAR(unit.y, it->second.y, 1.0f) << a.path;
                EXPECT_NEAR(unit.width, it->second.width, 1.0f) << a.path;
                EXPECT_NEAR(unit.height, it->second.height, 1.0f) << a.path;
            } else {
                ADD_FAILURE() << a.path << " is shown only at this size";
            }
        }
        ExpectApart(widgets);
    }
}

// Window shapes other than 16:9 and a player's larger UI scale: the HUD shrinks to fit
// rather than piling its corners onto each other.
TEST_F(HudLayout, OddWindowShapesAndALargeUiScaleKeepEveryWidgetClear) {
    struct Case {
        int w, h;
        float uiScale;
    };
    for (const Case c : {Case{2560, 1080, 1}, Case{800, 600, 1}, Case{1280, 1024, 1},
                         Case{3440, 1440, 1}, Case{1280, 720, 1.5f}, Case{1920, 1080, 2}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " +
                     std::to_string(c.uiScale));
        cv::Canvas::userScale = c.uiScale;
        std::vector<Widget> widgets = Laid(c.w, c.h);
        cv::Canvas::userScale = 1;
        ASSERT_GT(widgets.size(), 10u);
        for (const Widget& a : widgets) ExpectOnScreen(a, c.w, c.h);
        ExpectApart(widgets);
    }
}

// Before the first shot the AMMO button already shows the pistol's clip, whichever of the
// box and the weapons started first, also for a new player who owns nothing yet.
TEST_F(HudLayout, TheAmmoLabelShowsTheFirstWeaponFromTheStart) {
    for (bool owned : {true, false}) {
        SCOPED_TRACE(owned ? "owning weapons" : "a fresh store");
        std::string label;
        Laid(
            1280, 720,
            [&](cv::World&) {
                cv::GameObject* clips = cv::GameObject::Find("UI_Clips");
                ASSERT_NE(clips, nullptr);
                label = clips->GetComponent<cv::Text>()->text;
            },
            owned);
        EXPECT_EQ(label, "12|\u221E");
    }
}

cv::Transform* InCanvas(const char* path) {
    return cv::GameObject::Find("Canvas")->transform()->Find(path);
}

// The box's panels: the bag, the sight marker, and the place / drop / turn buttons that
// follow a held defence wherever it is dragged, up to the screen's corners.
TEST_F(HudLayout, TheBoxPanelsStayOnScreenAndClearOfTheOthers) {
    for (std::pair<int, int> size : {std::pair{1280, 720}, {800, 450}}) {
        const int w = size.first, h = size.second;  // named, so lambdas can capture them
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        std::vector<Widget> bag = Laid(w, h, [](cv::World& world) {
            InCanvas("UI_BagButton")->gameObject()->GetComponent<cv::Button>()->Press();
            InCanvas("UI_WeaponSig")->gameObject()->SetActive(true);
            world.Step(cvtest::kLevelDt);
            ASSERT_TRUE(InCanvas("UI_Bag")->gameObject()->activeInHierarchy());
        });
        for (const Widget& a : bag) ExpectOnScreen(a, w, h);
        ExpectApart(bag);

        for (cv::Vec2 at : {cv::Vec2{0.5f, 0.5f},
                            {0.02f, 0.02f},
                            {0.98f, 0.98f},
                            {0.02f, 0.98f},
                            {0.98f, 0.02f},
                            {0.5f, 0.85f}}) {
            SCOPED_TRACE("held at " + std::to_string(at.x) + "," + std::to_string(at.y));
            std::vector<Widget> held = Laid(w, h, [&](cv::World& world) {
                auto* box = InCanvas("UI_BoxBar/UI_Box")->gameObject()->GetComponent<UI_Box>();
                box->PutObect(2);  // the palisade of the first-run layout
                cv::GameObject* fence = UI_Box::_PutGameObject.get();
                ASSERT_NE(fence, nullptr);
                InCanvas("UI_WeaponSig")->gameObject()->SetActive(true);
                // Onto the ground under that screen point.
                cv::Ray ray = cv::Camera::main()->ScreenPointToRay(cv::Vec2{at.x * w, at.y * h});
                ASSERT_LT(ray.direction.y, 0);
                const float y = fence->transform()->position().y;
                fence->transform()->SetPosition(ray.GetPoint((y - ray.origin.y) / ray.direction.y));
                world.Step(cvtest::kLevelDt);
                ASSERT_TRUE(InCanvas("Set_Del/UI_Set")->gameObject()->activeInHierarchy());
            });
            for (const Widget& a : held) ExpectOnScreen(a, w, h);
            ExpectApart(held);
        }
    }
}

void Press(const char* path) {
    cv::Transform* t = cv::GameObject::Find("Canvas")->transform()->Find(path);
    ASSERT_NE(t, nullptr) << path;
    t->gameObject()->GetComponent<cv::Button>()->Press();
}
bool Shown(const char* path) {
    cv::Transform* t = cv::GameObject::Find("Canvas")->transform()->Find(path);
    return t && t->gameObject()->activeInHierarchy();
}

// Pause shows its screen and stops time; the settings panel holds the game still while it
// is open, from play or from the pause screen, and draws above the HUD.
TEST_F(HudLayout, PauseAndSettingsHoldTheGameStill) {
    cv::World world;
    cv::Prefs::DeleteAll();
    cv::Prefs::SetInt("Level", 1);
    cvtest::ResetLevelState();
    cv::SceneManager::SetDeterministicAsync(true);
    cv::SceneManager::LoadScene(2);
    world.Step(cvtest::kLevelDt);
    world.Step(cvtest::kLevelDt);
    ASSERT_FLOAT_EQ(cv::Time::timeScale(), 1);
    EXPECT_FALSE(Shown("UI_Paused"));

    Press("UI_Pause");
    world.Step(cvtest::kLevelDt);
    EXPECT_TRUE(Shown("UI_Paused"));
    EXPECT_FLOAT_EQ(cv::Time::timeScale(), 0);
    Press("UI_Paused/UI_PausedSetting");
    EXPECT_TRUE(Shown("UI_Setting"));
    Press("UI_Setting/UI_SettingClose");
    EXPECT_FALSE(Shown("UI_Setting"));
    EXPECT_FLOAT_EQ(cv::Time::timeScale(), 0) << "back on the pause screen";
    Press("UI_Paused/UI_Resume");
    EXPECT_FALSE(Shown("UI_Paused"));
    EXPECT_FLOAT_EQ(cv::Time::timeScale(), 1);

    Press("UI_SettingButton");
    EXPECT_TRUE(Shown("UI_Setting"));
    EXPECT_FLOAT_EQ(cv::Time::timeScale(), 0);
    auto* panel = cv::GameObject::Find("Canvas")->transform()->Find("UI_Setting");
    EXPECT_GT(panel->gameObject()->GetComponent<cv::Canvas>()->effectiveSortingOrder(),
              cv::GameObject::Find("Canvas")->GetComponent<cv::Canvas>()->effectiveSortingOrder());
    Press("UI_Setting/UI_SettingClose");
    EXPECT_FLOAT_EQ(cv::Time::timeScale(), 1);
}

// Before a stage START pulses; when it is pressed the banner names the stage, then fades.
TEST_F(HudLayout, StartPulsesAndTheBannerNamesTheStage) {
    cv::World world;
    world.AddSystem<cv::AnimationSystem>();
    cv::Prefs::DeleteAll();
    cv::Prefs::SetInt("Level", 1);
    cvtest::ResetLevelState();
    cv::SceneManager::SetDeterministicAsync(true);
    cv::SceneManager::LoadScene(2);
    world.Step(cvtest::kLevelDt);
    world.Step(cvtest::kLevelDt);
    cv::Transform* canvas = cv::GameObject::Find("Canvas")->transform();
    auto* start = canvas->Find("UI_Start")->gameObject()->GetComponent<cv::Image>();
    auto* banner = canvas->Find("UI_WaveBanner")->gameObject()->GetComponent<cv::Text>();
    std::set<float> greens;
    for (int i = 0; i < 60; ++i) {
        world.Step(cvtest::kLevelDt);
        greens.insert(start->color.g);
    }
    EXPECT_GE(greens.size(), 2u) << "START changes colour while it waits";
    EXPECT_FALSE(banner->IsDrawn());

    Press("UI_Start");
    world.Step(cvtest::kLevelDt);
    EXPECT_TRUE(banner->IsDrawn());
    EXPECT_EQ(banner->text, "STAGE 1 / 3");
    for (int i = 0; i < 150; ++i) world.Step(cvtest::kLevelDt);
    EXPECT_FALSE(banner->IsDrawn()) << "gone after its time";
}

}  // namespace
}  // namespace game
