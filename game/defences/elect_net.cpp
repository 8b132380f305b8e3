#include "game/defences/elect_net.h"

#include "engine/core/game_object.h"

namespace game {

CV_REGISTER(ElectNet, r) {
    r.Field("_ElectPower", &ElectNet::_ElectPower);
}

void ElectNet::Start() {}  // charge and power from the store, material, sparks

void ElectNet::Update() {}  // creep back, full between stages, charge colour

void ElectNet::OnTriggerEnter(cv::Collider*) {}  // zap

cv::Routine ElectNet::Recharge() {
    co_return;
}

}  // namespace game
