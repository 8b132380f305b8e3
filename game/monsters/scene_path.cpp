#include "game/monsters/scene_path.h"

namespace game {

CV_REGISTER(ScenePath, r) {
    r.Field("_NavTragect", &ScenePath::_NavTragect);
}

void ScenePath::Awake() {}  // load time, agent, destination

void ScenePath::OnTriggerEnter(cv::Collider*) {}  // way points, end point, blocked older guide

void ScenePath::setPsth(cv::Transform*, int) {}

}  // namespace game
