/*
 * Exposes a panel's kind groups under the field name _SubButton.
 */
#include "game/weapons/ui_parmater.h"

#include "engine/core/game_object.h"

namespace game {

CV_REGISTER(UI_Parmater, r) {
    r.Field("_SubButton", &UI_Parmater::_SubButton);
}

}  // namespace game
