#pragma once
// The "game" section of `--dump-state`: the running level's shared state, the player's life
// and armour, and the current weapon. Registered when cv_game loads, so every run has it.

#include "engine/core/reflection.h"

namespace game {

cv::Json GameStateJson();

}  // namespace game
