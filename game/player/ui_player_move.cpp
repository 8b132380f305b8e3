#include "game/player/ui_player_move.h"

namespace game {

CV_REGISTER(UI_PlayerMove, r) {}

void UI_PlayerMove::Start() {}  // siblings, radius

void UI_PlayerMove::Update() {}  // claim and release the finger, knob, _PlayerMove, _AniSpeed

}  // namespace game
