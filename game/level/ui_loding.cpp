#include "game/level/ui_loding.h"

namespace game {

CV_REGISTER(UI_Loding, r) {
    r.Op("ShowProgressBar", &UI_Loding::ShowProgressBar);
}

void UI_Loding::Start() {}  // keep the screen awake, ShowProgressBar

void UI_Loding::Update() {}  // follow the load, allow activation at 100

void UI_Loding::ShowProgressBar() {}

}  // namespace game
