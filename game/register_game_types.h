#pragma once
// Makes the game's component classes known by name (after the engine's) and adds
// the "game" section of `--dump-state`. Every program that loads the game's data
// calls it once at start; calling it again does nothing.

namespace game {

void RegisterGameTypes();

}  // namespace game
