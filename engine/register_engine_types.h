#pragma once
// Makes the engine's component classes known by name and its data folders known
// to cv-validate. Every program calls it once before loading data (calling it
// again does nothing); the game has its own list in game/register_game_types.h.

namespace cv {

void RegisterEngineTypes();

}  // namespace cv
