#include "game/render/moblie_shadow.h"

namespace game {

CV_REGISTER(MoblieShadow, r) {
    r.Field("shadowShader", &MoblieShadow::shadowShader);
    r.Field("f_UpdateInterval", &MoblieShadow::f_UpdateInterval);
}

void MoblieShadow::Start() {}  // cameras, shadow map, replacement shader

void MoblieShadow::Update() {}  // global matrix and texture, frame rate, degrade check

cv::Routine MoblieShadow::Check(float) {
    co_return;
}

}  // namespace game
