/*
 * Keeps the list of the player's Weapon children with one of them current, fires that one, counts
 * its rounds and drives its reload. A typical fire method checks the clip, marks the last round,
 * casts a ray or spawns an object, and spends a round through setclips. StartReload only sets
 * animator flags; FireEnable later moves the rounds and clears the Reload flag. _FireEnable is the
 * gate that shots and weapon switching test, and setweight is the spread that shots raise and
 * Update lets fall. OnEnable has to build the list before Start reads the stored stats into it.
 */
#include "game/weapons/player_weapons.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/saved_keys.h"
#include "game/defences/ui_box.h"
#include "game/hud/ui_feedback.h"
#include "game/hud/ui_sounds.h"
#include "game/level/monster_source.h"
#include "game/monsters/monster.h"
#include "game/player/player_controller.h"
#include "game/player/sight_camera_controller.h"
#include "game/player/ui_fire.h"
#include "game/weapons/elect.h"
#include "game/weapons/sight_weapon_view.h"
#include "game/weapons/weapon.h"

namespace game {

CV_REGISTER(PlayerWeapons, r) {
    r.Field("UI_Sighting", &PlayerWeapons::UI_Sighting);
    r.Field("_UI_Shock", &PlayerWeapons::_UI_Shock);
    r.Field("_PlayerWalkAudio", &PlayerWeapons::_PlayerWalkAudio);
    r.Field("_StoneHitSound", &PlayerWeapons::_StoneHitSound);
    r.Field("_MetalHitSound", &PlayerWeapons::_MetalHitSound);
    r.Op("PistolFire", &PlayerWeapons::PistolFire);
    r.Op("Mp5Fire", &PlayerWeapons::Mp5Fire);
    r.Op("M4Fire", &PlayerWeapons::M4Fire);
    r.Op("M42Fire", &PlayerWeapons::M42Fire);
    r.Op("Weapon10Fire", &PlayerWeapons::Weapon10Fire);
    r.Op("instanceBullet", &PlayerWeapons::instanceBullet);
    r.Op("Weapon02Fire", &PlayerWeapons::Weapon02Fire);
    r.Op("Weapon08Fire", &PlayerWeapons::Weapon08Fire);
    r.Op("Weapon09Fired", &PlayerWeapons::Weapon09Fired);
    r.Op("Weapon12Fire", &PlayerWeapons::Weapon12Fire);
    r.Op("Weapon12Reload", &PlayerWeapons::Weapon12Reload);
    r.Op("NEKFired", &PlayerWeapons::NEKFired);
    r.Op("FireGunFired", &PlayerWeapons::FireGunFired);
    r.Op("ElectFire", &PlayerWeapons::ElectFire);
    r.Op("_ThrowWeapon", &PlayerWeapons::_ThrowWeapon);
    r.Op("FireEnable", &PlayerWeapons::FireEnable);
    r.Op("FireDisable", &PlayerWeapons::FireDisable);
    r.Op("Camerafov", &PlayerWeapons::Camerafov);
    r.Op("CameraRefov", &PlayerWeapons::CameraRefov);
    r.Op("SetWalkingSound", &PlayerWeapons::SetWalkingSound);
    r.Op("Shoke", &PlayerWeapons::Shoke);
    // The name "ChangeWeap" is bound to SelectWeapon, not to the method called ChangeWeap, so a
    // switch asked for by name passes the _FireEnable test first.
    r.Op("ChangeWeap", &PlayerWeapons::SelectWeapon);
}

namespace {

constexpr float kShotRange = 100;  // units
constexpr int kBoxSlots = 9;

// The weapons whose object is hidden once clip and reserve are both used up. ChangeWeap and
// FireEnable both ask here, so a new weapon of this kind has to be added to this list alone.
bool IsSpentWhenEmpty(const std::string& name) {
    return name == "Weapon09" || name == "Weapon13" || name == "Weapon14" || name == "Weapon15" ||
           name == "Weapon16";
}

// May be null, so callers test the result before they set or read a flag.
cv::Animator* Body() {
    return PlayerController::_Ani.get();
}

cv::Image* ImageOf(cv::Component* c) {
    return c ? c->GetComponent<cv::Image>() : nullptr;
}

// "clip|reserve", the reserve as "∞" when negative.
void WriteClips() {
    Weapon* w = PlayerWeapons::_PlayerWeapon.get();
    cv::Text* label = PlayerWeapons::_UI_Clips.get();
    if (!w || !label) return;
    // A clip of 12 with a reserve of 90 reads "12|90"; with the unlimited reserve, -99, it reads
    // "12|∞".
    label->text = std::to_string(w->_clips) + "|" +
                  (w->_Ammo < 0 ? std::string("\u221E") : std::to_string(w->_Ammo));
}

// N + kind, when stored, into the field.
void ReadStored(Weapon& w, const char* kind, int& field) {
    // The key is built from the weapon object's name, so renaming the object cuts it off from its
    // stored values. A missing key leaves the field as it was.
    std::string key = UpgradeKey(w.gameObject()->name, kind);
    if (cv::Prefs::HasKey(key)) field = cv::Prefs::GetInt(key);
}

void SetMaterialFloat(cv::Component* graphicOwner, const char* prop, float v) {
    cv::Image* img = ImageOf(graphicOwner);
    if (!img || img->material.empty()) return;
    try {
        cv::Material::Load(img->material)->SetFloat(prop, v);
    } catch (const cv::LoadError&) {
        // a cosmetic overlay: a bad material path leaves it as it is
    }
}

}  // namespace

// Rebuilds the list from the children and makes the first weapon the current one. The list order
// is the order in which the children are returned, so that order decides the starting weapon.
void PlayerWeapons::OnEnable() {
    PlayerController::_Weapon10 = 1;
    _PlayerWeapons.clear();
    for (Weapon* w : gameObject()->GetComponentsInChildren<Weapon>()) {
        // A negative defaultClips means the defaults were not taken yet. They are copied before
        // any stored value is read and just once, so enabling the object again does not replace
        // them with changed counts.
        if (w->defaultClips < 0) w->defaultClips = w->_clips, w->defaultAmmo = w->_Ammo;
        _PlayerWeapons.emplace_back(w);
    }
    for (auto& w : _PlayerWeapons) w->gameObject()->SetActive(false);
    if (!_PlayerWeapons.empty()) {
        Weapon* first = _PlayerWeapons.front().get();
        first->gameObject()->SetActive(true);
        _PlayerWeapon = first;
        // Only the first weapon gets its stored values here, since it is usable at once; Start
        // goes through the whole list.
        ReadStored(*first, keys::HitPower, first->_HitPower);
        ReadStored(*first, keys::Clips, first->_clips);
        ReadStored(*first, keys::Ammo, first->_Ammo);
    }
    _WeaponThrow = false;
}

// Looks up the scene objects and stored stats that the other methods use. Each lookup may fail and
// leaves a null reference, which the users of that reference test for.
void PlayerWeapons::Start() {
    _PlayerAudioSource = transform()->root()->gameObject()->GetComponent<cv::AudioSource>();
    // Without the Armoured key the player has no shock, so its UI is hidden.
    if (!cv::Prefs::HasKey(keys::Armoured) && _UI_Shock) _UI_Shock->gameObject()->SetActive(false);
    SetMaterialFloat(_UI_Shock.get(), "_MedicalTime", 0);
    _EmptyFire = GetComponent<cv::AudioSource>();
    // _ShockPar waits for the particle module.
    _PushCollider = GetComponent<cv::Collider>();
    // The push collider stays off until Shoke switches it on for a moment; left on, it would push
    // monsters away on every touch.
    if (_PushCollider) _PushCollider->SetEnabled(false);
    cv::GameObject* throwPos = cv::GameObject::Find("ThrowPos");
    _ThrowPos = throwPos ? throwPos->transform() : nullptr;
    cv::Transform* sight = transform()->Find("Camera");
    // The sight camera's object is switched off here, but its transform is kept in sight so that
    // the Camera component can still be taken from it below.
    if (sight) sight->gameObject()->SetActive(false);
    cv::GameObject* clips = cv::GameObject::Find("UI_Clips");
    _UI_Clips = clips ? clips->GetComponent<cv::Text>() : nullptr;
    // The box may have chosen the first weapon before this label was known.
    WriteClips();
    UI_forntsight = cv::GameObject::Find("UI_forntsight");
    if (UI_forntsight) {
        // The animator is taken before the object is hidden; Update feeds it the spread as
        // "Blend".
        _sightAni = UI_forntsight->GetComponent<cv::Animator>();
        UI_forntsight->SetActive(false);
    }
    _SingCamera = sight ? sight->gameObject()->GetComponent<cv::Camera>() : nullptr;

    for (auto& ref : _PlayerWeapons) {
        Weapon* w = ref.get();
        if (!w) continue;
        w->gameObject()->SetActive(false);
        const std::string& n = w->gameObject()->name;
        // A key with the weapon's own name must exist before its stats are read or stored; a
        // weapon without it keeps the values set on its object.
        if (!cv::Prefs::HasKey(n)) continue;
        std::pair<const char*, int*> kinds[] = {
            {keys::HitPower, &w->_HitPower}, {keys::Clips, &w->_clips}, {keys::Ammo, &w->_Ammo}};
        // Each stat is read when stored and otherwise stored from the object's value. After this
        // pass the weapon has a Clips key, which FireEnable reads as the full clip size.
        for (auto [kind, field] : kinds) {
            std::string key = UpgradeKey(n, kind);
            if (cv::Prefs::HasKey(key))
                *field = cv::Prefs::GetInt(key);
            else
                cv::Prefs::SetInt(key, *field);
        }
    }
    // The loop above hid the first weapon too, so it is shown again and made the current one.
    if (!_PlayerWeapons.empty() && _PlayerWeapons.front()) {
        _PlayerWeapons.front()->gameObject()->SetActive(true);
        _PlayerWeapon = _PlayerWeapons.front();
    }
}

void PlayerWeapons::Update() {
    const float dt = cv::Time::deltaTime();
    // Eases the spread towards zero by a share of what is left: at a frame of 0.02 s the share is
    // 0.04, so 0.5 becomes 0.48.
    if (setweight > 0) setweight = cv::Lerp(setweight, 0, 2 * dt);
    if (_sightAni) _sightAni->SetFloat("Blend", setweight);
    if (_ShockTimes > 0) {
        _ShockTimes -= dt;
        // The overlay stays at 1 while ten seconds or more remain and then falls evenly: 15 s
        // gives 1, 5 s gives 0.5. On the frame where the timer passes below zero the clamp writes
        // exactly 0, so no remainder stays on screen.
        SetMaterialFloat(_UI_Shock.get(), "_MedicalTime", cv::Clamp01(_ShockTimes * 0.1f));
    }
}

// The push of the shock: Shoke enables the collider, and monster parts that enter it land here.
// The whole monster is moved by its root, not just the part that was touched.
void PlayerWeapons::OnTriggerEnter(cv::Collider* other) {
    if (!other || !(other->CompareTag("Body") || other->CompareTag("SubMonster"))) return;
    cv::Transform* root = other->transform()->root();
    Monster* m = root->gameObject()->GetComponent<Monster>();
    // Monsters with a _MonsterPirce of 50 or more hold their ground.
    if (!m || m->_MonsterPirce >= 50) return;
    // The direction is normalized, so the push is 3 units whatever the distance was.
    cv::Vec3 away = (root->position() - transform()->position()).Normalized();
    root->SetPosition(root->position() + away * 3);
}

// Hides each weapon in the list and shows the one with the given name, all in one pass. A name
// that matches none leaves all of them hidden and _PlayerWeapon unchanged. It does not test
// _FireEnable; SelectWeapon does that for its callers.
void PlayerWeapons::ChangeWeap(const std::string& name) {
    for (auto& ref : _PlayerWeapons) {
        Weapon* w = ref.get();
        if (!w) continue;
        w->gameObject()->SetActive(false);
        if (w->gameObject()->name != name) continue;
        cv::Animator* body = Body();
        // Stops the firing animation of the weapon being put away, so that it does not carry on
        // with the new one.
        if (body) body->SetBool("Fire", false);
        w->gameObject()->SetActive(true);
        // A spent weapon of this kind still becomes the current one, but its object stays hidden.
        if (IsSpentWhenEmpty(name) && w->_Ammo + w->_clips < 1) w->gameObject()->SetActive(false);
        _PlayerWeapon = w;
        // The flag is 0 while Weapon10 is held and 1 for the others, the reverse of what its name
        // suggests.
        PlayerController::_Weapon10 = name == "Weapon10" ? 0 : 1;
        if (body && w->_PlayerAnimator) body->SetController(w->_PlayerAnimator);
        WriteClips();
    }
}

// The first vector goes to the camera as s_c_t_Time and the second, cut to a tenth, as shakeDir.
// This method and the next three differ in the first vector alone, and all the rest is done by
// Fireed.
void PlayerWeapons::PistolFire() {
    Fireed({0.5f, 0.01f, 0.01f}, {1, 1, 1});
}

void PlayerWeapons::Mp5Fire() {
    Fireed({0.5f, 0.02f, 0.02f}, {1, 1, 1});
}

void PlayerWeapons::M4Fire() {
    Fireed({0.5f, 0.04f, 0.02f}, {1, 1, 1});
}

void PlayerWeapons::M42Fire() {
    Fireed({0.5f, 0.01f, 0.01f}, {1, 1, 1});
}

void PlayerWeapons::Weapon10Fire() {
    // Zeros for both vectors, so this weapon fires through Fireed without giving the camera any
    // shake values.
    Fireed({0, 0, 0}, {0, 0, 0});
}

// Fires through Shoot directly: no clip test, no camera values, no spread and no round taken. Only
// the gate and a current weapon are needed.
void PlayerWeapons::instanceBullet() {
    Weapon* w = _PlayerWeapon.get();
    if (!w || !_FireEnable) return;
    Shoot(*w);
}

// The clip is empty: ask for a reload while the reserve holds rounds (the unlimited reserve
// does not count here).
bool PlayerWeapons::ReloadWhenEmpty(Weapon& w) {
    // True means that the caller has to drop its shot. That is also the answer when the reserve is
    // empty and no reload was started.
    if (w._clips >= 1) return false;
    if (w._Ammo > 0) StartReload();
    return true;
}

// Starts the reload on the label's parent and on the body, but moves no rounds. The clip is filled
// in FireEnable, which also clears the Reload flag set here.
void PlayerWeapons::StartReload() {
    if (_UI_Clips && _UI_Clips->transform()->parent())
        if (auto* a = _UI_Clips->transform()->parent()->gameObject()->GetComponent<cv::Animator>())
            a->Play("UI_Reload");
    if (cv::Animator* body = Body()) {
        body->SetBool("Reload", true);
        body->SetBool("Fire", false);
    }
}

// A weapon without its own muzzle object fires from this component's transform, so the result is
// not null.
cv::Transform* PlayerWeapons::Muzzle(Weapon& w) {
    return w._bulletroot ? w._bulletroot.get() : transform();
}

// One unit ahead of the sight camera in the sight view, else the muzzle.
cv::Vec3 PlayerWeapons::RayOrigin(Weapon& w) {
    if (PlayerController::_SightCamera && _SingCamera) {
        cv::Transform* cam = _SingCamera->transform();
        return cam->position() + cam->forward();
    }
    return Muzzle(w)->position();
}

void PlayerWeapons::AddSpread(float amount) {
    cv::Animator* body = Body();
    // The limit is tested before adding, so the sum can pass 1: at 0.9, with an amount of 1.6 from
    // a 0.016 s frame, it becomes 2.5. Update then brings it down again.
    if (body && body->GetBool("Fire") && setweight < 1) setweight += amount;
}

// Shakes the view by setting the camera's shake values and, in the sight view, by shifting the
// main camera's viewport. A scale of 1 shifts it by up to a tenth of the screen each way.
void PlayerWeapons::ViewportShake(float scale) {
    SightCameraController::_CameraShake = 0.1f;
    // Ten times the length of the current frame, so the shake lasts about ten frames at any frame
    // rate.
    SightCameraController::_CameraShakeTime = cv::Time::deltaTime() * 10;
    cv::Camera* cam = cv::Camera::main();
    if (!cam) return;
    // Outside the sight view both offsets stay zero, and the assignment below puts the viewport
    // back to the full screen.
    float x = 0, y = 0;
    if (PlayerController::_SightCamera) {
        x = cv::Random::Range(-0.1f, 0.1f) * scale;
        y = cv::Random::Range(-0.1f, 0.1f) * scale;
    }
    cam->rect = cv::Rect(x, y, 1, 1);
}

// Returns null for a weapon without a bullet object, so callers test the result before using it.
cv::GameObject* PlayerWeapons::SpawnBullet(Weapon& w) {
    cv::Transform* muzzle = Muzzle(w);
    return w._bullet ? cv::Instantiate(w._bullet.get(), muzzle->position(), muzzle->rotation())
                     : nullptr;
}

// Fires one ray for the muzzle and one for each transform below it, so the children's directions
// form the pattern. Each ray that strikes deals the weapon's full power through Hittest, while the
// whole volley costs one round.
void PlayerWeapons::Weapon02Fire() {
    Weapon* w = _PlayerWeapon.get();
    if (!w || ReloadWhenEmpty(*w)) return;
    SightCameraController::s_c_t_Time = {1, 0.2f, 3};
    SightCameraController::shakeDir = {0.5f, 1, 1};
    // With the gate closed no ray is cast and no round is spent, though the camera values above
    // and the spread below are still applied.
    if (_FireEnable) {
        SetWeaponUI();
        UI_Sounds::Play(w->_FireSound);
        cv::Transform* muzzle = Muzzle(*w);
        // Turn the pattern about the muzzle's axis; a muzzle at angle 0 keeps its pattern.
        const float z = muzzle->localEulerAngles().z;
        const int r = cv::Random::Range(0, 360);
        muzzle->SetLocalEulerAngles({0, 0, z * static_cast<float>(r)});
        // All rays share one origin and differ in direction only.
        const cv::Vec3 O = RayOrigin(*w);
        // The muzzle is put in first and skipped in the loop below; otherwise its ray would be
        // cast twice.
        std::vector<cv::Transform*> rays{muzzle};
        for (cv::Transform* t : muzzle->gameObject()->GetComponentsInChildren<cv::Transform>())
            if (t != muzzle) rays.push_back(t);
        for (cv::Transform* t : rays) {
            cv::RaycastHit hit;
            if (cv::Physics::Raycast(O, t->forward(), hit, kShotRange, hitlayer,
                                     cv::QueryTriggers::Collide))
                Hittest(hit);
        }
        setclips();
    }
    AddSpread(cv::Time::deltaTime() * 100);
}

// Casts its ray at once but leaves the damage to Weapon08Fired, which waits for a time that grows
// with the distance.
void PlayerWeapons::Weapon08Fire() {
    Weapon* w = _PlayerWeapon.get();
    if (!w || ReloadWhenEmpty(*w) || !_FireEnable) return;
    SetWeaponUI();
    cv::GameObject* trace = SpawnBullet(*w);  // the rail's trace removes itself
    const cv::Vec3 origin = RayOrigin(*w), dir = Muzzle(*w)->forward();
    cv::RaycastHit hit;
    const bool struck =
        cv::Physics::Raycast(origin, dir, hit, kShotRange, hitlayer, cv::QueryTriggers::Collide);
    ShowTracer(trace, *w, origin, dir, struck ? &hit : nullptr);
    // The hit is handed over by value, because the local one is gone by the time the coroutine
    // goes on after its wait.
    if (struck) StartCoroutine(Weapon08Fired(hit));
    setclips();
}

// Launches a rocket. The ray here deals no damage and only finds the point to turn the rocket to,
// so that it flies from the muzzle to where the player aims.
void PlayerWeapons::Weapon09Fired() {
    Weapon* w = _PlayerWeapon.get();
    if (!w || ReloadWhenEmpty(*w)) return;
    SetWeaponUI();
    cv::Transform* muzzle = Muzzle(*w);
    cv::GameObject* rocket =
        w->_bullet ? cv::Instantiate(w->_bullet.get(), muzzle->position(), muzzle->rotation())
                   : nullptr;
    SightCameraController::s_c_t_Time = {1, 0.2f, 3};
    SightCameraController::shakeDir = {0.5f, 1, 1};
    cv::Vec3 origin = muzzle->position();
    // Outside the sight view the aim follows this component's forward axis, not the muzzle's.
    cv::Vec3 dir = transform()->forward();
    if (PlayerController::_SightCamera && _SingCamera && UI_forntsight) {
        cv::Vec3 at = UI_forntsight->transform()->position();
        // In the sight view the ray passes through the screen position of UI_forntsight, so the
        // shot goes where that mark stands.
        cv::Ray ray = _SingCamera->ScreenPointToRay(cv::Vec2{at.x, at.y});
        origin = ray.origin;
        dir = ray.direction;
    }
    cv::RaycastHit hit;
    if (rocket) {
        if (cv::Physics::Raycast(origin, dir, hit, kShotRange, hitlayer,
                                 cv::QueryTriggers::Collide))
            rocket->transform()->LookAt(hit.point);
        else
            rocket->transform()->SetRotation(muzzle->rotation());
        // Removes the rocket after 5 seconds, which bounds its life when it strikes nothing.
        StartCoroutine(DestroyGameObject(rocket, 5));
    }
    setclips();
    AddSpread(cv::Time::deltaTime() * 100);
}

// Charges the shot, with _HitPower as the charge: each call adds 2, so from zero the fiftieth call
// reaches 100 and ends the Fire animation. Weapon12Reload releases the charge.
void PlayerWeapons::Weapon12Fire() {
    Weapon* w = _PlayerWeapon.get();
    if (!w) return;
    w->_HitPower += 2;
    if (w->_HitPower >= 100)
        if (cv::Animator* body = Body()) body->SetBool("Fire", false);
}

// Releases the charge gathered by Weapon12Fire as a ball whose size, effects and volume follow it.
// No round is taken from the clip here.
void PlayerWeapons::Weapon12Reload() {
    Weapon* w = _PlayerWeapon.get();
    if (!w) return;
    const int C = w->_HitPower;
    // The look of the ball stops growing at a charge of 50: 25 gives a k of 0.5, and so a radius
    // of 0.3, a scale of 2 and a volume of 0.6. The shake below uses the same factor without the
    // clamp, so 100 shakes at scale 2.
    const float k = cv::Clamp01(static_cast<float>(C) * 0.02f);
    ViewportShake(static_cast<float>(C) * 0.02f);
    cv::GameObject* b = SpawnBullet(*w);
    if (b) {
        // The ball carries the charge in a Weapon of its own, because the one in the player's hand
        // is reset at the end of this method.
        if (auto* own = b->GetComponentInChildren<Weapon>()) own->_HitPower = C;
        if (auto* cap = b->GetComponentInChildren<cv::CapsuleCollider>())
            cap->radius = cv::Lerp(0.1f, 0.5f, k);
        std::vector<cv::ParticleSystem*> fx = b->GetComponentsInChildren<cv::ParticleSystem>();
        // These are positions in the list of the ball's particle systems, so adding or reordering
        // them in the template changes which ones grow. The size test lets a ball with fewer
        // systems pass.
        for (size_t i : {size_t(1), size_t(2), size_t(5)})
            if (i < fx.size())
                fx[i]->transform()->SetLocalScale(cv::Vec3::Lerp({1, 1, 1}, {3, 3, 3}, k));
        if (auto* src = b->GetComponentInChildren<cv::AudioSource>())
            src->volume = cv::Lerp(0.2f, 1.0f, k);
        StartCoroutine(DestroyGameObject(b, w->_bulletlife));
    }
    // Without this reset the next charge would start from the old one.
    w->_HitPower = 0;
}

void PlayerWeapons::NEKFired() {
    ViewportShake(1);
    Fireed({0.5f, 0.2f, 0.2f}, {0.5f, 0.2f, 0.2f});
    // The gate is closed after Fireed, which needs it open to shoot. It stays closed to further
    // shots until FireEnable runs.
    _FireEnable = false;
}

// Sprays a flame that lives for _bulletlife seconds. No ray is cast and no damage is dealt in this
// method.
void PlayerWeapons::FireGunFired() {
    Weapon* w = _PlayerWeapon.get();
    if (!w || ReloadWhenEmpty(*w)) return;
    SetWeaponUI();
    if (_FireEnable && w->_bullet) {
        cv::GameObject* flame = cv::Instantiate(w->_bullet.get());
        // The flame is made a child of the weapon so that it turns with it during its life, and
        // its local position and rotation are cleared to sit exactly on the weapon's origin.
        flame->transform()->SetParent(w->transform(), false);
        flame->transform()->SetLocalPosition({});
        flame->transform()->SetLocalRotation(cv::Quat::Identity());
        UI_Sounds::Play(w->_FireSound);
        StartCoroutine(DestroyGameObject(flame, w->_bulletlife));
    }
    setclips();
    // The spread grows with the weapon's power: 10 at a frame of 0.016 s adds 1.6.
    AddSpread(cv::Time::deltaTime() * static_cast<float>(w->_HitPower) * 10);
}

// Deals no direct damage: it hangs an electric effect on the struck part, and Elect does the rest
// from there.
void PlayerWeapons::ElectFire() {
    Weapon* w = _PlayerWeapon.get();
    if (!w || ReloadWhenEmpty(*w) || !_FireEnable) return;
    SetWeaponUI();
    cv::GameObject* arc = SpawnBullet(*w);
    if (arc) StartCoroutine(DestroyGameObject(arc, w->_bulletlife));
    const cv::Vec3 origin = RayOrigin(*w), dir = Muzzle(*w)->forward();
    cv::RaycastHit hit;
    const bool struck =
        cv::Physics::Raycast(origin, dir, hit, kShotRange, hitlayer, cv::QueryTriggers::Collide);
    ShowTracer(arc, *w, origin, dir, struck ? &hit : nullptr);
    if (struck) {
        const std::string& tag = hit.collider->tag();
        // Only these tags take the effect; a hit on a wall or on armour just shows the arc and
        // costs the round.
        if (tag == "Body" || tag == "Head" || tag == "Boom" || tag == "SubMonster") {
            UI_Feedback::Hit(tag == "Head", hit.point);
            // Attach returns null when the template cannot be used. Setting _Bullet is what lets
            // this effect spread to parts it touches.
            if (Elect* e = Elect::Attach("Prefabs/GFX/ep_bullet_Weapon11",
                                         hit.collider->gameObject(), hit.point))
                e->_Bullet = true;
        }
    }
    setclips();
}

// Throws a copy of the weapon's bullet object and takes one round. An empty clip throws nothing.
void PlayerWeapons::_ThrowWeapon() {
    Weapon* w = _PlayerWeapon.get();
    if (!w || w->_clips <= 0) return;
    if (w->_bullet) {
        cv::GameObject* copy = cv::Instantiate(w->_bullet.get(), w->transform()->position(),
                                               w->_bullet->transform()->rotation());
        // Full strength gives a c of 0 and a speed of 14.5, none gives a c of 1 and no speed, and
        // a strength of 0.5 gives about 0.35 and a speed of 9.4. In the sight view the strength is
        // not used and the speed is 20.
        const float c = std::pow(1 - cv::Clamp01(_ThrowStrength), 1.5f);
        cv::Vec3 v;
        if (PlayerController::_SightCamera && _SingCamera)
            v = _SingCamera->transform()->forward() * 20;
        else if (_ThrowPos)
            v = _ThrowPos->forward() * (14.5f * (1 - c));
        if (auto* body = copy->GetComponent<cv::Rigidbody>()) body->SetVelocity(v);
        UI_Sounds::Play(w->_FireSound);
    }
    SetWeaponUI();
    setclips();
}

void PlayerWeapons::SelectWeapon(const std::string& name) {
    if (!_FireEnable) return;  // as the box: no switching while the gate is closed
    ChangeWeap(name);
    // Without the box (scripts, practice) the throw flag follows the weapon as the box sets it.
    if (Weapon* w = _PlayerWeapon.get()) _WeaponThrow = w->_WeaponNum > 12;
}

// Ends a reload: opens the gate, clears the Reload flag, fills the clip from the reserve and
// refreshes the label and the weapon buttons.
void PlayerWeapons::FireEnable() {
    _FireEnable = true;
    if (cv::Animator* body = Body()) body->SetBool("Reload", false);
    Weapon* w = _PlayerWeapon.get();
    if (w) {
        // A level started without the first-run keys has no stored size: the weapon's own one
        // stands in, so the clip is not emptied for good.
        const std::string key = UpgradeKey(w->gameObject()->name, keys::Clips);
        const int full =
            cv::Prefs::HasKey(key) ? cv::Prefs::GetInt(key) : std::max(w->defaultClips, 0);
        // The reserve of -99 is the unlimited one: the clip is filled and the mark itself must
        // stay untouched.
        if (w->_Ammo == -99) {
            w->_clips = full;
        } else if (w->_Ammo > 0) {
            // With a full size of 30 and 5 in the clip, 25 are needed: a reserve of 10 gives 15
            // and 0, a reserve of 40 gives 30 and 15. An empty reserve never gets here and leaves
            // the clip as it is.
            const int need = full - w->_clips;
            if (w->_Ammo < need) {
                w->_clips += w->_Ammo;
                w->_Ammo = 0;
            } else {
                w->_clips = full;
                w->_Ammo -= need;
            }
        }
    }
    WriteClips();
    if (w) UI_Sounds::Play(w->_ReloadDoneSound);
    if (cv::Image* img = ImageOf(UI_Box::_Button0.get())) img->color = cv::Color::White();
    for (auto& b : UI_Box::PutButtons) {
        cv::Image* img = ImageOf(b.get());
        if (!img) continue;
        std::string sprite = img->spriteName();
        // "UI_Weapon" has nine characters, so the length test asks for at least one more after it.
        // Only gray buttons turn white, which keeps the red that SetWeaponUI gives to a weapon on
        // its last round.
        if (sprite.size() >= 10 && sprite.rfind("UI_Weapon", 0) == 0 &&
            img->color == cv::Color::Gray())
            img->color = cv::Color::White();
    }
    // Nothing was left to load, so a weapon of this kind disappears from the hand.
    if (w && IsSpentWhenEmpty(w->gameObject()->name) && w->_clips + w->_Ammo == 0)
        w->gameObject()->SetActive(false);
}

// The reload animation's start.
void PlayerWeapons::FireDisable() {
    // Only the sound is played; _FireEnable keeps its value, whatever the method's name says.
    if (Weapon* w = _PlayerWeapon.get()) UI_Sounds::Play(w->_ReloadSound);
}

// Takes the zoom away by widening the main camera to 60 degrees and hiding the sight picture. The
// sight view itself stays on, so CameraRefov can bring the zoom back.
void PlayerWeapons::Camerafov() {
    if (!PlayerController::_SightCamera) return;
    if (cv::Camera* cam = cv::Camera::main()) cam->fieldOfView = 60;
    if (UI_Sighting) UI_Sighting->SetActive(false);
}

// The counterpart of Camerafov: narrows the view to 10 degrees again, provided that UI_Fire::_Sig
// is set as well.
void PlayerWeapons::CameraRefov() {
    if (!PlayerController::_SightCamera || !UI_Fire::_Sig) return;
    if (cv::Camera* cam = cv::Camera::main()) cam->fieldOfView = 10;
    if (UI_Sighting) UI_Sighting->SetActive(true);
}

void PlayerWeapons::SetWalkingSound() {
    cv::AudioSource* src = _PlayerAudioSource.get();
    if (!src) return;
    // Stopping comes first, so a player who stands still falls silent and one who walks gets a
    // newly picked step sound. The empty list is ruled out before a clip is picked from it.
    src->Stop();
    if (PlayerController::_PlayerSpeed > 0.005f && !_PlayerWalkAudio.empty()) {
        const auto& pick = _PlayerWalkAudio[static_cast<size_t>(
            cv::Random::Range(0, int(_PlayerWalkAudio.size())))];
        src->clip = pick.asset;
        src->Play();
    }
}

// Starts the shock. While _ShockTimes is above zero, calls are ignored, which makes that timer the
// cooldown; Update counts it down.
void PlayerWeapons::Shoke() {
    if (_ShockTimes > 0) return;
    if (_PushCollider) {
        _PushCollider->SetEnabled(true);
        // The collider stays on for about one frame, long enough for OnTriggerEnter to push the
        // monsters near by.
        StartCoroutine(SetEnable(_PushCollider, cv::Time::deltaTime()));
    }
    // The shock effect (_ShockPar, shown for 3 s) waits for the particle module.
    _ShockTimes = static_cast<float>(ShockCooldown());
}

// The common path of the simple guns: with a round in the clip it shoots and raises the spread,
// and without one it asks for a reload.
void PlayerWeapons::Fireed(cv::Vec3 V, cv::Vec3 Dir) {
    Weapon* w = _PlayerWeapon.get();
    if (!w) return;
    cv::Animator* body = Body();
    if (w->_clips >= 1) {
        SetWeaponUI();
        SightCameraController::s_c_t_Time = V;
        SightCameraController::shakeDir = Dir * 0.1f;
        if (_FireEnable) Shoot(*w);
        setclips();
        if (body && body->GetBool("Fire") && setweight < 1)
            setweight += cv::Time::deltaTime() * static_cast<float>(w->_HitPower) * 10;
    } else if (w->_Ammo > 0 || w->_Ammo == -99) {
        // Unlike in ReloadWhenEmpty, the unlimited reserve starts a reload here too.
        StartReload();
    }
}

// Casts the shot's ray and applies its hit at once. The spawned bullet is then placed by
// ShowTracer and removed after the weapon's _bulletlife.
void PlayerWeapons::Shoot(Weapon& w) {
    cv::Transform* muzzle = w._bulletroot ? w._bulletroot.get() : transform();
    cv::GameObject* bullet =
        w._bullet ? cv::Instantiate(w._bullet.get(), muzzle->position(), muzzle->rotation())
                  : nullptr;
    cv::Vec3 origin = muzzle->position();
    cv::Vec3 dir = muzzle->forward();
    if (PlayerController::_SightCamera && _SingCamera && UI_forntsight) {
        cv::Vec3 at = UI_forntsight->transform()->position();
        cv::Ray ray = _SingCamera->ScreenPointToRay(cv::Vec2{at.x, at.y});
        origin = ray.origin;
        dir = ray.direction;
    } else if (bullet) {
        origin = bullet->transform()->position();
        dir = bullet->transform()->forward();
    }
    cv::RaycastHit hit;
    const bool struck =
        cv::Physics::Raycast(origin, dir, hit, kShotRange, hitlayer, cv::QueryTriggers::Collide);
    // ShowTracer moves and turns the bullet, so origin and dir have to be read from it before this
    // call.
    ShowTracer(bullet, w, origin, dir, struck ? &hit : nullptr);
    if (struck) Hittest(hit);
    if (bullet) StartCoroutine(DestroyGameObject(bullet, w._bulletlife));
}

// Only the picture moves: the tracer and the flash it carries leave from the muzzle of the
// weapon the player sees (the sight view's copy, drawn at the copy's size, else the one on the
// body) towards what the shot's ray struck, or along the ray.
void PlayerWeapons::ShowTracer(cv::GameObject* fx, Weapon& w, cv::Vec3 origin, cv::Vec3 dir,
                               const cv::RaycastHit* hit) {
    if (!fx) return;
    // The weapon's front end is the fallback for when the sight view is off or its copy has no
    // muzzle position.
    cv::Vec3 from = w.FrontEnd();
    float size = 1, thin = 1;
    if (PlayerController::_SightCamera && _SingCamera)
        if (auto* view = _SingCamera->GetComponent<SightWeaponView>())
            if (std::optional<cv::Vec3> at = view->MuzzlePosition()) {
                from = *at;
                size = view->_Scale;
                thin = view->Narrowing();
            }
    // A shot that struck nothing is drawn to the end of its range, 100 units along the ray.
    const cv::Vec3 to = hit ? hit->point : origin + dir * kShotRange;
    cv::Transform* t = fx->transform();
    t->SetPosition(from);
    // Points this close together give no usable direction, so the object keeps its rotation.
    if ((to - from).Length() > 0.01f) t->LookAt(to);
    if (size == 1 && thin == 1) return;
    t->SetLocalScale(t->localScale() * size);
    // Widths are not scaled with the object; and zoomed in, the line and the flash keep the
    // width they have on screen in the wide view, so a tracer from just below the view does
    // not sweep across it.
    for (cv::LineRenderer* line : fx->GetComponentsInChildren<cv::LineRenderer>()) {
        // With a size of 0.5 and a narrowing of 0.2, a width of 0.1 becomes 0.01.
        line->startWidth *= size * thin;
        line->endWidth *= size * thin;
    }
    // Only the narrowing is applied here, as the size already came in through the object's own
    // scale.
    for (cv::ParticleSystem* flash : fx->GetComponentsInChildren<cv::ParticleSystem>())
        flash->transform()->SetLocalScale(flash->transform()->localScale() * thin);
}

// Sorts a hit by the tag of the struck collider, while the Monster is looked for at the root. A
// hit with another tag does nothing.
void PlayerWeapons::Hittest(const cv::RaycastHit& hit) {
    if (!hit.collider || !hit.transform) return;
    const std::string& tag = hit.collider->tag();
    cv::GameObject* root = hit.transform->root()->gameObject();
    Monster* m = root->GetComponent<Monster>();
    Weapon* w = _PlayerWeapon.get();
    // Without a current weapon the hit counts with a power of 0.
    const int P = w ? w->_HitPower : 0;
    const cv::Vec3 S = transform()->position();

    if (m && (tag == "Body" || tag == "Head" || tag == "Armor" || tag == "SubMonster"))
        UI_Feedback::Hit(tag == "Head", hit.point);
    if (tag == "Body") {
        if (m) m->Hurt(static_cast<float>(P), hit.point, S);
    } else if (tag == "Head") {
        // A head hit counts five times: a power of 20 deals 100.
        if (m) m->Hurt(static_cast<float>(P * 5), hit.point, S);
    } else if (tag == "Armor") {
        if (m) m->ArmorHurt(static_cast<float>(P), hit.point, S);
    } else if (tag == "Boom") {
        // Sent to the root as a message, so it needs no Monster there.
        root->SendMessage("Boom");
    } else if (tag == "SubMonster") {
        if (m) m->Hurt(static_cast<float>(P), hit.point, S);
        SpawnSubMonster(hit.transform->position());
    } else if (tag == "Stone" || tag == "Ground" || tag == "Metal") {
        const char* path = tag == "Metal" ? "Prefabs/GFX/ep_HitMatel" : "Prefabs/GFX/ep_HitStone";
        UI_Sounds::Play(tag == "Metal" ? _MetalHitSound : _StoneHitSound);
        // A missing template just leaves out the mark; otherwise it is removed after 2 seconds.
        if (cv::GameObject* tpl = cv::Resources::LoadTemplate(path))
            cv::Destroy(cv::Instantiate(tpl, hit.point, cv::Quat::Identity()), 2);
    }
}

// A new small monster, walking to where the player stands now.
void PlayerWeapons::SpawnSubMonster(cv::Vec3 at) {
    cv::GameObject* tpl = cv::Resources::LoadTemplate("Prefabs/Monster/SubMonster/SubMonster");
    if (!tpl) return;
    cv::GameObject* sub = cv::Instantiate(tpl, at, cv::Quat::Identity());
    if (auto* sm = sub->GetComponent<Monster>()) {
        sm->SetEnabled(true);
        sm->_NavTragect = PlayerController::_PlayerPos;
    }
    if (auto* agent = sub->GetComponent<cv::NavMeshAgent>()) agent->SetEnabled(true);
    // The new object joins the shared monster list even when it has no Monster or agent component.
    MonsterSource::_Monsters.emplace_back(sub);
}

// Takes one round with no lower limit, so the clip must be known to hold one before the call.
void PlayerWeapons::setclips() {
    UI_Feedback::Shot();  // every round fired passes here
    if (Weapon* w = _PlayerWeapon.get()) w->_clips -= 1;
    WriteClips();
}

// Turns the weapon's button red when its very last round is about to go. It looks for a clip of
// exactly 1, so it has to run before setclips takes that round.
void PlayerWeapons::SetWeaponUI() {
    Weapon* w = _PlayerWeapon.get();
    if (!w || w->_clips != 1 || w->_Ammo != 0) return;
    for (int i = 0; i < kBoxSlots; ++i) {
        cv::GameObject* tpl = UI_Box::_PutsPrefabs[size_t(i)].get();
        // Slots are matched by object name, and the same index leads to the button. The loop goes
        // on after a match, so each slot holding this weapon turns red.
        if (!tpl || tpl->name != w->gameObject()->name) continue;
        if (cv::Image* img = ImageOf(UI_Box::PutButtons[size_t(i)].get()))
            img->color = cv::Color::Red();
    }
}

// The reference is taken by value so that it lives in the coroutine during the wait, when the
// caller's variables are gone.
cv::Routine PlayerWeapons::DestroyGameObject(cv::Ref<cv::GameObject> G, float distime) {
    co_await cv::WaitSeconds{distime};
    cv::Destroy(G);
}

cv::Routine PlayerWeapons::SetEnable(cv::Ref<cv::Collider> C, float t) {
    co_await cv::WaitSeconds{t};
    // The collider may have gone during the wait, hence the test.
    if (C) C->SetEnabled(false);
}

// Applies the rail's hit after a delay of a hundredth of a second per unit: 50 units take 0.5 s.
cv::Routine PlayerWeapons::Weapon08Fired(cv::RaycastHit hit) {
    // References are made before the wait, so that the test after it can tell whether the target
    // still exists; the plain hit could not show that.
    cv::Ref<cv::Collider> collider = hit.collider;
    cv::Ref<cv::Transform> struck = hit.transform;
    co_await cv::WaitSeconds{hit.distance * 0.01f};
    if (!collider || !struck) co_return;
    const std::string tag = collider->tag();
    if (tag.empty() || tag == "Untagged") co_return;
    Monster* m = struck->root()->gameObject()->GetComponent<Monster>();
    Weapon* w = _PlayerWeapon.get();
    const float P = static_cast<float>(w ? w->_HitPower : 0);
    if (m && (tag == "Body" || tag == "Armor" || tag == "Head" || tag == "SubMonster"))
        UI_Feedback::Hit(tag == "Head", hit.point);
    auto impact = [&] {
        if (cv::GameObject* tpl = cv::Resources::LoadTemplate("Prefabs/GFX/Weapon08_bullet"))
            cv::Destroy(cv::Instantiate(tpl, hit.point, cv::Quat::Identity()), 2);
    };
    // Armour is treated as body here and goes to Hurt, while Hittest sends it to ArmorHurt.
    if (tag == "Body" || tag == "Armor") {
        impact();
        if (m) m->Hurt(P, hit.point, struck->position());
    } else if (tag == "Head") {
        impact();
        if (m) m->Hurt(static_cast<float>(static_cast<int>(P) * 5), {}, {});
    } else if (tag == "Boom") {
        impact();
        if (m) m->gameObject()->SendMessage("Boom");
    } else if (tag == "SubMonster") {
        if (m) m->Hurt(P, {}, {});
        impact();
        SpawnSubMonster(struck->position());
    }
}

cv::Routine PlayerWeapons::SetActiave(cv::Ref<cv::GameObject> C, float t) {
    co_await cv::WaitSeconds{t};
    if (C) C->SetActive(false);
}

}  // namespace game
