#include "game/level/kill_all_monters.h"

#include "engine/core/game_object.h"
#include "game/level/monster_source.h"
#include "game/monsters/monster.h"

namespace game {

CV_REGISTER(KillAllMonters, r) {
    r.Op("KillAllMonsters", &KillAllMonters::KillAllMonsters);
}

void KillAllMonters::KillAllMonsters() {
    KillLiveMonsters();
}

void KillLiveMonsters() {
    // Each dies through its own death handling on its next frame, paying its reward once;
    // held-back monsters are not live and stay untouched.
    for (const cv::Ref<cv::GameObject>& ref : MonsterSource::_Monsters)
        if (cv::GameObject* go = ref.get())
            if (auto* monster = go->GetComponent<Monster>()) monster->_MonsterLife = 0;
}

}  // namespace game
