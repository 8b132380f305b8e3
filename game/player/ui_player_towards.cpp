#include "game/player/ui_player_towards.h"

namespace game {

CV_REGISTER(UI_PlayerTowards, r) {
    r.Op("_Throw", &UI_PlayerTowards::_Throw);
}

void UI_PlayerTowards::Start() {}  // siblings, "ThrowPos", radius

void UI_PlayerTowards::Update() {}  // finger, aim line, trigger at the rim, throw arc, facing

void UI_PlayerTowards::_Throw() {}

}  // namespace game
