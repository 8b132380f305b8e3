#include "game/defences/scene_act.h"

namespace game {

CV_REGISTER(SceneAct, r) {
    r.Field("_SetLife", &SceneAct::_SetLife);
    r.Field("_Price", &SceneAct::_Price);
    r.Op("Hurt", &SceneAct::Hurt);
}

void SceneAct::Start() {}  // life, looks

void SceneAct::Hurt(float) {}  // looks at 0.6 and 0.3 of full life, death below 0.1

void SceneAct::Death() {}

cv::Routine SceneAct::HideHitEffect() {
    co_return;
}

}  // namespace game
