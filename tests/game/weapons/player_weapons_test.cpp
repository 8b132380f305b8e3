// The weapon roster: stored numbers, reload arithmetic and the clip display, switching, the
// box slots' colours, the shock and footsteps.

#include "game/weapons/player_weapons.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/audio/audio_clip.h"
#include "engine/physics/collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "tests/game/weapons/arms_world.h"

namespace game::test {
namespace {

using PW = PlayerWeapons;

// Checks PlayerWeapons as the keeper of the roster: what its start reads and seeds, how a finished
// reload moves rounds, what a switch shows and hides, and how box slots are coloured. The
// fixture's MakeArms builds the body and runs one frame, after which the roster and the current
// weapon, both static, are ready. Most tests set the counts on the current weapon by hand, call
// one method and read the weapon, the clip text and the stored numbers. Settings that a call
// should change are first put to the opposite value, so a call that did nothing would fail.
class WeaponsTest : public ArmsWorld {};

TEST_F(WeaponsTest, StartsOnTheFirstWeaponWithTheStoredNumbers) {
    cv::Prefs::SetInt("Weapon00HitPower", 20);  // read for the current weapon, owned or not
    // Marks the weapon as owned. Only its clip size is stored with it, so hit power and reserve
    // have to be seeded from the weapon.
    cv::Prefs::SetInt("Weapon01", 1);
    cv::Prefs::SetInt("Weapon01Clips", 40);
    // Both values are the reverse of what is expected, so the checks show that the start resets
    // them.
    PlayerController::_Weapon10 = 0;
    PW::_WeaponThrow = true;
    MakeArms({{"Weapon00", 12, -99, 12},
              {"Weapon05", 5, 5, 5, nullptr, false},  // inactive: not on the roster
              {"Weapon01", 30, 120, 8}});

    // The fixture's own list keeps all three weapons while the roster holds two, which is why
    // roster entry 1 is weapons[2].
    ASSERT_EQ(PW::_PlayerWeapons.size(), 2u);
    EXPECT_EQ(PW::_PlayerWeapons[0].get(), weapons[0]);
    EXPECT_EQ(PW::_PlayerWeapons[1].get(), weapons[2]);
    EXPECT_EQ(Current(), weapons[0]);
    EXPECT_TRUE(weapons[0]->gameObject()->activeSelf());
    EXPECT_FALSE(weapons[2]->gameObject()->activeSelf());
    EXPECT_EQ(weapons[0]->_HitPower, 20);
    EXPECT_EQ(PlayerController::_Weapon10, 1);
    EXPECT_FALSE(PW::_WeaponThrow);

    // The owned weapon takes what is stored and seeds what is missing with its own values.
    EXPECT_EQ(weapons[2]->_clips, 40);
    // The fallback of -1 tells a missing key from a stored number.
    EXPECT_EQ(cv::Prefs::GetInt("Weapon01HitPower", -1), 8);
    EXPECT_EQ(cv::Prefs::GetInt("Weapon01Ammo", -1), 120);
    EXPECT_FALSE(cv::Prefs::HasKey("Weapon00Clips")) << "an unowned weapon seeds nothing";

    EXPECT_EQ(PW::_UI_Clips.get(), clipsText);
    EXPECT_FALSE(body->transform()->Find("Camera")->gameObject()->activeSelf());
}

TEST_F(WeaponsTest, ReloadRefillsTheClipFromTheReserve) {
    struct Row {
        int clips, ammo;
        std::optional<int> full;  // "Weapon00Clips"
        int clipsAfter, ammoAfter;
        const char* shown;
    };
    // A reload takes the smaller of the free room and the reserve. With a size of 10 and 2 rounds
    // loaded there is room for 8: a reserve of 5 gives 7 and 0, a reserve of 30 gives 10 and 22.
    // Both negative reserves are shown as unlimited, but only -99 refills the clip.
    const Row rows[] = {
        {2, 5, 10, 7, 0, "7|0"},        // the reserve runs dry
        {2, 30, 10, 10, 22, "10|22"},   // a full clip
        {0, -99, 12, 12, -99, "12|∞"},  // unlimited: never reduced
        {3, -5, 10, 3, -5, "3|∞"},      // negative but not unlimited: nothing changes
        {4, 0, 10, 4, 0, "4|0"},        // nothing left
        {5, -99, {}, 0, -99, "0|∞"},    // no stored clip size reads as 0
        {5, 20, {}, 0, 25, "0|25"},     // ... and the rounds go back to the reserve
    };
    // Built with an empty clip, so the rows without a stored size have 0 to fill to. With 5 loaded
    // and 20 in reserve, the 5 go back and make 25.
    MakeArms({{"Weapon00", 0, 0}});
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.clips << "|" << r.ammo);
        // Removes the size left by the row before, which rows without one would otherwise use.
        cv::Prefs::DeleteKey("Weapon00Clips");
        if (r.full) cv::Prefs::SetInt("Weapon00Clips", *r.full);
        Current()->_clips = r.clips;
        Current()->_Ammo = r.ammo;
        PW::_FireEnable = false;
        ani->SetBool("Reload", true);
        // Called by name, so the test also fails if the name cannot be invoked.
        ASSERT_TRUE(cv::InvokeOp(*pw, "FireEnable"));
        EXPECT_EQ(Current()->_clips, r.clipsAfter);
        EXPECT_EQ(Current()->_Ammo, r.ammoAfter);
        EXPECT_EQ(clipsText->text, r.shown);
        EXPECT_TRUE(PW::_FireEnable);
        EXPECT_FALSE(ani->GetBool("Reload"));
    }
}

TEST_F(WeaponsTest, SwitchingShowsOneWeaponAndGivesTheBodyItsController) {
    // The last two have no controller, so switching to them must leave the body's controller as it
    // was.
    MakeArms({{"Weapon00", 12, -99, 12, "Animators/Weapon00"},
              {"Weapon01", 30, 120, 8, "Animators/Weapon01"},
              {"Weapon10", 100, 0, 3},
              {"Weapon13", 0, 0, 40}});
    // Joins the names of all visible weapons, so a single name means that one alone is shown and
    // an empty string means none.
    auto shown = [&] {
        std::string s;
        for (Weapon* w : weapons)
            if (w->gameObject()->activeSelf()) s += w->gameObject()->name;
        return s;
    };

    ani->SetBool("Fire", true);
    PW::ChangeWeap("Weapon01");
    EXPECT_EQ(Current(), weapons[1]);
    EXPECT_EQ(shown(), "Weapon01");
    EXPECT_FALSE(ani->GetBool("Fire"));
    EXPECT_EQ(ani->controller.path, "Animators/Weapon01");
    EXPECT_EQ(clipsText->text, "30|120");
    EXPECT_EQ(PlayerController::_Weapon10, 1);

    PW::ChangeWeap("Weapon10");
    // The field is 0 while Weapon10 is current and goes back to 1 when another weapon is chosen.
    EXPECT_EQ(PlayerController::_Weapon10, 0);
    EXPECT_EQ(ani->controller.path, "Animators/Weapon01") << "no controller of its own";

    // Each weapon keeps its own counts across switches.
    Current()->_clips = 7;
    PW::ChangeWeap("Weapon00");
    PW::ChangeWeap("Weapon10");
    EXPECT_EQ(clipsText->text, "7|0");
    PW::ChangeWeap("Weapon00");
    EXPECT_EQ(PlayerController::_Weapon10, 1);
    EXPECT_EQ(clipsText->text, "12|∞");

    // An unknown name hides every weapon and keeps the current one.
    PW::ChangeWeap("Weapon99");
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(Current(), weapons[0]);

    // A spent thrown weapon is selected but not shown; so is one spent by a reload.
    PW::ChangeWeap("Weapon13");
    EXPECT_EQ(Current(), weapons[3]);
    EXPECT_EQ(shown(), "");
    // Shown by hand, so that the reload has something to hide.
    weapons[3]->gameObject()->SetActive(true);
    pw->FireEnable();
    EXPECT_EQ(shown(), "");
    // One round in reserve is enough for the weapon to be shown, even with an empty clip.
    weapons[3]->_Ammo = 1;
    PW::ChangeWeap("Weapon13");
    EXPECT_EQ(shown(), "Weapon13");
}

// Fills UI_Box's static arrays, where the template and the button of a slot share an index. The
// weapon code matches a slot by its template's name, so tests may put a weapon at whatever index
// they like.
class BoxSlotsTest : public WeaponsTest {
  protected:
    // Box slot i holding a template of that name, its button's image in `colour`.
    cv::Image* Slot(int i, const std::string& templateName, cv::Color colour,
                    const std::string& sprite = "") {
        UI_Box::_PutsPrefabs[size_t(i)] = world.CreateTemplate(templateName);
        cv::GameObject* b = Make("Slot" + std::to_string(i));
        UI_Box::PutButtons[size_t(i)] = b->AddComponent<cv::Button>();
        auto* img = b->AddComponent<cv::Image>();
        img->color = colour;
        if (!sprite.empty()) {
            auto s = std::make_shared<cv::Sprite>();
            s->name = sprite;
            img->sprite.asset = s;
        }
        return img;
    }
};

TEST_F(BoxSlotsTest, TheLastRoundTurnsTheWeaponsSlotRed) {
    // One round and no reserve: the shot below leaves nothing at all, which is the condition for
    // the red mark.
    MakeArms({{"Weapon01", 1, 0}});
    cv::Image* mine = Slot(2, "Weapon01", cv::Color::White());
    cv::Image* other = Slot(5, "Weapon03", cv::Color::White());
    pw->Mp5Fire();
    EXPECT_EQ(mine->color, cv::Color::Red());
    EXPECT_EQ(other->color, cv::Color::White());

    // Not the last round, or an unlimited reserve: no mark.
    for (int ammo : {5, -99}) {
        // The first shot left the slot red, so it is whitened before each try.
        mine->color = cv::Color::White();
        Current()->_clips = 1;
        Current()->_Ammo = ammo;
        pw->Mp5Fire();
        EXPECT_EQ(mine->color, cv::Color::White()) << "reserve " << ammo;
    }
}

TEST_F(BoxSlotsTest, ReloadCompletionWhitensGreyedWeaponSlots) {
    MakeArms({{"Weapon00", 0, -99}});
    cv::GameObject* first = Make("UI_Box01");
    // This button is held apart from the slot arrays, and it is whitened although its image has no
    // sprite.
    UI_Box::_Button0 = first->AddComponent<cv::Button>();
    auto* firstImg = first->AddComponent<cv::Image>();
    firstImg->color = cv::Color::Gray();
    cv::Image* greyWeapon = Slot(0, "Weapon01", cv::Color::Gray(), "UI_Weapon01");
    // The template is a weapon, yet the slot stays grey: the sprite's name decides, and
    // "UI_Weapon" without a number does not count.
    cv::Image* shortName = Slot(1, "Weapon02", cv::Color::Gray(), "UI_Weapon");
    // Only grey is turned white, so the red mark of a spent weapon outlives a reload.
    cv::Image* redWeapon = Slot(2, "Weapon03", cv::Color::Red(), "UI_Weapon03");
    cv::Image* greyItem = Slot(3, "Palisade", cv::Color::Gray(), "UI_Palisade");
    pw->FireEnable();
    EXPECT_EQ(firstImg->color, cv::Color::White());
    EXPECT_EQ(greyWeapon->color, cv::Color::White());
    EXPECT_EQ(shortName->color, cv::Color::Gray());
    EXPECT_EQ(redWeapon->color, cv::Color::Red());
    EXPECT_EQ(greyItem->color, cv::Color::Gray());
}

TEST_F(WeaponsTest, ShockCooldownShortenedByItsUpgrade) {
    struct Row {
        std::optional<int> upgrade;
        float cooldown;
    };
    for (const Row& r : {Row{{}, 120}, Row{150, 50}}) {
        // The upgrade is read from the store, so nothing from the previous row may remain.
        cv::Prefs::DeleteAll();
        if (r.upgrade) cv::Prefs::SetInt("ArmouredHitPower", *r.upgrade);
        MakeArms({{"Weapon00", 12, -99}});
        auto* push = body->AddComponent<cv::SphereCollider>();
        push->isTrigger = true;
        pw->_PushCollider = push;
        // The collider is handed over after the start has run, so it is switched off here for the
        // shock to switch on.
        push->SetEnabled(false);

        pw->Shoke();
        EXPECT_FLOAT_EQ(pw->_ShockTimes, r.cooldown);
        EXPECT_TRUE(push->enabled());
        Frames(2);  // the push volume is on for one frame time
        EXPECT_FALSE(push->enabled());
        const float left = pw->_ShockTimes;
        // The cooldown runs down by the frame time, here over two frames.
        EXPECT_NEAR(left, r.cooldown - 2 * kDt, 1e-4f);
        pw->Shoke();  // during the cooldown: nothing
        EXPECT_EQ(pw->_ShockTimes, left);
        EXPECT_FALSE(push->enabled());
        for (cv::GameObject* g : world.Roots()) world.DestroyImmediate(g);
        // MakeArms appends to this list, so pointers to the destroyed weapons must go before the
        // next row builds its own.
        weapons.clear();
    }
}

TEST_F(WeaponsTest, ThePushMovesOnlySmallMonsters) {
    MakeArms({{"Weapon00", 12, -99}});
    // The two prices on either side of the limit: at 49 the monster is pushed 3 units, from z = 2
    // to z = 5, and at 50 it stays.
    for (int price : {49, 50}) {
        cv::GameObject* t = Target("Body", {0, 0, 2});
        t->GetComponent<Monster>()->_MonsterPirce = price;
        // The contact is handed in directly, without a physics step. The collider sits on the
        // child and the Monster on the root, and it is the root that has to move.
        pw->OnTriggerEnter(t->transform()->GetChild(0)->gameObject()->GetComponent<cv::Collider>());
        EXPECT_NEAR(t->transform()->position().z, price < 50 ? 5.0f : 2.0f, 1e-5f) << price;
        world.DestroyImmediate(t);
    }
}

TEST_F(WeaponsTest, FootstepsOnlyWhileMoving) {
    MakeArms({{"Weapon00", 12, -99}});
    cv::AssetRef<cv::AudioClip> step;
    step.path = "Sound/PlayerStep";
    step.asset = cv::Resources::Load<cv::AudioClip>(step.path);
    // With a single clip in the list, the one that plays is known in advance.
    pw->_PlayerWalkAudio = {step};
    auto* src = body->GetComponent<cv::AudioSource>();

    PlayerController::_PlayerSpeed = 0.01f;
    ASSERT_TRUE(cv::InvokeOp(*pw, "SetWalkingSound"));
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(src->clip, step.asset);

    // The source is still playing from the call above, so the stop can be seen.
    PlayerController::_PlayerSpeed = 0.005f;  // exactly the threshold: stopped, not replayed
    pw->SetWalkingSound();
    EXPECT_FALSE(src->isPlaying());
}

}  // namespace
}  // namespace game::test
