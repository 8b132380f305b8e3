/*
 * Carries a placed object from full life to its wreck. Damage enters through Hurt, either called
 * by name or from OnTriggerEnter for monster blasts; Hurt lowers _InLife, may raise the radar
 * alarm, then picks a look or hands over to Death. Death takes the object out of UI_Box's list of
 * placed objects and leaves the wreck for Remove to destroy.
 */
#include "game/defences/put_object.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "game/core/saved_keys.h"
#include "game/defences/ui_box.h"
#include "game/hud/ui_sounds.h"
#include "game/monsters/monster.h"
#include "game/player/player_controller.h"
#include "game/player/ui_player_move.h"

namespace game {

CV_REGISTER(PutObject, r) {
    r.Field("_Price", &PutObject::_Price);
    r.Field("_PutUI", &PutObject::_PutUI);
    r.Field("_OnHurt", &PutObject::_OnHurt);
    r.Field("_BreakSound", &PutObject::_BreakSound);
    r.Op("Hurt", &PutObject::Hurt);
}

namespace {

constexpr float kAlarmRange = 60;  // units from the player
constexpr float kBlastReach = 5;   // a blast's damage is gone at this distance

cv::GameObject* Child(cv::Transform* t, const char* name) {
    cv::Transform* c = t->Find(name);
    return c ? c->gameObject() : nullptr;
}

void Show(const cv::Ref<cv::GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}

bool Shown(const cv::Ref<cv::GameObject>& g) {
    return g && g->activeSelf();
}

// The alarm marker is visible only while its animation plays the alarm.
void HideSpentAlarm() {
    cv::GameObject* alarm = cv::GameObject::Find("UI_Alarm");
    if (!alarm) return;
    auto* img = alarm->GetComponent<cv::Image>();
    auto* ani = alarm->GetComponent<cv::Animator>();
    if (img && img->enabled() && ani && !ani->IsInState("Alarm")) img->SetEnabled(false);
}

}  // namespace

void PutObject::Start() {
    _InLife = static_cast<float>(PutObjectLife());
    cv::Transform* t = transform();
    W = Child(t, "W");
    A = Child(t, "A");
    B = Child(t, "B");
    C = Child(t, "C");
    E = Child(t, "E");
    D = Child(t, "D");
    // "W" and "A" are left alone because UI_Box::stateswich sets them while the object is held;
    // switching them here could undo that.
    Show(B, false);
    Show(E, false);
    Show(D, false);
}

void PutObject::Update() {
    HideSpentAlarm();
}

void PutObject::Hurt(float _HurtPower) {
    if (_Dead || !_OnHurt) return;
    _InLife -= _HurtPower;

    cv::Vec3 pos = transform()->position();
    cv::Vec3 player = PlayerController::_PlayerPos;
    if (cv::Vec3::Distance(pos, player) < kAlarmRange) {
        cv::GameObject* alarm = cv::GameObject::Find("UI_Alarm");
        cv::GameObject* radar = cv::GameObject::Find("UI_Radar");
        auto* ani = alarm ? alarm->GetComponent<cv::Animator>() : nullptr;
        // While the alarm's flag is still set, further hits neither restart the marker nor move
        // it.
        if (ani && radar && !ani->GetBool("Bool")) {
            ani->SetTrigger("Bool");
            if (auto* img = alarm->GetComponent<cv::Image>()) img->SetEnabled(true);
            cv::Vec3 r = radar->transform()->position();
            // World x and z offsets become screen x and y: with _distance at 150, an object 20
            // units along x from the player is marked 30 to the right of the radar's position.
            const float k = UI_PlayerMove::_distance * 0.01f;
            alarm->transform()->SetPosition(
                {r.x + (pos.x - player.x) * k, r.y + (pos.z - player.z) * k, 0});
        }
    }

    if (_InLife < 0.1f) {
        Death();
        return;
    }
    // The limits are absolute, not shares of full life: with 20 life, hits of 4 leave 16, 12 and
    // then 8, where "B" appears. With 10 life the first real hit shows it.
    Show(A, _InLife >= 10);
    Show(B, _InLife < 10 && _InLife >= 5);
    Show(C, _InLife < 5);
    if (_InLife > 0 && E && !Shown(E)) {
        Show(E, true);
        StartCoroutine(HideHitEffect());
    }
}

void PutObject::OnTriggerEnter(cv::Collider* other) {
    if (!other || !other->CompareTag("Hit")) return;
    auto* m = other->transform()->root()->gameObject()->GetComponent<Monster>();
    if (!m) return;
    float d = cv::Vec3::Distance(transform()->position(), other->transform()->position());
    // Damage fades linearly: an AttackPower of 2 at distance 2.5 does 2 * 10 * 0.5 = 10. The cap
    // at 1 keeps a blast beyond 5 units from adding life.
    Hurt(m->AttackPower * 10 * (1 - std::min(1.0f, d / kBlastReach)));
}

void PutObject::Death() {
    // Set first, so hits during the two seconds of wreckage are ignored by Hurt.
    _Dead = true;
    UI_Sounds::PlayAt(_BreakSound, transform()->position());
    Show(A, false);
    Show(B, false);
    Show(C, false);
    Show(E, false);
    // The wreck must not block or be hit while it is still shown.
    for (cv::Collider* c : gameObject()->GetComponentsInChildren<cv::Collider>())
        c->SetEnabled(false);
    auto& list = UI_Box::_Palisade1Transforms;
    list.erase(std::remove(list.begin(), list.end(), cv::Ref<cv::Transform>(transform())),
               list.end());
    Show(D, true);
    StartCoroutine(Remove());
}

cv::Routine PutObject::HideHitEffect() {
    co_await cv::WaitSeconds{2};
    Show(E, false);
}

cv::Routine PutObject::Remove() {
    co_await cv::WaitSeconds{2};
    cv::World::current().DestroyImmediate(gameObject());
}

}  // namespace game
