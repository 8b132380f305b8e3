/*
 * Counts an electric effect down and passes the time left to the Monster at the root of its
 * hierarchy, then destroys the effect when the time has run out. Attach makes the effect a child
 * of the struck part, which is how Update finds that monster. An effect with _Bullet set puts a
 * further one on parts it touches, and LateUpdate draws the arc back to _From.
 */
#include "game/weapons/elect.h"

#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/line_renderer.h"
#include "game/monsters/monster.h"

namespace game {

CV_REGISTER(Elect, r) {
    r.Field("_Times", &Elect::_Times);
    r.Field("_Bullet", &Elect::_Bullet);
}

Elect* Elect::Attach(std::string_view templatePath, cv::GameObject* part, cv::Vec3 at) {
    if (!part) return nullptr;
    cv::GameObject* tpl = cv::Resources::LoadTemplate(templatePath);
    if (!tpl) return nullptr;
    cv::GameObject* fx = cv::Instantiate(tpl, at, cv::Quat::Identity());
    fx->transform()->SetParent(part->transform());
    return fx->GetComponent<Elect>();
}

Elect* Elect::AttachSub(cv::Collider* part) {
    if (!part) return nullptr;
    cv::Vec3 at = part->transform()->position() + cv::Vec3(0, part->bounds().center.y, 0);
    return Attach("Prefabs/GFX/ep_bullet_Weapon11sub", part->gameObject(), at);
}

void Elect::Update() {
    // The last pass through this branch takes _Times below zero and hands that negative value to
    // the monster as well; the next frame schedules the destruction, and _Destroied keeps that to
    // one time.
    if (_Times >= 0) {
        _Times -= cv::Time::fixedDeltaTime();
        if (auto* m = transform()->root()->gameObject()->GetComponent<Monster>())
            m->_IsElect = _Times;
    } else if (!_Destroied) {
        _Destroied = true;
        cv::Destroy(gameObject(), cv::Time::deltaTime());
    }
}

void Elect::OnTriggerEnter(cv::Collider* other) {
    if (!_Bullet || !other || !(other->CompareTag("Body") || other->CompareTag("SubMonster")))
        return;
    // A part that already carries an effect is left alone, so repeated touches do not stack
    // effects on it.
    if (other->gameObject()->GetComponentInChildren<Elect>(true)) return;
    if (auto* m = other->transform()->root()->gameObject()->GetComponent<Monster>())
        m->_IsElect = _Times;
    if (Elect* sub = AttachSub(other)) sub->_From = transform();
}

// The arc from the effect it spread from, a fresh zigzag each frame.
void Elect::LateUpdate() {
    auto* line = GetComponent<cv::LineRenderer>();
    if (!line) return;
    if (!_From || _Times < 0) {
        if (line->positionCount() > 0) line->SetPositionCount(0);
        return;
    }
    constexpr int kPoints = 7;
    const cv::Vec3 a = _From->position(), b = transform()->position();
    std::vector<cv::Vec3> pts;
    for (int i = 0; i < kPoints; ++i) {
        // t runs from 0 to 1, so point 3 of the 7 sits at 0.5. The two end points get no jitter,
        // which keeps the arc joined to both effects.
        const float t = static_cast<float>(i) / (kPoints - 1);
        const float j = (i == 0 || i == kPoints - 1) ? 0.0f : 0.25f;
        // One draw per statement: the order of a call's arguments differs between compilers.
        const float dz = cv::Random::Range(-j, j);
        const float dy = cv::Random::Range(-j, j);
        const float dx = cv::Random::Range(-j, j);
        pts.push_back(cv::Vec3::LerpUnclamped(a, b, t) + cv::Vec3(dx, dy, dz));
    }
    line->SetPositions(pts);
}

}  // namespace game
