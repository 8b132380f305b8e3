#include "game/hud/ui_radar.h"

namespace game {

CV_REGISTER(UI_Radar, r) {}

}  // namespace game
