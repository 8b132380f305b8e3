// The upgrade page of the bundled menu: items unlocked by stars, only the next level of a kind
// for sale, money never below zero, the parameter page for owned items only.

#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/world.h"
#include "engine/platform/device.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/page_switch.h"
#include "engine/ui/text.h"
#include "game/core/saved_keys.h"
#include "game/level/ui_scene00.h"
#include "game/weapons/ui_page2.h"
#include "tests/support/game_world_test.h"

namespace game {
namespace {

// Drives the upgrade page inside a loaded menu scene. Each test writes stars, money or levels into
// the prefs, makes the page look at them again by showing it or selecting an item, then checks the
// widgets and the prefs the page wrote back. The prefs are the shared state, so a value has to be
// stored before the page is shown or the item selected.
class UpgradePage : public cvtest::GameWorldTest {
  protected:
    UpgradePage() : GameWorldTest({.seed = 1}) {}

    void SetUp() override {
        GameWorldTest::SetUp();
        // The flag belongs to the class, not to an object, so it can be set before the load
        // creates the scene's objects.
        UI_Scene00::sAutoAuthenticate = false;
        // A fatal failure in SetUp keeps the test body from running, so no test looks for widgets
        // in a menu that did not load.
        ASSERT_TRUE(LoadScene(1));
        Frames();
    }
    // Shows the page again, as a player leaving and coming back does.
    UI_Page2& Open() {
        auto* pages = world.FindObjectOfType<cv::PageSwitch>();
        pages->Show(0);
        pages->Show(2);
        world.Step(kDt);
        return *world.FindObjectOfType<UI_Page2>();
    }
    // Reopens the page on every call, so the widgets show the prefs as they stand now. Null if no
    // item has that name.
    cv::GameObject* Item(const char* name) {
        cv::Transform* t = Open().transform()->Find("UI_Items")->Find(name);
        return t ? t->gameObject() : nullptr;
    }
    // A kind group's level buttons: 'w' reached, 'B' next (clickable), '-' beyond.
    std::string Levels(UI_Page2& page, const char* item, const char* kind) {
        // Selecting the item again refreshes its widgets, so a pref changed since the last call
        // shows without reopening the page.
        page.SelectObject(item);
        cv::Transform* g = page.transform()->Find("UI_ParameterPage")->Find(item)->Find(kind);
        std::string s;
        for (cv::Button* b : g->gameObject()->GetComponentsInChildren<cv::Button>(true)) {
            const cv::Color c = b->image()->color;
            // A clickable button that is not black gives '?', which matches no expected string, so
            // a wrong colour fails the test.
            s += b->interactable ? (c == cv::Color::Black() ? 'B' : '?')
                                 : (c == cv::Color::White() ? 'w' : '-');
        }
        return s;
    }
    std::string Shown(UI_Page2& page, const char* item, const char* kind) {
        page.SelectObject(item);
        return page.transform()
            ->Find("UI_ParameterPage")
            ->Find(item)
            ->Find(kind)
            ->gameObject()
            ->GetComponent<cv::Text>()
            ->text;
    }
};

TEST_F(UpgradePage, StarsUnlockItemsAndStartersAreAlwaysOwned) {
    cv::Prefs::SetInt(keys::GlobleStars, 14);  // the sniper costs 15
    cv::GameObject* sniper = Item("Weapon07");
    ASSERT_NE(sniper, nullptr);
    // Both lambdas capture the pointer by reference: once sniper is fetched again below, they read
    // the new item.
    auto price = [&] { return sniper->GetComponentInChildren<cv::Text>(true); };
    auto star = [&] {
        return sniper->transform()->Find("Stars")->gameObject()->GetComponent<cv::Image>();
    };
    EXPECT_EQ(price()->text, "15");
    EXPECT_EQ(sniper->GetComponent<cv::Image>()->color, cv::Color::Red());
    EXPECT_TRUE(price()->enabled());
    EXPECT_TRUE(star()->enabled());
    EXPECT_FALSE(cv::Prefs::HasKey("Weapon07"));
    // The test stores none of these keys itself; loading the menu and showing the page did.
    for (const char* starter : {"Weapon00", "Weapon01", "Palisade", "Slow01"})
        EXPECT_EQ(cv::Prefs::GetInt(starter), 1) << starter;

    cv::Prefs::SetInt(keys::GlobleStars, 15);
    // Fetching the item again reopens the page, and that is when 15 stars are compared with the
    // price of 15.
    sniper = Item("Weapon07");
    EXPECT_EQ(sniper->GetComponent<cv::Image>()->color, cv::Color::White());
    EXPECT_TRUE(sniper->GetComponent<cv::Button>()->interactable);
    EXPECT_FALSE(price()->enabled());
    EXPECT_FALSE(star()->enabled());
    // The unlock is stored under the item's own name; at 14 stars the key did not exist.
    EXPECT_EQ(cv::Prefs::GetInt("Weapon07"), 1);
}

TEST_F(UpgradePage, OnlyTheNextLevelOfAKindIsForSale) {
    UI_Page2& page = Open();
    // Rifle clip sizes for sale: 35, 40, 45, 50.
    struct Case {
        int stored;  // 0: no key
        const char* levels;
    };
    // A level is reached when its size is at most the stored one. 37 lies between 35 and 40, so
    // only the first is reached and 40 is for sale; 50 reaches all four.
    for (const Case& c : {Case{0, "B---"}, Case{37, "wB--"}, Case{40, "wwB-"}, Case{50, "wwww"}}) {
        SCOPED_TRACE(c.stored);
        if (c.stored)
            cv::Prefs::SetInt("Weapon03Clips", c.stored);
        else
            cv::Prefs::DeleteKey("Weapon03Clips");
        EXPECT_EQ(Levels(page, "Weapon03", "Clips"), c.levels);
    }
    cv::Prefs::SetInt(keys::ArmouredHitPower, 80);
    EXPECT_EQ(Shown(page, "Armoured", "HitPower"), "120") << "the shock shows its cooldown";
    // The loop's last case left 50 stored, and for clips the label is that number itself, unlike
    // the 80 shown as 120 above.
    EXPECT_EQ(Shown(page, "Weapon03", "Clips"), "50");
}

TEST_F(UpgradePage, BuyingSpendsMoneyNeverBelowZero) {
    UI_Page2& page = Open();
    page.SelectObject("Weapon01");  // SMG hit power 10 costs 300
    cv::Prefs::SetInt(keys::GlobleMoney, 299);
    // One short of the price: the refusal must leave both the level and the money untouched.
    page.SetWeaponHitPower(10);
    EXPECT_EQ(page.lastSound, "Sound/UPFailed");
    EXPECT_FALSE(cv::Prefs::HasKey("Weapon01HitPower"));
    EXPECT_EQ(cv::Prefs::GetInt(keys::GlobleMoney), 299);

    cv::Prefs::SetInt(keys::GlobleMoney, 300);
    // Money equal to the price is enough, and leaves exactly zero.
    page.SetWeaponHitPower(10);
    EXPECT_EQ(page.lastSound, "Sound/UPSucc");
    EXPECT_EQ(cv::Prefs::GetInt("Weapon01HitPower"), 10);
    EXPECT_EQ(cv::Prefs::GetInt(keys::GlobleMoney), 0);
    EXPECT_EQ(Levels(page, "Weapon01", "HitPower"), "wB--");
    page.SetWeaponHitPower(12);  // 900, with nothing left
    EXPECT_EQ(cv::Prefs::GetInt(keys::GlobleMoney), 0);
    EXPECT_EQ(cv::Prefs::GetInt("Weapon01HitPower"), 10);
    page.SetWeaponHitPower(99);  // no such level: nothing happens
    page.SetWeaponTimes(1);      // no such kind on this item
    EXPECT_EQ(cv::Prefs::GetInt("Weapon01HitPower"), 10);
}

TEST_F(UpgradePage, TheParameterPageOpensForOwnedItemsOnly) {
    UI_Page2& page = Open();
    page.SelectObject("Weapon07");  // locked without stars
    // SetProgram toggles the page for an owned item and does nothing for a locked one.
    page.SetProgram();
    EXPECT_FALSE(page.PageOpen());
    page.SelectObject("Weapon01");
    page.SetProgram();
    EXPECT_TRUE(page.PageOpen());
    EXPECT_TRUE(page.UI_ParameterPage->activeSelf());
    page.SelectObject("Weapon07");
    EXPECT_FALSE(page.PageOpen()) << "a locked item closes it";
    page.SelectObject("Weapon01");
    page.SetProgram();
    // The first call opens the page that the locked item had closed, the second closes it again.
    page.SetProgram();
    EXPECT_FALSE(page.PageOpen());
}

}  // namespace
}  // namespace game
