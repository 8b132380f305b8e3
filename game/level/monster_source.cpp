#include "game/level/monster_source.h"

#include "engine/core/game_object.h"

namespace game {

CV_REGISTER(MonsterSource, r) {
    r.Field("_SceneLife", &MonsterSource::_SceneLife);
    r.Field("_StartMoney", &MonsterSource::_StartMoney);
    r.Field("SceneSet", &MonsterSource::SceneSet);
    r.Field("_MonsterPos", &MonsterSource::_MonsterPos);
    r.Field("EndPos", &MonsterSource::EndPos);
    r.Op("StartGame", &MonsterSource::StartGame);
    r.Op("KillAllMonsters", &MonsterSource::KillAllMonsters);
}

void MonsterSource::Start() {}  // level start: difficulty, lives, money, first stage

void MonsterSource::Update() {}  // path guides, waves, stage breaks, level end, blood decals

void MonsterSource::StartGame() {}

void MonsterSource::KillAllMonsters() {}

void MonsterSource::InstanceMonster(int, int) {}

void MonsterSource::InstanceSceneArrow() {}

void MonsterSource::MonsterPassed(int) {}  // lives label, red at 1 or fewer

cv::Routine MonsterSource::SetStars(cv::Ref<cv::GameObject>, float) {
    co_return;
}

std::vector<std::string> MonsterSource::EndlessSchedule() {
    return {
        "5/10/15/20/30/50/100",
        "5,5/10,5/20,5/30,5/40,10/40,8,2",
        "50/40,10/40,9,1/40,8,2",
        "40,10/30,10,2,8/50,20,5,10",
        "40,7,3/30,10,3,7/20,10,5,10,5/20,10,3,5,0,12",
        "0,0,0,0,10",
        "0,0,0,0,10/50/40,5,5/30,10,0,10/20,10,0,0,0,10,10",
        "50,10,5,5,10,10,10/20,10,5,0,0,0,0,5,1",
        "50,10,5,0,0,0,20/50,10,5,0,0,0,15,20/22,10,5,0,0,0,0,10,3",
        "0,0,0,0,20",
        "10,10,5,0,10,0,15/10,10,5,0,0,0,0,15/10,10,10,0,0,0,0,10,3",
        "0,30,5,0,10,5/30,10,0,0,0,0,0,9,0,1",
        "0,30,5,0,0,10,0,0,2,2",
        "30,0,0,0,20",
        "0,30,15,0,0,5,0,0,0,0,1",
        "0,30,15,0,0,5,0,0,0,0,3",
        "0,30,15,0,0,5,0,0,0,2,3",
        "10,20,0,0,20/0,20,0,0,20,10",
        "40,20,10,0,0,0,10,10,4,2",
        "40,20,10,0,0,0,10,10,4,2,2",
        "30,30,10,0,0,0,10,10,4,2,4",
        "0,0,0,0,30,30,10,10/30,0,0,0,30,30,10,10,10",
        "40,0,10,0,0,0,10,30,5,5",
        "20,10,10,0,0,0,10,30,10,10,4",
        "10,10,20,0,0,0,10,20,12,12,6",
        "0,0,0,0,30,0,30,30",
        "0,0,30,0,0,30,10,30/0,0,0,0,10,10,30,30,10,10",
        "10,10,10,10,10,10,10,10,10,10",
        "100",
        "0,100",
        "0,0,100",
        "0,0,0,100",
        "0,0,0,0,100",
        "0,0,0,0,0,100",
        "0,0,0,0,0,0,100",
        "0,0,0,0,0,0,0,100",
        "0,0,0,0,0,0,0,0,100",
        "0,0,0,0,0,0,0,0,0,100",
        "0,0,0,0,0,0,0,0,0,0,100",
    };
}

}  // namespace game
