// What a player hears: the first level and the menu as the game loads them, read back from
// the audio sources (what each has sounding, by clip), and the clips themselves.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/page_switch.h"
#include "engine/ui/text.h"
#include "game/defences/elect_net.h"
#include "game/defences/monster_auto_gun.h"
#include "game/defences/put_object.h"
#include "game/defences/put_put.h"
#include "game/defences/ui_box.h"
#include "game/hud/ui_canvas.h"
#include "game/level/monster_source.h"
#include "game/monsters/monster.h"
#include "game/player/player_controller.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon.h"
#include "tests/game/level/level_fixture.h"
#include "tests/support/game_world_test.h"

namespace game {
namespace {

using Heard = std::multiset<std::string>;

// Every clip sounding now, by resource path, over all sources.
Heard Sounding() {
    // A multiset, because several sources can sound the same clip at once and the tests need to
    // know how many do.
    Heard out;
    for (const cv::AudioSource* s : cv::AudioSource::Active())
        for (const std::string& path : s->Sounding()) out.insert(path);
    return out;
}

struct Sounds : cvtest::GameWorldTest {
    void SetUp() override {
        GameWorldTest::SetUp();
        cvtest::ResetLevelState();
        for (const char* owned : {"Weapon00", "Weapon01", "Palisade", "AutoGun", "Slow01"})
            cv::Prefs::SetInt(owned, 1);
    }
    void TearDown() override {
        cvtest::RestoreLevelState();
        GameWorldTest::TearDown();
    }
    void Open(int scene, int difficulty = 1) {
        // The difficulty is stored before the load, so the scene finds it when it starts. The
        // value 3 gives the endless mode, as the music test below relies on.
        cv::Prefs::SetInt("Level", difficulty);
        ASSERT_TRUE(LoadScene(scene));
        Frames(2);
    }
    static cv::GameObject* At(const std::string& path) {
        cv::Transform* t = cv::GameObject::Find("Canvas")->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    static void Press(const std::string& path) {
        cv::GameObject* g = At(path);
        ASSERT_NE(g, nullptr) << path;
        g->GetComponent<cv::Button>()->Press();
    }
    // What began to sound during `act` and the frames after it (a clip counted once per
    // start), once earlier sounds are over.
    Heard New(const std::function<void()>& act, int frames = 10) {
        // Effects last at most 1.5 s, which the clip test at the end enforces, so this wait
        // outlasts them. Music still sounds, but it is part of the snapshot below and is not
        // counted as new.
        Seconds(1.5f);
        // The snapshot is taken before act, so a sound that begins inside act itself is counted in
        // the first frame.
        Heard last = Sounding(), started;
        act();
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            const Heard now = Sounding();
            // Jumping to upper_bound visits each distinct clip once, however many copies of it
            // sound.
            for (auto p = now.begin(); p != now.end(); p = now.upper_bound(*p))
                for (size_t k = last.count(*p); k < now.count(*p); ++k) started.insert(*p);
            last = now;
        }
        return started;
    }
    static UI_Box& Box() { return *At("UI_BoxBar/UI_Box")->GetComponent<UI_Box>(); }
    static cv::GameObject* Held() { return UI_Box::_PutGameObject.get(); }
};

TEST_F(Sounds, EveryStepOfPlacingADefenceIsHeard) {
    Open(2);
    auto putable = [](bool ok) {
        ASSERT_NE(Held(), nullptr);
        // Putable is set by hand, so the red or green probe does not depend on where the defence
        // happens to stand.
        Held()->GetComponentInChildren<PutPut>()->Putable = ok;
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* sound;
    };
    // The steps share one box and run in this order: turning and confirming need the palisade
    // taken out before them, and the refused confirm must leave it in hand for the next one.
    const Step steps[] = {
        {"take out a palisade", [] { Box().PutObect(2); }, "Sound/Click"},
        {"turn it", [] { Box().Roate(); }, "Sound/Turn"},
        {"confirm on a red probe", [&] { putable(false), Box().Set(); }, "Sound/Refuse"},
        {"confirm", [&] { putable(true), Box().Set(); }, "Sound/Place"},
        {"take out another", [] { Box().PutObect(2); }, "Sound/Click"},
        {"put it back", [] { Box().Del(); }, "Sound/Discard"},
        {"take out with no money", [] { MonsterSource::_Money = 0, Box().PutObect(3); },
         "Sound/Refuse"},
    };
    for (const Step& s : steps) {
        const Heard heard = New(s.act);
        EXPECT_EQ(heard.count(s.sound), 1u) << s.what;
    }
    // Two palisades were taken out, but one was put back and the first confirm was refused, which
    // leaves one placed.
    EXPECT_EQ(UI_Box::_Palisade1Transforms.size(), 1u) << "the sounds changed no outcome";
    EXPECT_EQ(Held(), nullptr);
}

TEST_F(Sounds, AButtonClicksOnceWhetherOrNotItMakesItsOwnSound) {
    Open(2);
    struct Case {
        const char* button;
        size_t clicks;
    };
    // The pause button has no sound of its own; a box slot plays the box's click instead.
    for (const Case& c : {Case{"UI_Pause", 1}, Case{"UI_BoxBar/UI_Box01", 1}}) {
        EXPECT_EQ(New([&] { Press(c.button); }).count("Sound/Click"), c.clicks) << c.button;
        Frames(1);
    }
    // With the time scale at 0 game time stands still, and the click has to start all the same.
    cv::Time::SetTimeScale(0);
    EXPECT_EQ(New([] { Press("UI_Pause"); }).count("Sound/Click"), 1u) << "heard while paused";
    cv::Time::SetTimeScale(1);
    At("UI_Pause")->GetComponent<cv::Button>()->interactable = false;
    EXPECT_EQ(New([] { Press("UI_Pause"); }).count("Sound/Click"), 0u) << "a dead button";
}

TEST_F(Sounds, TheMenuClicksAndTheShopKeepsItsOwnSounds) {
    Open(1);
    EXPECT_EQ(New([] { Press("UI_Scene00/UI_ToSettings"); }).count("Sound/Click"), 1u);
    Press("UI_Options/Box/UI_OptionsClose");
    // The shop item pressed next lies under UI_Page2, so the page is switched directly and given a
    // frame first.
    cv::GameObject::Find("UI_Pages")->GetComponent<cv::PageSwitch>()->Show(2);
    Frames(1);
    EXPECT_EQ(New([] { Press("UI_Page2/UI_Items/Weapon00"); }).count("Sound/Click"), 1u)
        << "the shop's own click, not two";
}

// Each weapon's shot, as its animation fires it (every call of its controller's events that
// is not bookkeeping), is heard.
TEST_F(Sounds, EveryWeaponsShotIsHeard) {
    // SetUp already grants weapons 00 and 01. The two-digit padding matters: n = 2 has to give
    // Weapon02.
    for (int n = 2; n <= 16; ++n) cv::Prefs::SetInt(fmt::format("Weapon{:02}", n), 1);
    Open(2);
    Press("UI_Start");  // shots wait for a stage
    // A call not named here is sent as a shot, so a new event that does not fire belongs in this
    // set.
    const std::set<std::string> bookkeeping = {"Camerafov",  "CameraRefov",     "FireDisable",
                                               "FireEnable", "SetWalkingSound", "Weapon12Fire"};
    const std::pair<const char*, const char*> weapons[] = {
        {"Weapon00", "Sound/Shot"},  {"Weapon01", "Sound/Shot"},  {"Weapon02", "Sound/Shotgun"},
        {"Weapon03", "Sound/Shot"},  {"Weapon04", "Sound/Shot"},  {"Weapon05", "Sound/Shot"},
        {"Weapon06", "Sound/Flame"}, {"Weapon07", "Sound/Shot"},  {"Weapon08", "Sound/Shot"},
        {"Weapon09", "Sound/Shot"},  {"Weapon10", "Sound/Shot"},  {"Weapon11", "Sound/Shot"},
        {"Weapon12", "Sound/Shot"},  {"Weapon13", "Sound/Throw"}, {"Weapon14", "Sound/Throw"},
        {"Weapon15", "Sound/Throw"}, {"Weapon16", "Sound/Throw"},
    };
    for (const auto& [name, sound] : weapons) {
        PlayerWeapons::_FireEnable = true;
        PlayerWeapons::ChangeWeap(name);
        // No frame passes between the change and this read, so the name check also demands that
        // the switch takes effect at once.
        Weapon* w = PlayerWeapons::_PlayerWeapon.get();
        ASSERT_TRUE(w && w->gameObject()->name == name) << name;
        // Gives at least three rounds for the calls sent below, without cutting down a fuller
        // magazine.
        w->_clips = std::max(w->_clips, 3);
        // The calls are read from the weapon's own controller data, so the test follows the
        // animations when their events change.
        std::ifstream file(std::filesystem::path(CV_DEFAULT_ASSETS) /
                           (w->_PlayerAnimator.path + ".json"));
        const cv::Json controller = cv::Json::parse(file);
        std::vector<std::string> calls;
        for (const cv::Json& layer : controller["layers"])
            for (const cv::Json& state : layer["states"])
                for (const cv::Json& e : state.value("events", cv::Json::array()))
                    if (!bookkeeping.count(e["call"])) calls.push_back(e["call"]);
        // If every event were filtered out, nothing would be sent below and the missing sound
        // would hide the real cause.
        ASSERT_FALSE(calls.empty()) << name;
        cv::GameObject* body = PlayerController::_Ani->gameObject();
        // The calls go straight to the animator's object without playing the animation. A
        // controller may list several shots, so the check asks for at least one sound.
        const Heard heard = New([&] {
            for (const std::string& c : calls) body->SendMessage(c);
        });
        EXPECT_GE(heard.count(sound), 1u) << name;
    }
}

TEST_F(Sounds, HitsKillsImpactsAndTurretsAreHeard) {
    Open(2);
    Press("UI_Start");
    Frames(10);
    // A monster still standing (the earlier blows may have felled the one before).
    auto live = [] {
        for (const cv::Ref<cv::GameObject>& g : MonsterSource::_Monsters)
            if (g && g->GetComponent<Monster>()->_MonsterLife > 0)
                return g->GetComponent<Monster>();
        // The cast gives both returns the type Monster*, which the lambda's deduced return type
        // requires.
        return static_cast<Monster*>(nullptr);
    };
    PlayerWeapons* arms = cv::GameObject::Find("Player")->GetComponentInChildren<PlayerWeapons>();
    // Casts a ray straight down, up to 20 units, against the given layers, and hands what it meets
    // to Hittest, so neither aim nor ammunition plays a part.
    auto shootDown = [&](cv::Vec3 above, int layers) {
        cv::RaycastHit hit;
        ASSERT_TRUE(
            cv::Physics::Raycast(above, {0, -1, 0}, hit, 20, layers, cv::QueryTriggers::Collide));
        arms->Hittest(hit);
    };
    const Heard hit = New([&] {
        ASSERT_NE(live(), nullptr);
        shootDown(live()->transform()->position() + cv::Vec3{0, 10, 0}, 1 << 9);
    });
    // A ray from above may meet the head or another part first, so either sound will do, but
    // together they must come to one.
    EXPECT_EQ(hit.count("Sound/HitFlesh") + hit.count("Sound/HeadHit"), 1u);
    const Heard ground = New([&] {
        shootDown(PlayerController::_PlayerPos + cv::Vec3{2, 5, 0}, 1 << 10);
    });
    EXPECT_EQ(ground.count("Sound/HitStone"), 1u);
    // Read just before the blow, because the earlier shot may already have killed a monster.
    const int kills = MonsterSource::_KillMonsters;
    const Heard kill = New([&] {
        ASSERT_NE(live(), nullptr);
        live()->Hurt(1e6f, {}, {});
    });
    EXPECT_EQ(MonsterSource::_KillMonsters, kills + 1);
    EXPECT_EQ(kill.count("Sound/Coin"), 1u) << "the reward";

    // The gun is created from its template and told to fire, so the test needs no purchase,
    // placement or target in range.
    cv::GameObject* gun = cv::Instantiate(cv::Resources::LoadTemplate("Prefabs/Puts/AutoGun"));
    Frames(1);
    auto* turret = gun->GetComponentInChildren<MonsterAutoGun>(true);
    ASSERT_NE(turret, nullptr);
    EXPECT_EQ(New([&] { turret->instanceBullet(); }).count("Sound/TurretShot"), 1u);
}

// A reload is heard as it starts and as the rounds go in, each kind of weapon its own way.
TEST_F(Sounds, ReloadsAreHeardAtTheirStartAndEnd) {
    for (const char* owned : {"Weapon02", "Weapon09"}) cv::Prefs::SetInt(owned, 1);
    Open(2);
    Press("UI_Start");
    struct Case {
        const char* weapon;
        const char *start, *end;
    };
    for (const Case& c : {Case{"Weapon01", "Sound/ReloadOut", "Sound/ReloadIn"},
                          Case{"Weapon02", "Sound/ShellIn", "Sound/PumpRack"},
                          Case{"Weapon09", "Sound/HeavyOpen", "Sound/HeavyLock"}}) {
        PlayerWeapons::_FireEnable = true;
        PlayerWeapons::ChangeWeap(c.weapon);
        Weapon* w = PlayerWeapons::_PlayerWeapon.get();
        ASSERT_TRUE(w && w->gameObject()->name == c.weapon);
        // An empty magazine with ten rounds in reserve gives the reload something to do.
        w->_clips = 0;
        w->_Ammo = 10;
        // At 50 frames a second, 150 frames are 3 s, long enough to take in both the start and the
        // end of the reload.
        const Heard heard = New([] { PlayerController::_Ani->SetBool("Reload", true); }, 150);
        EXPECT_EQ(heard.count(c.start), 1u) << c.weapon;
        EXPECT_EQ(heard.count(c.end), 1u) << c.weapon;
        EXPECT_GT(w->_clips, 0) << c.weapon << ": the reload itself is unchanged";
    }
}

// Blow after blow in quick succession is one grunt per gap, not one per blow.
TEST_F(Sounds, HurtGruntsAreSpacedAndTheNetZapsAndBreaks) {
    Open(2);
    Press("UI_Start");
    Seconds(1.5f);
    size_t grunts = 0, last = Sounding().count("Sound/PlayerHurt");
    for (int i = 0; i < 50; ++i) {  // a second of blows, one every frame
        // Life is lowered directly, 50 times 0.2 or 10 in all, so the grunt has to come from the
        // drop itself and not from a particular attack.
        PlayerController::_PlayerStaticLife -= 0.2f;
        Frames(1);
        const size_t now = Sounding().count("Sound/PlayerHurt");
        // Counts rises as New does. New runs its action just once, while here a blow has to fall
        // in every frame.
        if (now > last) grunts += now - last;
        last = now;
    }
    // With frames of 0.02 s a gap of 0.4 s is 20 frames, so the grunts fall at i = 0, 20 and 40,
    // and the next would come after the loop.
    EXPECT_EQ(grunts, 3u) << "at 0, 0.4 and 0.8 s";

    cv::GameObject* net = cv::Instantiate(cv::Resources::LoadTemplate("Prefabs/Puts/ElectNet"));
    Frames(1);
    auto* zapper = net->GetComponentInChildren<ElectNet>(true);
    ASSERT_NE(zapper, nullptr);
    cv::Collider* body = nullptr;
    // Stops at the first monster that has a collider tagged Body. If it has several, the last one
    // is kept.
    for (const cv::Ref<cv::GameObject>& g : MonsterSource::_Monsters)
        if (g && !body)
            for (cv::Collider* c : g->GetComponentsInChildren<cv::Collider>())
                if (c->CompareTag("Body")) body = c;
    ASSERT_NE(body, nullptr);
    // The trigger is called by hand, so the monster need not walk into the net.
    EXPECT_EQ(New([&] { zapper->OnTriggerEnter(body); }).count("Sound/Zap"), 1u);
    EXPECT_EQ(New([&] { net->GetComponent<PutObject>()->Hurt(1e6f); }).count("Sound/Break"), 1u);
}

TEST_F(Sounds, StageCuesAndTheCountOfFoesLeft) {
    Open(2);
    auto* source = world.FindObjectOfType<MonsterSource>();
    auto* foes = At("UI_FoesLeft")->GetComponent<cv::Text>();
    auto* banner = At("UI_WaveBanner")->GetComponent<cv::Text>();
    auto* start = At("UI_Start/Label")->GetComponent<cv::Text>();
    EXPECT_EQ(start->text, "START STAGE 1");
    EXPECT_FALSE(foes->IsDrawn()) << "no stage runs";

    EXPECT_EQ(New([] { Press("UI_Start"); }).count("Sound/StageStart"), 1u);
    Frames(1);
    // Monsters held back count as foes left too, so the label must show the sum of both lists.
    const size_t live = MonsterSource::_Monsters.size() + MonsterSource::_HidMonsters.size();
    ASSERT_GT(live, 0u);
    EXPECT_TRUE(foes->IsDrawn());
    EXPECT_EQ(foes->text, std::to_string(live) + (live == 1 ? " FOE LEFT" : " FOES LEFT"));

    // Clear the field wave after wave: each new wave is heard, then the stage's end.
    Heard cues;
    // The limit of 20 rounds turns a stage that never ends into a failure instead of a hang. In
    // each round the frames New steps after the kill let the next wave or the stage's end arrive.
    for (int i = 0; i < 20 && MonsterSource::_GameStart; ++i)
        cues.merge(New([&] { source->KillAllMonsters(); }));
    ASSERT_FALSE(MonsterSource::_GameStart) << "the stage break came";
    // The first wave came with the button press, before the cues were collected, so a stage of
    // three waves gives two wave cues here.
    EXPECT_EQ(cues.count("Sound/WaveStart"), source->SceneSubSet.size() - 1);
    EXPECT_EQ(cues.count("Sound/StageClear"), 1u);
    EXPECT_EQ(banner->text, "STAGE 1 CLEAR");
    EXPECT_FALSE(foes->IsDrawn());
    EXPECT_EQ(start->text, "START STAGE 2");

    EXPECT_EQ(New([] { MonsterSource::MonsterPassed(1); }).count("Sound/LifeLost"), 1u);

    // A death and a continue also stop the stage, but clear nothing.
    Press("UI_Start");
    Frames(2);
    // Life is set to zero directly, and the two frames let the death take effect before Continue
    // is called.
    PlayerController::_PlayerStaticLife = 0;
    Frames(2);
    const Heard continued =
        New([] { cv::GameObject::Find("Canvas")->GetComponent<UI_Canvas>()->Continue(); });
    EXPECT_EQ(continued.count("Sound/StageClear"), 0u);
    EXPECT_FALSE(MonsterSource::_GameStart);
    EXPECT_EQ(start->text, "START STAGE 2") << "the interrupted stage again";
}

TEST_F(Sounds, EachKindOfSceneHasItsOwnLoop) {
    struct Case {
        int scene, difficulty;
        const char* loop;
    };
    for (const Case& c : {Case{1, 1, "Sound/MenuMusic"}, Case{2, 1, "Sound/LevelMusic"},
                          Case{2, 3, "Sound/EndlessMusic"}}) {
        Open(c.scene, c.difficulty);
        Frames(10);
        const cv::AudioSource* music = nullptr;
        // Music is told from effects by its output group, since the clip name is what the test is
        // there to check.
        for (const cv::AudioSource* s : cv::AudioSource::Active())
            if (s->outputGroup == "Music") music = s;
        ASSERT_NE(music, nullptr) << c.loop;
        // Comparing the whole list also rules out a second clip on the same source, such as the
        // loop of the scene before.
        EXPECT_EQ(music->Sounding(), std::vector<std::string>{c.loop});
        EXPECT_TRUE(music->loop);
    }
}

// A sound that starts or stops off silence clicks; effects stay short.
TEST(SoundClips, StartAndEndSilentAndEffectsAreShort) {
    // This test has no fixture, so it sets the asset root itself.
    cv::Resources::SetRoot(CV_DEFAULT_ASSETS);
    int clips = 0;
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(CV_DEFAULT_ASSETS) / "Sound")) {
        const std::string name = e.path().stem().string();
        auto clip = cv::Resources::Load<cv::AudioClip>("Sound/" + name);
        // This has to stop the test, because front() and back() on an empty clip would be
        // undefined.
        ASSERT_GT(clip->samples(), 0) << name;
        EXPECT_LT(std::abs(clip->data().front()), 0.01f) << name;
        EXPECT_LT(std::abs(clip->data().back()), 0.01f) << name;
        const bool music = name.find("Music") != std::string::npos;
        if (!music) {
            // The limit matches the wait in New: a longer effect could still be sounding when the
            // next snapshot is taken. Clips with Music in their name are loops and exempt.
            EXPECT_LE(clip->length(), 1.5) << name;
        }
        ++clips;
    }
    // Without a minimum, an almost empty folder would pass, as the loop would have little to
    // check.
    EXPECT_GE(clips, 25);
}

}  // namespace
}  // namespace game
