#include "game/player/ui_reload.h"

namespace game {

CV_REGISTER(UI_Reload, r) {}

void UI_Reload::Start() {}  // "Weapon00Clips" + "|∞" on the label

void UI_Reload::OnPointerDown() {}  // state "UI_Reload", body "Reload"

}  // namespace game
