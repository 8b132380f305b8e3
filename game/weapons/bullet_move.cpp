/*
 * Start schedules the object's removal once, _Life seconds ahead, and Update shifts it by speed
 * times frame time: 50 units per second over 0.02 s gives 1 unit.
 */
#include "game/weapons/bullet_move.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace game {

CV_REGISTER(BulletMove, r) {
    r.Field("_Speed", &BulletMove::_Speed);
    r.Field("_Life", &BulletMove::_Life);
}

void BulletMove::Start() {
    if (_Life > 0) cv::Destroy(gameObject(), _Life);
}

void BulletMove::Update() {
    if (_Speed != 0)
        transform()->Translate(transform()->forward() * (_Speed * cv::Time::deltaTime()), false);
}

}  // namespace game
