#include "game/core/game_dump.h"

#include "engine/core/game_object.h"
#include "engine/platform/state_dump.h"
#include "game/level/monster_source.h"
#include "game/player/player_controller.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon.h"

namespace game {

namespace {

int Alive(const std::vector<cv::Ref<cv::GameObject>>& list) {
    int n = 0;
    for (const auto& r : list) n += r ? 1 : 0;
    return n;
}

[[maybe_unused]] const bool kRegistered = [] {
    cv::StateDump::Add("game", GameStateJson);
    return true;
}();

}  // namespace

cv::Json GameStateJson() {
    using M = MonsterSource;
    using P = PlayerController;
    cv::Json j = {
        {"_Money", M::_Money},
        {"_GlobalMoney", M::_GlobalMoney},
        {"_GameStart", M::_GameStart},
        {"MonsterNum", M::MonsterNum},
        {"_SubsetNum", M::_SubsetNum},
        {"_SceneStaticLife", M::_SceneStaticLife},
        {"PassStarts", M::PassStarts},
        {"_KillMonsters", M::_KillMonsters},
        {"_Monsters", Alive(M::_Monsters)},
        {"_HidMonsters", Alive(M::_HidMonsters)},
        {"_PlayerStaticLife", P::_PlayerStaticLife},
        {"_Playerlife", P::_Playerlife},
        {"_Armor", P::_Armor},
        {"_PlayerWeapon", nullptr},
        {"_clips", nullptr},
        {"_Ammo", nullptr},
    };
    if (const Weapon* w = PlayerWeapons::_PlayerWeapon.get()) {
        j["_PlayerWeapon"] = w->gameObject()->name;
        j["_clips"] = w->_clips;
        j["_Ammo"] = w->_Ammo;
    }
    return j;
}

}  // namespace game
