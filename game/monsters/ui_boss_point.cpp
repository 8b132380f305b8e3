#include "game/monsters/ui_boss_point.h"

namespace game {

CV_REGISTER(UI_BossPoint, r) {}

void UI_BossPoint::Start() {}

void UI_BossPoint::Update() {}  // hidden beyond 60 units; placed by the radar mapping

}  // namespace game
