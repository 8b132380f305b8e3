#pragma once
// The ad part of `--dump-state`: the platform (what shows, what loads), every ad alive, and
// each ad component of the scene with its ad's loaded and showing state and the reward it
// waits for.

#include "engine/core/reflection.h"

namespace game {

cv::Json AdsStateJson();

}  // namespace game
