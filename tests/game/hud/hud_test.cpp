// The in-level display of the bundled HUD template: its start from the store, the settings
// widgets and their keys, mute, pause, the medical kit and the radar.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/render/screen.h"
#include "game/core/saved_keys.h"
#include "game/level/monster_source.h"
#include "tests/game/hud/hud_fixture.h"

namespace game {
namespace {

using Hud = cvtest::HudTest;

// SetUp() leaves just "Level" = 1 in the store, so what is checked here comes from the template
// and the HUD's own defaults.
TEST_F(Hud, TheFirstStartWithNoPreferences) {
    Build();
    Frames();
    // MixerDb() starts its result at 1, so 0 means the mixer really supplied the value.
    EXPECT_EQ(MixerDb(), 0) << "sound on";
    EXPECT_EQ(Child("UI_Mute")->GetComponent<cv::Image>()->color, cv::Color::White());
    EXPECT_EQ(hud->_TouchCamera->value, 0);
    EXPECT_EQ(hud->_GyroCamera->value, 0);
    EXPECT_TRUE(hud->_SafeScreen->isOn);
    EXPECT_TRUE(hud->_VibrateMode->isOn);
    EXPECT_EQ(cv::Time::timeScale(), 1);
    // Setting the widgets up in the first frame must not run their change handlers into the store,
    // or a default would be saved as if the player had chosen it.
    for (const char* key : {keys::GolbeVolume, keys::TouchCameraSpeed, keys::GyroCameraSpeed,
                            keys::SafeScreenPoint, keys::Handheld})
        EXPECT_FALSE(cv::Prefs::HasKey(key)) << key << ": nothing to write on a first start";

    // The groups: left clear of the notch, right at the screen's edge, both at the left's height.
    const cv::Vec3 left = hud->_UI_Left->transform()->position();
    EXPECT_EQ(left.x, cvtest::kNotch);
    EXPECT_EQ(hud->_UI_Right->transform()->position(),
              (cv::Vec3{static_cast<float>(cv::Screen::width()), left.y, 0}));

    // ResetHudState() clears this shared pointer before each test, so a match shows that this
    // HUD's start filled it in.
    EXPECT_EQ(UI_Canvas::_UI_Ladar.get(), Child("UI_Right/UI_Radar")->GetComponent<cv::Image>());
    EXPECT_EQ(UI_Canvas::_FinishUI.get(), Child("UI_Finish"));
    EXPECT_FALSE(hud->_UI_Dead->activeSelf());
    EXPECT_EQ(Dissolve(), -1);
    EXPECT_FALSE(hud->_UI_MedicalButton->gameObject()->activeSelf()) << "the kit is not owned";
    EXPECT_TRUE(hud->_UI_Shock->activeSelf());
}

// A stored setting shows on its widget and, through the widget, takes effect.
TEST_F(Hud, StoredSettingsComeBackThroughTheWidgets) {
    // The store must be filled before the first frame, when the HUD starts and reads it. For mute,
    // safe screen and vibration a stored 1 means off, so the toggles below come back false.
    cv::Prefs::SetInt(keys::GolbeVolume, 1);
    cv::Prefs::SetFloat(keys::TouchCameraSpeed, 1.5f);
    cv::Prefs::SetFloat(keys::GyroCameraSpeed, 0.25f);
    cv::Prefs::SetInt(keys::SafeScreenPoint, 1);
    cv::Prefs::SetInt(keys::Handheld, 1);
    Build();
    Frames();
    EXPECT_EQ(MixerDb(), UI_Canvas::kMutedDb);
    // A HUD that starts muted tints the button gray; muting with a press gives black, as the mute
    // test expects.
    EXPECT_EQ(Child("UI_Mute")->GetComponent<cv::Image>()->color, cv::Color::Gray());
    EXPECT_EQ(hud->_TouchCamera->value, 1.5f);
    // The camera speed is 1 plus the slider value: 1.5 gives 2.5 here, and 0.25 gives 1.25 for the
    // gyro. A slider at 0 therefore still leaves a speed of 1.
    EXPECT_EQ(SightCameraController::_TouchCameraSpeed, 2.5f);
    EXPECT_EQ(hud->_GyroCamera->value, 0.25f);
    EXPECT_EQ(SightCameraController::_GyroCameraSpeed, 1.25f);
    EXPECT_FALSE(hud->_SafeScreen->isOn);
    // With the safe screen off the left group ignores the 44-pixel notch and starts at the
    // screen's edge.
    EXPECT_EQ(hud->_UI_Left->transform()->position().x, 0);
    EXPECT_FALSE(hud->_VibrateMode->isOn);
    EXPECT_EQ(cv::Prefs::GetInt(keys::Handheld), 1);
}

TEST_F(Hud, SettingsPersistAndResetFlowsThroughTheWidgets) {
    Build();
    Frames();
    hud->_TouchCamera->SetValue(0.8f);
    hud->_GyroCamera->SetValue(1.2f);
    EXPECT_FLOAT_EQ(cv::Prefs::GetFloat(keys::TouchCameraSpeed), 0.8f);
    EXPECT_FLOAT_EQ(SightCameraController::_TouchCameraSpeed, 1.8f);
    EXPECT_FLOAT_EQ(cv::Prefs::GetFloat(keys::GyroCameraSpeed), 1.2f);
    EXPECT_FLOAT_EQ(SightCameraController::_GyroCameraSpeed, 2.2f);

    hud->_SafeScreen->SetIsOn(false);
    EXPECT_EQ(cv::Prefs::GetInt(keys::SafeScreenPoint), 1);
    EXPECT_EQ(hud->_UI_Left->transform()->position().x, 0);
    // Taken while the safe screen is off and compared after the reset has turned it on again, so a
    // right group that followed the toggle would show up.
    const cv::Vec3 right = hud->_UI_Right->transform()->position();
    hud->_VibrateMode->SetIsOn(false);
    EXPECT_EQ(cv::Prefs::GetInt(keys::Handheld), 1);
    hud->_VibrateMode->SetIsOn(true);
    EXPECT_EQ(cv::Prefs::GetInt(keys::Handheld), 0);

    Child("UI_Setting")->SetActive(true);  // the settings button shows it
    Press("UI_Setting/UI_ReSet");
    EXPECT_EQ(hud->_TouchCamera->value, 0);
    EXPECT_EQ(hud->_GyroCamera->value, 0);
    EXPECT_EQ(cv::Prefs::GetFloat(keys::TouchCameraSpeed), 0) << "the slider's binding wrote it";
    EXPECT_EQ(cv::Prefs::GetFloat(keys::GyroCameraSpeed), 0);
    EXPECT_EQ(SightCameraController::_TouchCameraSpeed, 1);
    EXPECT_EQ(SightCameraController::_GyroCameraSpeed, 1);
    EXPECT_TRUE(hud->_SafeScreen->isOn);
    EXPECT_EQ(cv::Prefs::GetInt(keys::SafeScreenPoint), 0);
    EXPECT_EQ(hud->_UI_Left->transform()->position().x, cvtest::kNotch);
    EXPECT_EQ(hud->_UI_Right->transform()->position(), right) << "only the left group moves";
    EXPECT_EQ(cv::Prefs::GetInt(keys::Handheld), 0) << "vibration is not a reset setting";
}

TEST_F(Hud, MuteFlipsTheStoreTheMixerAndTheButton) {
    Build();
    Frames();
    cv::Image* button = Child("UI_Mute")->GetComponent<cv::Image>();
    // MixerDb() reads the exposed parameter, while this handle reads the gain that results for a
    // group, so the test covers both the setting and its effect on sound.
    const auto mixer = cv::AudioMixer::Load("Mixers/GolbeSound");
    Press("UI_Mute");
    EXPECT_EQ(cv::Prefs::GetInt(keys::GolbeVolume), 1);
    EXPECT_EQ(MixerDb(), UI_Canvas::kMutedDb);
    EXPECT_EQ(mixer->GroupGain("Effects"), 0) << "every source under the master is silent";
    EXPECT_EQ(button->color, cv::Color::Black());
    Press("UI_Mute");
    EXPECT_EQ(cv::Prefs::GetInt(keys::GolbeVolume), 0);
    EXPECT_EQ(MixerDb(), 0);
    EXPECT_GT(mixer->GroupGain("Effects"), 0);
    EXPECT_EQ(button->color, cv::Color::White());
}

TEST_F(Hud, PauseFlipsTheTimeScale) {
    Build();
    Frames();
    struct Case {
        float before, after;
    };
    // 0.2 is the slow motion after a level end.
    for (const Case c : {Case{1, 0}, Case{0, 1}, Case{0.2f, 0.8f}}) {
        // All three cases fit 1 minus the current scale, so a press during slow motion gives 0.8
        // instead of a full stop, and a second press would bring 0.2 back.
        cv::Time::SetTimeScale(c.before);
        Press("UI_Pause");
        EXPECT_FLOAT_EQ(cv::Time::timeScale(), c.after) << c.before;
    }
    cv::Time::SetTimeScale(1);
    Press("UI_Pause");
    // Read after the pause press, so the five frames that follow must add exactly nothing,
    // although each is stepped with 0.02 s.
    const double t = cv::Time::time();
    Frames(5);
    EXPECT_EQ(cv::Time::time(), t) << "game time stands while paused";
    Press("UI_Pause");
    Frames(5);
    EXPECT_GT(cv::Time::time(), t);
}

TEST_F(Hud, NoMedicalKitAndNoShockOnHardDifficulty) {
    // The kit is owned here, so its hidden button can only be put down to the difficulty. Level 2
    // replaces the 1 stored by SetUp(), and both keys must be in place before the HUD starts.
    cv::Prefs::SetInt(keys::Medical, 1);
    cv::Prefs::SetInt(keys::Level, 2);
    Build();
    Frames();
    EXPECT_FALSE(hud->_UI_MedicalButton->gameObject()->activeSelf());
    EXPECT_FALSE(hud->_UI_Shock->activeSelf());
}

// The medical kit heals to full and cools down for 200 - "MedicalHitPower" seconds (120 without
// the upgrade); its indicator moves only over the last 10 seconds.
TEST_F(Hud, TheMedicalKitHealsAndCoolsDown) {
    struct Case {
        std::optional<int> power;
        int cooldown;
    };
    for (const Case c : {Case{std::nullopt, 120}, Case{50, 150}}) {
        SCOPED_TRACE(c.cooldown);
        // The kit's colour and time live in a shared material, so each case reloads the assets to
        // keep the first case's values out of the second. DeleteAll() also drops "Level", so both
        // cases run without a stored difficulty.
        cv::Resources::SetRoot(CV_DEFAULT_ASSETS);
        cv::Prefs::DeleteAll();
        cv::Prefs::SetInt(keys::Medical, 1);
        // Without a power the key stays absent, which tests the fallback of 120 s; a stored 50
        // gives 200 - 50 = 150 s.
        if (c.power) cv::Prefs::SetInt(keys::MedicalHitPower, *c.power);
        Build();
        Frames();
        ASSERT_TRUE(hud->_UI_MedicalButton->gameObject()->activeSelf());
        EXPECT_EQ(hud->medicalCooldown(), c.cooldown);
        // Fetched after SetRoot() above, so it is the material this case's HUD uses and not one
        // from the previous root.
        const auto mat = cv::Material::Load("Materials/UI_Medical");
        cv::Image* health = Child("UI_Left/UI_Health")->GetComponent<cv::Image>();

        PlayerController::_PlayerStaticLife = 10;
        Press("UI_Left/UI_Medical");
        EXPECT_EQ(hud->medicalTimeLeft(), 0) << "at full life the kit is kept";

        PlayerController::_PlayerStaticLife = 3.5f;
        // Red is set by hand so that the green below must come from the heal.
        health->color = cv::Color::Red();
        Press("UI_Left/UI_Medical");
        EXPECT_EQ(PlayerController::_PlayerStaticLife, 10);
        EXPECT_EQ(hud->medicalTimeLeft(), c.cooldown);
        EXPECT_EQ(health->color, cv::Color::Green());
        EXPECT_EQ(mat->GetColor("_MedicalUseColor"), cv::Color::Gray());

        // Life drops again during the cooldown and stays at 2 until the last press of the case,
        // which is what lets that press prove the kit is ready.
        PlayerController::_PlayerStaticLife = 2;
        Press("UI_Left/UI_Medical");
        EXPECT_EQ(PlayerController::_PlayerStaticLife, 2) << "cooling down";

        // 0.1 s frames: stop 12 s and 5 s before the end, then run it out.
        Frames((c.cooldown - 12) * 10, 0.1f);
        // For a cooldown of 120 s that was (120 - 12) * 10 = 1080 frames. Adding up so many 0.1 s
        // steps drifts a little, hence the tolerance.
        EXPECT_NEAR(hud->medicalTimeLeft(), 12, 0.05);
        EXPECT_EQ(mat->GetFloat("_MedicalTime"), 1) << "still until the last 10 s";
        Frames(70, 0.1f);
        // Another 7 s leave 5 s, and 5 of the last 10 seconds is 0.5.
        EXPECT_NEAR(mat->GetFloat("_MedicalTime"), 0.5f, 0.01f);
        EXPECT_EQ(mat->GetColor("_MedicalUseColor"), cv::Color::Gray());
        Frames(52, 0.1f);  // runs out, then the colour comes back a frame later
        EXPECT_LE(hud->medicalTimeLeft(), 0);
        EXPECT_EQ(mat->GetColor("_MedicalUseColor"), cv::Color::White());
        Press("UI_Left/UI_Medical");
        EXPECT_EQ(PlayerController::_PlayerStaticLife, 10) << "ready again";
        // Destruction takes effect at the end of a frame, so one is run here; otherwise the next
        // case would build its HUD beside the old one.
        cv::Destroy(canvas);
        Frames();
    }
}

// Dot i + 1 marks monster i of the live list when it is nearer than 60 units, at the radar
// plus the world offset (x to x, z to y) times the stick radius / 100.
TEST_F(Hud, TheRadarMarksMonstersAndPointsInReach) {
    // The player stands away from the world's origin, so a radar that forgot to subtract the
    // player's position would place every dot wrongly.
    PlayerController::_PlayerPos = {10, 0, 10};
    PlayerController::_PlayerRoate = 30;
    Build();
    // Bare objects with a name and a position are enough to stand for monsters and path points.
    auto point = [&](const char* name, cv::Vec3 at) {
        cv::GameObject* go = world.CreateObject(name);
        go->transform()->SetPosition(at);
        return go;
    };
    // Set between Build() and the first frame, because the HUD starts in that frame and makes its
    // markers from these lists. Seen from the player at (10, 10), the starts are 60 and 61 units
    // away and the end is 30.
    hud->StartPos = {point("Start0", {10, 0, 70}), point("Start1", {71, 0, 10})};
    hud->EndPos = {point("End", {10, 0, -20})};
    Frames();
    const cv::Vec3 radar = UI_Canvas::_UI_Ladar->transform()->position();
    // The radar turns against the player: 30 degrees of heading become -30, read back as 330. The
    // dot positions below are still plain world offsets, not rotated ones.
    EXPECT_NEAR(UI_Canvas::_UI_Ladar->transform()->eulerAngles().z, 330, 1e-3);

    // Children are taken in order, so dots[i] here belongs to entry i of the monster list.
    std::vector<cv::GameObject*> dots;
    for (cv::Transform* t : UI_Canvas::_UI_Ladar->transform()->children())
        dots.push_back(t->gameObject());
    ASSERT_EQ(dots.size(), 16u);

    // 59 and 61 units away, one destroyed, then more than there are dots.
    MonsterSource::_Monsters = {point("Near", {10, 0, 69}), point("Far", {71, 0, 10}),
                                point("Gone", {12, 0, 12}), point("Side", {-20, 0, 10})};
    // The destroyed monster keeps its place in the list. "Side" therefore stays on dots[3] instead
    // of moving down to the free dot.
    cv::Destroy(MonsterSource::_Monsters[2]);
    Frames(2);  // gone at the end of the first
    EXPECT_TRUE(dots[0]->activeSelf());
    // The z offset is 69 - 10 = 59 units, and with a stick radius of 100 that is 59 pixels up.
    EXPECT_EQ(dots[0]->transform()->position(), radar + cv::Vec3(0, 59, 0));
    EXPECT_FALSE(dots[1]->activeSelf()) << "61 units";
    EXPECT_FALSE(dots[2]->activeSelf()) << "destroyed";
    EXPECT_TRUE(dots[3]->activeSelf());
    EXPECT_EQ(dots[3]->transform()->position(), radar + cv::Vec3(-30, 0, 0));
    for (size_t i = 4; i < dots.size(); ++i) EXPECT_FALSE(dots[i]->activeSelf()) << i;

    // Twenty more make 24 entries for 16 dots, so the last eight have no dot and must not be
    // written past the end.
    for (int i = 0; i < 20; ++i)
        MonsterSource::_Monsters.push_back(point("Crowd", {11, 0, 10.0f + static_cast<float>(i)}));
    Frames();
    for (size_t i = 4; i < dots.size(); ++i) {
        // The crowd begins at entry 4, so dot i shows crowd member i - 4: one pixel right, and
        // from 0 pixels up for dot 4 to 11 for dot 15.
        EXPECT_TRUE(dots[i]->activeSelf()) << i;
        EXPECT_EQ(dots[i]->transform()->position(),
                  radar + cv::Vec3(1, static_cast<float>(i) - 4, 0));
    }

    // Start and end markers: exactly 60 units still shows, 61 does not.
    ASSERT_EQ(UI_Canvas::StartRect.size(), 2u);
    EXPECT_TRUE(UI_Canvas::StartRect[0]->activeSelf());
    EXPECT_EQ(UI_Canvas::StartRect[0]->transform()->position(), radar + cv::Vec3(0, 60, 0));
    EXPECT_FALSE(UI_Canvas::StartRect[1]->activeSelf());
    // Siblings with a higher index are drawn later, so the markers must come before the settings
    // panel.
    EXPECT_LT(UI_Canvas::StartRect[0]->transform()->GetSiblingIndex(),
              Child("UI_Setting")->transform()->GetSiblingIndex())
        << "panels and screens cover the markers";
    cv::GameObject* end = Child("Stars(Clone)");  // end markers keep the copy's name
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->GetComponent<cv::Image>()->color, cv::Color::Green());
    // The end lies at z -20 and the player at 10, which puts the marker 30 pixels below the
    // radar's centre.
    EXPECT_EQ(end->transform()->position(), radar + cv::Vec3(0, -30, 0));
}

}  // namespace
}  // namespace game
