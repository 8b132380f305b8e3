#pragma once
// A level built in code on the fixture data root (tests/fixtures/level): a level controller,
// two spawn groups (the second closed), two start points, the HUD labels and a finish screen.
// Monster kinds 0 (two variants) and 1 are plain templates whose Monster starts disabled.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/defences/ui_box.h"
#include "game/hud/ui_canvas.h"
#include "game/level/monster_source.h"
#include "game/monsters/monster.h"
#include "game/player/player_controller.h"
#include "game/weapons/player_weapons.h"

namespace cvtest {

inline constexpr float kLevelDt = 0.02f;

// Shared fields outlive worlds: every test starts from the values a fresh run would have,
// with a living player.
inline void ResetLevelState() {
    using game::MonsterSource;
    MonsterSource::_Money = MonsterSource::_GlobalMoney = MonsterSource::_ADSMoney = 0;
    MonsterSource::_GameStart = false;
    MonsterSource::_Monsters.clear();
    MonsterSource::_HidMonsters.clear();
    MonsterSource::_Bloods.clear();
    MonsterSource::_SceneArrows.clear();
    MonsterSource::PassStarts = MonsterSource::_KillMonsters = 0;
    MonsterSource::_SceneStaticLife = MonsterSource::_RestarStaticLife = 0;
    MonsterSource::MonsterNum = MonsterSource::_SubsetNum = 0;
    MonsterSource::_RPO.clear();
    game::UI_Canvas::_StaticStartPos.clear();
    game::UI_Canvas::StartRect.clear();
    game::UI_Canvas::_FinishUI = nullptr;
    game::UI_Box::_Palisade1Transforms.clear();
    game::PlayerController::_Playerlife = 10;
    game::PlayerController::_PlayerStaticLife = 10;
    game::PlayerController::_Armor = 0;
    game::PlayerController::_UI_Health = nullptr;
    game::PlayerController::_UI_Armor = nullptr;
    game::PlayerWeapons::_PlayerWeapons.clear();
    game::PlayerWeapons::_PlayerWeapon = nullptr;
    game::PlayerWeapons::_UI_Clips = nullptr;
}

// Back to the values the app starts with, for whatever runs next in this process.
inline void RestoreLevelState() {
    ResetLevelState();
    game::PlayerController::_Playerlife = 0;
    game::PlayerController::_PlayerStaticLife = 0;
    game::PlayerController::_Ani.reset();
    game::Monster::_UI_Canvas.reset();
}

struct LevelTest : ::testing::Test {
    cv::World world;
    cv::GameObject* canvas = nullptr;
    game::UI_Canvas* hud = nullptr;
    game::MonsterSource* source = nullptr;
    cv::GameObject* group0 = nullptr;
    cv::GameObject* group1 = nullptr;
    cv::GameObject* startButton = nullptr;

    void SetUp() override {
        cv::Resources::SetRoot(CV_TEST_FIXTURES "/level");
        cv::Prefs::DeleteAll();
        cv::Prefs::SetInt("Level", 1);
        cv::Random::InitState(7);
        ResetLevelState();
    }
    void TearDown() override {
        RestoreLevelState();
        cv::Prefs::DeleteAll();
        cv::Resources::SetRoot(CV_DEFAULT_ASSETS);
    }

    cv::GameObject* Object(const std::string& name, cv::Vec3 at = {},
                           cv::GameObject* parent = nullptr) {
        cv::GameObject* go = world.CreateObject(name, parent ? parent->transform() : nullptr);
        go->transform()->SetPosition(at);
        return go;
    }
    cv::Text* Label(const std::string& name) {
        return Object(name, {}, canvas)->AddComponent<cv::Text>();
    }
    std::string Shown(const char* name) {
        cv::GameObject* go = cv::GameObject::Find(name);
        return go ? go->GetComponent<cv::Text>()->text : "<none>";
    }

    // The level; nothing has started until the first frame.
    void Build(std::vector<std::string> schedule, int sceneLife = 10, int startMoney = 2000) {
        canvas = Object("Canvas");
        hud = canvas->AddComponent<game::UI_Canvas>();
        for (const char* l : {"UI_PassedMonster", "UI_Moneys", "UI_MonserStage", "UI_Clips"})
            Label(l);
        startButton = Object("UI_Start", {}, canvas);
        Object("UI_Finish", {}, canvas)->SetActive(false);

        group0 = Object("MonsterPos0", {-20, 0, 34});
        Object("P1", {-23, 0, 33}, group0);
        Object("P2", {-17, 0, 35}, group0);
        group1 = Object("MonsterPos1", {20, 0, 34});
        Object("P1", {23, 0, 33}, group1);
        group1->SetActive(false);
        hud->StartPos = {Object("StartPos0", {-20, 0, 24}), Object("StartPos1", {20, 0, 24})};

        source = Object("MonsterSource")->AddComponent<game::MonsterSource>();
        source->SceneSet = game::Schedule(std::move(schedule));
        source->_SceneLife = sceneLife;
        source->_StartMoney = startMoney;
        source->_MonsterPos = {group0->transform(), group1->transform()};
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(kLevelDt);
    }
    // What a kill or the end point does to the live list.
    void ClearField() {
        for (auto& m : game::MonsterSource::_Monsters) cv::Destroy(m);
        game::MonsterSource::_Monsters.clear();
    }
    static std::vector<std::string> LiveNames() {
        std::vector<std::string> out;
        for (auto& m : game::MonsterSource::_Monsters) out.push_back(m ? m->name : "<gone>");
        return out;
    }
};

}  // namespace cvtest
