#include "game/weapons/elect.h"

namespace game {

CV_REGISTER(Elect, r) {
    r.Field("_Times", &Elect::_Times);
    r.Field("_Bullet", &Elect::_Bullet);
}

void Elect::Update() {}  // count down, keep the monster's _IsElect, then go

void Elect::OnTriggerEnter(cv::Collider*) {}  // spread to a touched monster body

}  // namespace game
