/*
 * Takes a level prop from its full life to broken. Start copies _SetLife into _InLife, and Hurt
 * subtracts damage, then shows one of three looks or calls Death, after which further damage is
 * ignored.
 */
#include "game/defences/scene_act.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/sprite.h"

namespace game {

CV_REGISTER(SceneAct, r) {
    r.Field("_SetLife", &SceneAct::_SetLife);
    r.Field("_Price", &SceneAct::_Price);
    r.Field("_PutUI", &SceneAct::_PutUI);
    r.Op("Hurt", &SceneAct::Hurt);
}

namespace {

cv::GameObject* Child(cv::Transform* t, const char* name) {
    cv::Transform* c = t->Find(name);
    return c ? c->gameObject() : nullptr;
}

void Show(const cv::Ref<cv::GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}

}  // namespace

void SceneAct::Start() {
    _InLife = _SetLife;
    A = Child(transform(), "A");
    B = Child(transform(), "B");
    C = Child(transform(), "C");
    E = Child(transform(), "E");
    Show(A, true);
    Show(B, false);
    Show(C, false);
    Show(E, false);
}

void SceneAct::Hurt(float _HurtPower) {
    if (_dead) return;  // a broken prop stays as it fell
    _InLife -= _HurtPower;
    if (_InLife < 0.1f) {
        Death();
        return;
    }
    // Below 0.6 and 0.3 of full life, compared in whole multiples so that 60 of 100 is not
    // "below 60" by a rounding of 0.6.
    const float L = _SetLife;
    // With a full life of 100, 59 left is damaged (295 < 300) and 29 left is heavy (290 < 300),
    // while exactly 60 is still intact. Heavy implies damaged, so one look shows at a time.
    const bool heavy = _InLife * 10 < L * 3, damaged = _InLife * 5 < L * 3;
    Show(A, !damaged);
    Show(B, damaged && !heavy);
    Show(C, heavy);
    if (_InLife > 0 && E && !E->activeSelf()) {
        Show(E, true);
        StartCoroutine(HideHitEffect());
    }
}

void SceneAct::Death() {
    _dead = true;
    Show(A, false);
    Show(B, false);
    Show(C, false);
    // The object itself stays in the scene, so its obstacle and box collider have to go for paths
    // and bodies to pass through.
    if (auto* obstacle = GetComponent<cv::NavMeshObstacle>()) obstacle->SetEnabled(false);
    if (auto* box = GetComponent<cv::BoxCollider>()) cv::Destroy(box);
}

cv::Routine SceneAct::HideHitEffect() {
    co_await cv::WaitSeconds{2};
    Show(E, false);
}

}  // namespace game
