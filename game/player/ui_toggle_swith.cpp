#include "game/player/ui_toggle_swith.h"

#include "engine/core/game_object.h"

namespace game {

CV_REGISTER(UI_ToggleSwith, r) {
    r.Field("_SwithObjects", &UI_ToggleSwith::_SwithObjects);
    r.Op("SwihtActive", &UI_ToggleSwith::SwihtActive);
}

void UI_ToggleSwith::SwihtActive() {}  // flip each object's own active flag

}  // namespace game
