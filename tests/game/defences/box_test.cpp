// The placement box: the stored layout, slot presses in both modes, paying, refunds and stock,
// the drag with its grab offset, the probe refusing an overlapped spot.

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/platform/desktop_input.h"
#include "engine/ui/rect_transform.h"
#include "game/weapons/weapon.h"
#include "tests/game/defences/box_world.h"

namespace game::test {
namespace {

using M = MonsterSource;

class BoxTest : public BoxWorld {
  protected:
    void BeforeLoad() override {
        // Slot 1 names an item no longer owned, slot 3 one that no longer exists.
        cv::Prefs::SetString(
            "StartPutBoxSet",
            "Palisade&ElectNet&Empty&Nothing&AutoGun&Weapon00&Weapon01&Slow01&Empty&");
    }
    // Takes out slot i and confirms it once the probe has seen a physics step.
    void Place(int i, cv::Vec3 at) {
        box->PutObect(i);
        ASSERT_NE(Held(), nullptr);
        Held()->transform()->SetPosition(at);
        Frames(2);
        box->Set();
    }
};

TEST_F(BoxTest, TheStoredLayoutFillsOwnedSlotsAndSavesBack) {
    EXPECT_EQ(Slot(0), "Palisade");
    EXPECT_EQ(Slot(1), "") << "not owned";
    EXPECT_EQ(Slot(3), "") << "no such template";
    EXPECT_EQ(Slot(4), "AutoGun");
    EXPECT_EQ(Slot(6), "Weapon01");
    EXPECT_EQ(Label(0), "300");
    EXPECT_EQ(Label(4), "800/3");
    EXPECT_EQ(Label(5), "") << "a weapon has no price";
    EXPECT_EQ(SlotImage(5)->spriteName(), "UI_Weapon00");

    box->SavePlayerprefsBox();
    EXPECT_EQ(cv::Prefs::GetString("StartPutBoxSet"),
              "Palisade&Empty&Empty&Empty&AutoGun&Weapon00&Weapon01&Slow01&Empty&");
    UI_Box::_PutsPrefabs = {};
    box->SavePlayerprefsBox();
    EXPECT_EQ(cv::Prefs::GetString("StartPutBoxSet"),
              "Empty&Empty&Empty&Empty&Empty&Empty&Empty&Empty&Empty&");
}

TEST_F(BoxTest, PlacingPaysAndPickingUpRefundsAndGivesStockBack) {
    M::_Money = 299;
    UI_Box::RefUIBox();
    EXPECT_EQ(SlotImage(0)->color, cv::Color::Red());
    box->PutObect(0);
    EXPECT_EQ(Held(), nullptr) << "too dear";
    M::_Money = 5000;
    UI_Box::RefUIBox();
    EXPECT_EQ(SlotImage(0)->color, cv::Color::White());

    for (int i = 0; i < 3; ++i) Place(4, {6.0f * i - 6, 0, 8});
    EXPECT_EQ(M::_Money, 5000 - 3 * 800);
    EXPECT_EQ(UI_Box::AutoGunNum, 0);
    EXPECT_EQ(Label(4), "800/0");
    EXPECT_EQ(SlotImage(4)->color, cv::Color::Red());
    ASSERT_EQ(UI_Box::_Palisade1Transforms.size(), 3u);
    box->PutObect(4);
    EXPECT_EQ(Held(), nullptr) << "out of stock";

    // During a stage a click on a placed object does nothing; between stages it picks it up.
    const cv::Vec2 onGun = Screen({0, 0.7f, 8});
    M::_GameStart = true;
    Mouse(2, true, onGun);
    Frames();
    Mouse(2, false, onGun);
    Frames();
    EXPECT_EQ(Held(), nullptr);
    M::_GameStart = false;
    Mouse(2, true, onGun);
    Frames();
    Mouse(2, false, onGun);
    ASSERT_NE(Held(), nullptr);
    EXPECT_EQ(Held()->name, "AutoGun");
    EXPECT_EQ(M::_Money, 5000 - 2 * 800);
    EXPECT_EQ(UI_Box::AutoGunNum, 1);
    EXPECT_EQ(UI_Box::_Palisade1Transforms.size(), 2u);

    // Discarding it sells it back: the refund stays.
    box->Del();
    EXPECT_EQ(Held(), nullptr);
    EXPECT_EQ(M::_Money, 5000 - 2 * 800);
}

TEST_F(BoxTest, SlotPressesConfirmSwapOrDropTheHeldObject) {
    M::_Money = 5000;
    box->PutObect(0);
    cv::GameObject* first = Held();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "Palisade");
    EXPECT_TRUE(UI_Box::_Set_Del->activeSelf());
    EXPECT_FALSE(first->transform()->Find("A")->gameObject()->activeSelf());
    EXPECT_NEAR(first->transform()->eulerAngles().y, 50, 0.01);

    box->PutObect(7);  // another kind: swapped in one press
    ASSERT_NE(Held(), nullptr);
    EXPECT_EQ(Held()->name, "Slow01");
    box->Roate();
    EXPECT_NEAR(Held()->transform()->eulerAngles().y, 140, 0.01);
    Held()->transform()->SetPosition({5, 0, 5});
    Frames(2);
    box->PutObect(7);  // the same kind: confirmed in place
    EXPECT_EQ(Held(), nullptr);
    EXPECT_EQ(M::_Money, 5000 - 200);
    ASSERT_EQ(UI_Box::_Palisade1Transforms.size(), 1u);
    cv::GameObject* placed = UI_Box::_Palisade1Transforms[0]->gameObject();
    EXPECT_TRUE(placed->transform()->Find("A")->gameObject()->activeSelf());
    EXPECT_FALSE(placed->transform()->Find("W")->gameObject()->activeSelf());

    box->PutObect(0);
    EXPECT_NEAR(Held()->transform()->eulerAngles().y, 140, 0.01) << "the turn carries over";
    box->PutObect(2);  // an empty slot drops what is held
    EXPECT_EQ(Held(), nullptr);
    EXPECT_FALSE(UI_Box::_Set_Del->activeSelf());
    EXPECT_EQ(M::_Money, 5000 - 200);
}

TEST_F(BoxTest, TheProbeRefusesAnOverlappedSpot) {
    M::_Money = 1000;
    cv::GameObject* rock = world.CreateObject("Rock");
    rock->layer = 11;
    rock->transform()->SetPosition({10, 0.5f, 10});
    rock->AddComponent<cv::BoxCollider>()->size = {2, 1, 2};
    box->PutObect(0);
    Held()->transform()->SetPosition({10, 0, 10});
    Frames(2);
    EXPECT_FALSE(Held()->GetComponentInChildren<PutPut>()->Putable);
    box->Set();
    ASSERT_NE(Held(), nullptr) << "still held";
    EXPECT_EQ(Held()->transform()->position(), cv::Vec3(0, 0, 0)) << "back under the player";
    EXPECT_EQ(M::_Money, 1000);
    Frames(2);
    EXPECT_TRUE(Held()->GetComponentInChildren<PutPut>()->Putable);
}

TEST_F(BoxTest, ADragKeepsTheGrabOffsetNearAndSnapsFar) {
    M::_Money = 1000;
    box->PutObect(0);
    Held()->transform()->SetPosition({4, 0, 4});
    // Grabbed 1 unit beside its centre and moved 2 units: the object moves 2 units.
    Mouse(0, true, Screen({5, 0, 4}));
    Frames();
    MouseTo(Screen({7, 0, 4}));
    Frames();
    cv::Vec3 p = Held()->transform()->position();
    EXPECT_NEAR(p.x, 6, 0.05);
    EXPECT_NEAR(p.z, 4, 0.05);
    Mouse(0, false, Screen({7, 0, 4}));
    Frames();
    // A press far from it snaps it under the pointer.
    Mouse(0, true, Screen({-8, 0, -3}));
    Frames();
    p = Held()->transform()->position();
    EXPECT_NEAR(p.x, -8, 0.05);
    EXPECT_NEAR(p.z, -3, 0.05);
}

// Desktop, no button held: the held object follows the moving mouse, but only as far as keeps
// the pointer on the edge of its buttons' ring, so the buttons riding with it stay reachable.
TEST_F(BoxTest, TheHeldObjectFollowsTheHoveringMouseOnItsButtonsLeash) {
    M::_Money = 1000;
    box->PutObect(0);
    Frames();
    MouseTo(Screen({5, 0, 3}));
    Frames();
    cv::Vec3 p = Held()->transform()->position();
    EXPECT_NEAR(p.x, 5, 0.05) << "no buttons shown: right under the pointer";
    EXPECT_NEAR(p.z, 3, 0.05);
    Held()->transform()->SetPosition({0, 0, 0});
    Frames(2);
    EXPECT_EQ(Held()->transform()->position(), cv::Vec3(0, 0, 0)) << "a still mouse moves nothing";

    // A 4-unit-wide ring of buttons around it: inside the ring the pointer moves freely.
    cv::GameObject* ring = world.CreateObject("Ring", UI_Box::_Set_Del->transform());
    auto* rt = ring->AddComponent<cv::RectTransform>();
    rt->SetLayout(
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, Screen({2, 0, 2}) - Screen({-2, 0, -2}), {0.5f, 0.5f}});
    Frames();
    MouseTo(Screen({1.5f, 0, 0}));
    Frames();
    EXPECT_EQ(Held()->transform()->position(), cv::Vec3(0, 0, 0));
    MouseTo(Screen({6, 0, 0}));
    Frames();
    p = Held()->transform()->position();
    EXPECT_NEAR(p.x, 4, 0.1) << "pulled so the pointer is on the ring's edge";
    EXPECT_NEAR(p.z, 0, 0.1);
}

TEST_F(BoxTest, WeaponSlotsSwitchWeaponsAndFrameTheSelection) {
    cv::GameObject* body = world.CreateObject("Body");
    for (const char* n : {"Weapon00", "Weapon01"}) {
        cv::GameObject* g = world.CreateObject(n, body->transform());
        auto* w = g->AddComponent<Weapon>();
        w->_clips = 5;
        PlayerWeapons::_PlayerWeapons.emplace_back(w);
    }
    PlayerWeapons::_PlayerWeapon = PlayerWeapons::_PlayerWeapons[0];
    cv::Prefs::SetInt("Weapon01Clips", 30);

    input.Push(cv::KeyAction{cv::Key::Alpha7, {}});
    Frames();
    EXPECT_EQ(PlayerWeapons::_PlayerWeapon->gameObject()->name, "Weapon01");
    const cv::Color yellow{1, 235.0f / 255, 4.0f / 255, 1};
    EXPECT_EQ(FrameOf(6)->color, yellow);
    EXPECT_EQ(FrameOf(5)->color, cv::Color::White());

    PlayerWeapons::_FireEnable = false;  // mid-reload: no switch
    box->PutObect(5);
    EXPECT_EQ(PlayerWeapons::_PlayerWeapon->gameObject()->name, "Weapon01");
    PlayerWeapons::_FireEnable = true;
    box->Weapon0();
    EXPECT_EQ(PlayerWeapons::_PlayerWeapon->gameObject()->name, "Weapon00");
    EXPECT_EQ(FrameOf(6)->color, cv::Color::White());
    EXPECT_EQ(UI_Box::_Button0->gameObject()
                  ->transform()
                  ->Find("Frame")
                  ->gameObject()
                  ->GetComponent<cv::Image>()
                  ->color,
              yellow);
}

TEST_F(BoxTest, InBagModeSlotsEmptyAndTheBagFillsThem) {
    cv::GameObject::Find("Canvas")->transform()->Find("UI_Bag")->gameObject()->SetActive(true);
    auto bagImage = [](const char* item) {
        return cv::GameObject::Find("Canvas")
            ->transform()
            ->Find(std::string("UI_Bag/Bags/") + item)
            ->gameObject()
            ->GetComponent<cv::Image>()
            ->enabled();
    };
    EXPECT_FALSE(bagImage("Palisade")) << "already in the box";
    box->RefrenceBox();
    EXPECT_EQ(FrameOf(1)->color, cv::Color::Green()) << "the first empty slot";

    box->PutObect(0);
    EXPECT_EQ(Slot(0), "");
    EXPECT_TRUE(bagImage("Palisade"));
    EXPECT_EQ(FrameOf(0)->color, cv::Color::Green());
    box->SetBox("AutoGun");  // already in the box: nothing
    EXPECT_EQ(Slot(0), "");
    box->SetBox("Palisade");
    EXPECT_EQ(Slot(0), "Palisade");
    EXPECT_FALSE(bagImage("Palisade"));
    box->SetBox("ElectNet");  // not owned
    EXPECT_EQ(Slot(1), "");
    EXPECT_EQ(Held(), nullptr) << "bag mode takes nothing out";
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// The shipped desktop keys for the held defence reach the box by message, remappable as the
// other actions are.
TEST(BoxDesktopKeys, PlaceDropAndTurnAreShippedActions) {
    const cv::DesktopBindings b = cv::DesktopBindings::Load({});
    struct Row {
        const char* action;
        cv::Key key;
        const char* message;
    };
    for (Row r : {Row{"confirm", cv::Key::E, "Set"}, Row{"discard", cv::Key::X, "Del"},
                  Row{"turn", cv::Key::Q, "Roate"}}) {
        auto it = b.actions.find(r.action);
        ASSERT_NE(it, b.actions.end()) << r.action;
        EXPECT_EQ(it->second.keys, std::vector<cv::Key>{r.key}) << r.action;
        EXPECT_EQ(it->second.kind, cv::DesktopAction::Kind::Send);
        EXPECT_EQ(it->second.send.component, "UI_Box");
        EXPECT_EQ(it->second.send.message, r.message);
    }
}

}  // namespace
}  // namespace game::test
