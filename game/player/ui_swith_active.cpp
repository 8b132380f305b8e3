/*
 * Flips the active flag of each listed object separately, so a list with one shown and one hidden
 * object swaps them.
 */
#include "game/player/ui_swith_active.h"

#include "engine/core/game_object.h"

namespace game {

CV_REGISTER(UI_SwithActive, r) {
    r.Field("_UI_Auto_Sight_SwithObjects", &UI_SwithActive::_UI_Auto_Sight_SwithObjects);
    r.Op("Auto_Sight", &UI_SwithActive::Auto_Sight);
}

void UI_SwithActive::Auto_Sight() {
    for (const auto& r : _UI_Auto_Sight_SwithObjects)
        if (cv::GameObject* go = r.get()) go->SetActive(!go->activeSelf());
}

}  // namespace game
