/*
 * Gives each box test a fresh world built from a JSON scene, with the game's static state set to
 * known values. SetUp clears preferences and statics, marks some items as owned, lets the test add
 * preferences through BeforeLoad, then builds the scene and runs one frame. Input helpers only
 * queue actions, so a test must step the world before looking at their effect. Reading helpers
 * look straight at UI_Box's statics, which the loaded scene fills, so they are usable only after
 * SetUp.
 */
#pragma once
// A headless level slice for the placement box: the shipped placeable and weapon templates,
// a box of nine slots (image, frame, price label) with the default-weapon button, the placement
// panel, the player at the origin, a ground on layer 10 and a camera looking straight down
// from 30 units, so a screen pixel maps to a known ground point. Mouse presses go through the
// input system; each Frame() is one 20 ms frame.

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/device.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/defences/put_object.h"
#include "game/defences/put_put.h"
#include "game/defences/ui_box.h"
#include "game/level/monster_source.h"
#include "game/player/player_controller.h"
#include "game/weapons/player_weapons.h"

namespace game::test {

// These statics outlive a test's world, so SetUp and TearDown both restore them. Calling this
// after the scene is built would wipe the buttons and panel pointer the tests rely on. The stock
// of 3 AutoGuns is what the "800/3" label and the out-of-stock check count from.
inline void ResetBoxState() {
    UI_Box::_Button0 = nullptr;
    UI_Box::_PutsPrefabs = {};
    UI_Box::PutButtons = {};
    UI_Box::_PutGameObject = nullptr;
    UI_Box::_Palisade1Transforms.clear();
    UI_Box::_Set_Del = nullptr;
    UI_Box::AutoFireNum = 1;
    UI_Box::AutoGunNum = 3;
    UI_Box::ElectNetNum = 1;
    MonsterSource::_Money = 0;
    MonsterSource::_GameStart = false;
    MonsterSource::_UI_Moneys = nullptr;
    PlayerController::_SightCamera = false;
    PlayerController::_SLow = 1;
    PlayerController::_Weapon10 = 1;
    PlayerController::_Ani = nullptr;
    PlayerWeapons::_FireEnable = true;
    PlayerWeapons::_PlayerWeapons.clear();
    PlayerWeapons::_PlayerWeapon = nullptr;
    PlayerWeapons::_WeaponThrow = false;
}

inline cv::Json BoxFixtureScene() {
    // Both anchors sit on the same corner, so nothing stretches with the parent: sizeDelta is the
    // size itself and anchoredPosition an offset from that corner.
    auto rt = [](float x, float y, float w, float h) {
        return cv::Json{{"type", "RectTransform"},
                        {"anchorMin", {0, 0}},
                        {"anchorMax", {0, 0}},
                        {"anchoredPosition", {x, y}},
                        {"sizeDelta", {w, h}}};
    };
    // Frame and Label cover the slot, so their raycastTarget is off to let a press reach the
    // slot's own button. FrameOf finds the child by the name "Frame", while Label relies on there
    // being a single Text below the slot.
    auto slot = [&](const std::string& name, float x) {
        return cv::Json{
            {"name", name},
            {"components", {rt(x, 680, 60, 60), {{"type", "Image"}}, {{"type", "Button"}}}},
            {"children",
             {{{"name", "Frame"},
               {"components", {rt(0, 0, 60, 60), {{"type", "Image"}, {"raycastTarget", false}}}}},
              {{"name", "Label"},
               {"components", {rt(0, 0, 60, 20), {{"type", "Text"}, {"raycastTarget", false}}}}}}}};
    };
    cv::Json box = {
        {"name", "UI_Box"},
        {"components",
         {rt(0, 0, 1, 1),
          {{"type", "UI_Box"}, {"_DropDepth", 0}, {"_EmptySprite", "Sprites/UI/UI_BoxEmpty"}}}},
        {"children", cv::Json::array()}};
    // Centres 70 apart with 60 wide slots leave gaps of 10: slot 0 is at x 100, slot 8 at 660.
    for (int i = 0; i < 9; ++i)
        box["children"].push_back(slot("Slot" + std::to_string(i), 100.0f + 70 * i));
    // The bag starts inactive, which keeps the box in its normal mode until a test activates it.
    cv::Json bag = {
        {"name", "UI_Bag"},
        {"active", false},
        {"components", {rt(0, 0, 1, 1)}},
        {"children",
         {{{"name", "Bags"}, {"components", {rt(0, 0, 1, 1)}}, {"children", cv::Json::array()}}}}};
    for (const char* item : {"Palisade", "AutoGun", "Weapon01"})
        bag["children"][0]["children"].push_back(
            {{"name", item},
             {"components", {rt(0, 0, 10, 10), {{"type", "Image"}}, {{"type", "Button"}}}},
             {"children",
              {{{"name", "Count"}, {"components", {rt(0, 0, 10, 10), {{"type", "Text"}}}}}}}});
    // Index 1 is the UI_Box component, after the RectTransform at 0. This must be set before box
    // is copied into the returned scene.
    box["components"][1]["_UI_Bags"] = {{"ref", "Canvas/UI_Bag/Bags"}};
    return cv::Json{{"objects",
                     {{{"name", "Ground"},
                       {"tag", "Ground"},
                       {"layer", 10},
                       {"position", {0, -0.5, 0}},
                       {"components", {{{"type", "BoxCollider"}, {"size", {200, 1, 200}}}}}},
                      {{"name", "Player"}, {"tag", "Player"}},
                      {{"name", "Camera"},
                       {"tag", "MainCamera"},
                       {"position", {0, 30, 0}},
                       {"rotation", {90, 0, 0}},
                       {"components", {{{"type", "Camera"}, {"fieldOfView", 60}}}}},
                      {{"name", "Canvas"},
                       {"components", {{{"type", "Canvas"}}}},
                       {"children",
                        {slot("UI_Box01", 30),
                         box,
                         bag,
                         {{"name", "Set_Del"}, {"components", {rt(0, 0, 1, 1)}}}}}}}}};
}

// TearDown runs while the world member still exists, so the static pointers are dropped before the
// objects they refer to are destroyed.
class BoxWorld : public ::testing::Test {
  protected:
    static constexpr float kDt = 0.02f;

    void SetUp() override {
        cv::Prefs::DeleteAll();
        cv::Device::Reset();
        cv::Time::SetTimeScale(1);
        cv::Random::InitState(3);
        ResetBoxState();
        // A preference of 1 marks an item as owned. ElectNet is left out, so a stored layout
        // naming it leaves that slot empty.
        for (const char* owned : {"Weapon00", "Weapon01", "Palisade", "AutoGun", "Slow01"})
            cv::Prefs::SetInt(owned, 1);
        // Runs after the defaults, so a test can override them, and before the build, so the box
        // loads the layout stored here.
        BeforeLoad();
        cv::PreparedFile f = cv::SceneLoader::PrepareScene(cv::Resources::root(), BoxFixtureScene(),
                                                           "box_fixture.json");
        cv::SceneLoader::BuildScene(f);
        box = world.FindObjectOfType<UI_Box>();
        // As the shipped settings: probes (layer 15) ignore zones and ranges (layer 0).
        cv::Physics::IgnoreLayerCollision(15, 0);
        Frame();
    }
    void TearDown() override {
        cv::Prefs::DeleteAll();
        ResetBoxState();
    }
    virtual void BeforeLoad() {}

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(kDt);
    }
    // The screen pixel above a ground point (the camera looks straight down from 30 units).
    cv::Vec2 Screen(cv::Vec3 ground) const {
        // Height matters because the view is in perspective: {0, 0.7, 8} shares its pixel with the
        // ground at z 8 x 30 / 29.3, about 8.19.
        cv::Vec3 s = cv::Camera::main()->WorldToScreenPoint(ground);
        return {s.x, s.y};
    }
    void Mouse(int button, bool down, cv::Vec2 at) {
        input.Push(cv::MouseAction{button, down, at, std::nullopt});
    }
    // Button -1 means movement only, so a button already held stays down and a drag goes on.
    void MouseTo(cv::Vec2 at) { input.Push(cv::MouseAction{-1, false, at, std::nullopt}); }
    cv::GameObject* Held() const { return UI_Box::_PutGameObject.get(); }
    static cv::Image* SlotImage(int i) { return UI_Box::PutButtons[size_t(i)]->image(); }
    static cv::Image* FrameOf(int i) {
        return UI_Box::PutButtons[size_t(i)]
            ->gameObject()
            ->transform()
            ->Find("Frame")
            ->gameObject()
            ->GetComponent<cv::Image>();
    }
    static std::string Label(int i) {
        return UI_Box::PutButtons[size_t(i)]
            ->gameObject()
            ->GetComponentInChildren<cv::Text>()
            ->text;
    }
    // An empty slot holds a null template and reads as "".
    static std::string Slot(int i) {
        cv::GameObject* t = UI_Box::_PutsPrefabs[size_t(i)].get();
        return t ? t->name : "";
    }

    // Declared before the system references, because their initialisers add the systems to it.
    cv::World world{cv::WorldOptions{1, kDt, 0.1f}};
    cv::InputSystem& input = world.AddSystem<cv::InputSystem>();
    cv::EventSystem& events = world.AddSystem<cv::EventSystem>();
    cv::PhysicsSystem& physics = world.AddSystem<cv::PhysicsSystem>();
    UI_Box* box = nullptr;
};

}  // namespace game::test
