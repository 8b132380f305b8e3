#include "game/render/show_fps.h"

namespace game {

CV_REGISTER(ShowFPS, r) {
    r.Field("f_UpdateInterval", &ShowFPS::f_UpdateInterval);
}

void ShowFPS::Start() {}

void ShowFPS::Update() {}  // measure; the label "FPS:" with two decimals

}  // namespace game
