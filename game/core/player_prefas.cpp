/*
 * Registers two operations, callable by name, that overwrite or empty the preference store.
 */
#include "game/core/player_prefas.h"

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/core/saved_keys.h"

namespace game {

CV_REGISTER(PlayerPrefas, r) {
    r.Op("SetPrefas", &PlayerPrefas::SetPrefas);
    r.Op("ClearPlayerPrefas", &PlayerPrefas::ClearPlayerPrefas);
}

void PlayerPrefas::SetPrefas() {
    cv::Prefs::SetInt(keys::GlobleStars, 1000);
    cv::Prefs::SetInt(keys::GlobleMoney, 9999999);
    // Difficulty 4 does not exist, so no "Level4Scene" keys are written.
    for (int n = 0; n <= 20; ++n) {
        // Gives keys such as "Level2Scene07", in the form SceneKey builds. GetSceneState takes a
        // value of 0 or more as passed, so both 2 and 3 qualify.
        const std::string nn = TwoDigits(n);
        cv::Prefs::SetInt("Level2Scene" + nn, 2);
        cv::Prefs::SetInt("Level3Scene" + nn, 3);
        cv::Debug::Log(nn);
    }
}

void PlayerPrefas::ClearPlayerPrefas() {
    cv::Prefs::DeleteAll();
}

}  // namespace game
