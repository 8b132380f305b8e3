/*
 * Runs the on-screen movement stick. Start finds the knob and a marker whose distance from the
 * centre is the stick's radius. Update claims or releases a finger, places the knob, and then
 * derives PlayerController's shared movement from where the knob is, so the player slows down
 * gradually while a released knob glides home.
 */
#include "game/player/ui_player_move.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "game/player/player_controller.h"

namespace game {

CV_REGISTER(UI_PlayerMove, r) {}

// An object without a parent has the world's root objects as its siblings, so those are searched
// instead.
cv::GameObject* FindSibling(const cv::Component& self, const char* name) {
    if (cv::Transform* parent = self.transform()->parent()) {
        cv::Transform* t = parent->Find(name);
        return t ? t->gameObject() : nullptr;
    }
    for (cv::GameObject* root : cv::World::current().Roots())
        if (root->name == name) return root;
    return nullptr;
}

void UI_PlayerMove::Start() {
    cv::GameObject* knob = FindSibling(*this, "UI_rocker");
    _UI_rocker = knob ? knob->GetComponent<cv::Image>() : nullptr;
    _UI_rockerDistance = FindSibling(*this, "UI_rockerDistance");
    if (_UI_rockerDistance)
        _distance = cv::Vec3::Distance(transform()->position(),
                                       _UI_rockerDistance->transform()->position());
}

void UI_PlayerMove::EaseBack(float dt) {
    if (!_UI_rocker) return;
    cv::Transform* knob = _UI_rocker->transform();
    // Covers a share of the remaining distance each frame, so the knob slows as it nears the
    // centre.
    knob->SetLocalPosition(cv::Vec3::Lerp(knob->localPosition(), cv::Vec3::Zero(), dt * 5));
}

void UI_PlayerMove::Update() {
    const float dt = cv::Time::deltaTime();
    const auto& touches = cv::Input::touches();
    const cv::Vec3 centre = transform()->position();
    auto distanceOf = [&](const cv::Touch& t) {
        return cv::Vec3::Distance({t.position.x, t.position.y, 0}, centre);
    };

    // With no finger on the display the knob glides home twice as fast.
    if (touches.empty()) EaseBack(dt);

    // Only a touch that begins within 1.5 radii takes the stick (the last one listed wins);
    // only the end of that finger's touch releases it, a cancelled touch does not.
    for (const cv::Touch& t : touches) {
        if (t.phase == cv::TouchPhase::Began && distanceOf(t) < _distance * 1.5f)
            _M_Fingerid = t.fingerId;
        if (t.phase == cv::TouchPhase::Ended && t.fingerId == _M_Fingerid) _M_Fingerid = -1;
    }

    if (_M_Fingerid != -1 && _UI_rocker) {
        cv::Transform* knob = _UI_rocker->transform();
        for (const cv::Touch& t : touches) {
            if (t.fingerId != _M_Fingerid) continue;
            const float d = distanceOf(t);
            // A touch exactly on the centre has no direction and would divide by zero below.
            if (d <= 0) continue;
            const cv::Vec3 at{t.position.x, t.position.y, 0};
            // Beyond the radius the knob stays on the rim: with radius 100, a touch 200 away is
            // scaled by 0.5 to 100.
            cv::Vec3 p = d < _distance ? at : centre + (at - centre) * (_distance / d);
            p.z = 0;
            knob->SetPosition(p);
        }
    }

    if (_M_Fingerid == -1) EaseBack(dt);

    const cv::Vec3 local = _UI_rocker ? _UI_rocker->transform()->localPosition() : cv::Vec3{};
    // A knob at the rim gives 1.5 and one halfway out 0.75; a zero radius gives 0 instead of a
    // division by zero.
    PlayerController::_AniSpeed = _distance > 0 ? local.Length() / _distance * 1.5f : 0.0f;
    // Up on the screen becomes z, forwards on the ground.
    PlayerController::_PlayerMove = {local.x * 0.7f, 0, local.y * 0.7f};
}

}  // namespace game
