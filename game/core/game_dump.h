#pragma once
// The "game" section of `--dump-state`: the running level's shared state, the player's life
// and armour, the current weapon, and the outcome: the finish, dead and failed screens (null
// without a HUD), the time scale, the zoom and the sight view. Added by RegisterGameTypes(), so
// every run has it.

#include "engine/core/reflection.h"

namespace game {

cv::Json GameStateJson();

}  // namespace game
