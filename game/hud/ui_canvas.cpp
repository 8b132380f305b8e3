/*
 * Runs the in-level HUD: the radar, the settings widgets, the medical kit, the dead, failed and
 * finish screens and the ways out of them. Start applies the stored settings and builds the marker
 * lists, which Update then pairs by index with monsters and level points. Update also watches the
 * player's life and the scene's life, statics of PlayerController and MonsterSource, and opens the
 * dead or failed screen or, in endless mode, ends the run through Level3PAssed. Continue puts
 * those statics and the stock in UI_Box back to the values kept for the stage start, while
 * Restart, Nextscene and Scene00 leave by loading a scene.
 */
#include "game/hud/ui_canvas.h"
#include "game/hud/ui_desktop_settings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/animation/animator.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/platform/device.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/core/difficulty.h"
#include "game/core/saved_keys.h"
#include "game/defences/ui_box.h"
#include "game/level/kill_all_monters.h"
#include "game/level/level_outcome.h"
#include "game/level/monster_source.h"
#include "game/level/ui_loding.h"
#include "game/player/player_controller.h"
#include "game/player/sight_camera_controller.h"
#include "game/player/ui_fire.h"
#include "game/player/ui_player_move.h"

namespace game {

// The strings are lookup keys for fields and operations, so their spelling has to match whatever
// refers to them, odd forms such as "Level3PAssed" included. Renaming a C++ member is harmless as
// long as its string stays.
CV_REGISTER(UI_Canvas, r) {
    r.Field("_UI_Left", &UI_Canvas::_UI_Left);
    r.Field("_UI_Right", &UI_Canvas::_UI_Right);
    r.Field("_UI_Dead", &UI_Canvas::_UI_Dead);
    r.Field("_UI_Failed", &UI_Canvas::_UI_Failed);
    r.Field("_TouchCamera", &UI_Canvas::_TouchCamera);
    r.Field("_GyroCamera", &UI_Canvas::_GyroCamera);
    r.Field("_SafeScreen", &UI_Canvas::_SafeScreen);
    r.Field("_VibrateMode", &UI_Canvas::_VibrateMode);
    r.Field("_UI_MedicalButton", &UI_Canvas::_UI_MedicalButton);
    r.Field("_UI_Shock", &UI_Canvas::_UI_Shock);
    r.Field("StartPos", &UI_Canvas::StartPos);
    r.Field("EndPos", &UI_Canvas::EndPos);
    r.Field("UI_L3Stars", &UI_Canvas::UI_L3Stars);
    r.Field("UI_Mute", &UI_Canvas::UI_Mute);
    r.Op("UsedMedical", &UI_Canvas::UsedMedical);
    r.Op("GamePush", &UI_Canvas::GamePush);
    r.Op("SetScreenSafe", &UI_Canvas::SetScreenSafe);
    r.Op("SetVibrate", &UI_Canvas::SetVibrate);
    r.Op("TouchCamera", &UI_Canvas::TouchCamera);
    r.Op("GyroCamera", &UI_Canvas::GyroCamera);
    r.Op("ReSet", &UI_Canvas::ReSet);
    r.Op("Mute", &UI_Canvas::Mute);
    r.Op("Continue", &UI_Canvas::Continue);
    r.Op("Restart", &UI_Canvas::Restart);
    r.Op("Nextscene", &UI_Canvas::Nextscene);
    r.Op("Scene00", &UI_Canvas::Scene00);
    r.Op("KillAllMonsters", &UI_Canvas::KillAllMonsters);
    r.Op("Level3PAssed", &UI_Canvas::Level3PAssed);
}

namespace {

constexpr const char* kMixer = "Mixers/GolbeSound";
constexpr const char* kMixerVolume = "GolbeVolume";
constexpr const char* kDissolve = "_DissolveFloat";
constexpr const char* kMedicalColor = "_MedicalUseColor";
constexpr const char* kMedicalTime = "_MedicalTime";
constexpr float kZoomedFov = 10;  // degrees; exactly this is the zoomed-in sight view
// Multiplied by UI_PlayerMove::_distance in OnRadar to get screen pixels per world unit.
constexpr float kRadarScale = 0.01f;
constexpr float kDissolveRate = 0.5f;      // share of the remaining distance per second
constexpr float kMedicalIndicator = 0.1f;  // the indicator moves over the last 10 s
// The stored level from which Nextscene stops raising the difficulty; Level3PAssed also files its
// result under this number.
constexpr int kEndlessLevel = 3;

// A radar marker: a copy of "Prefabs/UI/Stars" under the display. With `at` >= 0 it takes that
// place among the display's children (and `at` moves on), so later screens cover it.
cv::GameObject* Marker(cv::Transform* display, const std::string& name, cv::Color c, int& at) {
    cv::GameObject* tmpl = cv::Resources::LoadTemplate("Prefabs/UI/Stars");
    if (!tmpl) return nullptr;
    cv::GameObject* m = cv::Instantiate(tmpl, display);
    if (!name.empty()) m->name = name;
    if (auto* img = m->GetComponent<cv::Image>()) img->color = c;
    // Only a marker that was really made uses up a place. With `at` = 3, three markers take 3, 4
    // and 5, and the caller's next one goes to 6.
    if (at >= 0) m->transform()->SetSiblingIndex(at++);
    return m;
}

// The shared material an image draws with; null without one or when its file is bad (the
// effect is cosmetic, the screen still works).
std::shared_ptr<cv::Material> MaterialOf(const cv::Image* img) {
    if (!img || img->material.empty()) return nullptr;
    try {
        // The material is shared, so a float or colour set through it stays until something sets
        // it again. That is why Start writes the opening values of both the dead screen and the
        // medical kit.
        return cv::Material::Load(img->material);
    } catch (const cv::LoadError& e) {
        cv::Log::WarnOnce("UI_Canvas:" + img->material, e.what());
        return nullptr;
    }
}

// The first object of this name on or below `root`, inactive ones included.
cv::GameObject* FindBelow(const cv::GameObject* root, std::string_view name) {
    if (!root) return nullptr;
    cv::GameObject* found = nullptr;
    // The callback returns false once a match is stored, which ends the walk at the first one. The
    // walk hands out const objects, hence the cast for callers that send messages to the result.
    root->Walk(true, [&](const cv::GameObject& g) {
        if (g.name == name) found = const_cast<cv::GameObject*>(&g);
        return found == nullptr;
    });
    return found;
}

void SetActive(const cv::Ref<cv::GameObject>& go, bool on) {
    if (cv::GameObject* g = go.get()) g->SetActive(on);
}

// Looks at the object's own flag, not at its parents'; an unset or destroyed reference counts as
// inactive.
bool IsActive(const cv::Ref<cv::GameObject>& go) {
    return go && go->activeSelf();
}

void Tint(const cv::Ref<cv::GameObject>& go, cv::Color c) {
    if (go)
        if (auto* img = go->GetComponent<cv::Image>()) img->color = c;
}

// The first label shown on a screen (read after the screen is activated).
cv::Text* FirstLabel(const cv::Ref<cv::GameObject>& go) {
    return go ? go->GetComponentInChildren<cv::Text>() : nullptr;
}

void SetBodyBool(const char* name, bool v) {
    if (cv::Animator* a = PlayerController::_Ani.get()) a->SetBool(name, v);
}

int StoredLevel() {
    return cv::Prefs::GetInt(keys::Level);
}

// Destroys every object of a list now; the list is copied first, as a destroy hook may edit it.
void DestroyAllNow(std::vector<cv::Ref<cv::Transform>> list) {
    // Destroyed at once rather than later in the frame, so Continue can put new copies in the same
    // places without the old ones still standing there.
    cv::World& world = cv::World::current();
    for (const auto& t : list)
        if (cv::Transform* tr = t.get()) world.DestroyImmediate(tr->gameObject());
}

}  // namespace

// Sound, settings widgets, display groups, dead screen and medical kit come with the HUD.
void UI_Canvas::Start() {
    // Radar and finish screen.
    _UI_Ladar = nullptr;
    if (_UI_Right)
        if (cv::Transform* radar = _UI_Right->transform()->Find("UI_Radar"))
            _UI_Ladar = radar->gameObject()->GetComponent<cv::Image>();
    cv::Transform* finish = transform()->Find("UI_Finish");
    _FinishUI = finish ? finish->gameObject() : nullptr;

    // Sound.
    try {
        // A mixer that fails to load leaves the pointer empty; each later use tests it, so the
        // setting is still stored and shown, only without effect on the volume.
        _GlobeAudio = cv::AudioMixer::Load(kMixer);
    } catch (const cv::LoadError& e) {
        cv::Log::WarnOnce("UI_Canvas:mixer", e.what());
        _GlobeAudio.reset();
    }
    // The stored value means "muted": 0 or less is sound on, 1 is off. SafeScreenPoint and
    // Handheld below are stored the same inverted way, 0 for a toggle that is on.
    const bool sound = cv::Prefs::GetInt(keys::GolbeVolume) <= 0;
    if (_GlobeAudio) _GlobeAudio->SetFloat(kMixerVolume, sound ? 0.0f : kMutedDb);
    ShowMuteButton(sound, cv::Color::Gray());
    UI_DesktopSettings::Apply();

    // Start-point markers, one per start point in order; only the first shows at first, the
    // level controller shows the next one at each stage break. Markers draw just above the
    // radar's group.
    int at = _UI_Right && _UI_Right->transform()->parent() == transform()
                 ? _UI_Right->transform()->GetSiblingIndex() + 1
                 : -1;
    _StaticStartPos = StartPos;
    // Entry i has to belong to StartPos[i], because ShowMarkers pairs the two lists by index. This
    // is also why the loop stops at the first marker that can't be made instead of skipping it.
    StartRect.clear();
    for (size_t i = 0; i < StartPos.size(); ++i) {
        cv::GameObject* m = Marker(transform(), std::to_string(i), cv::Color::Red(), at);
        if (!m) break;
        // The image is switched off, not the object. ShowMarkers turns the object on and off by
        // distance every frame, so a marker of a later stage would appear too early if only its
        // active flag hid it.
        if (auto* img = m->GetComponent<cv::Image>()) img->SetEnabled(false);
        StartRect.emplace_back(m);
    }
    if (!StartRect.empty() && StartRect.front())
        if (auto* img = StartRect.front()->GetComponent<cv::Image>()) img->SetEnabled(true);

    // End-point markers.
    EndRect.clear();
    // `at` carries on from the start markers, so the end markers draw above them but still below
    // the screens that come later among the siblings.
    for (size_t i = 0; i < EndPos.size(); ++i)
        if (cv::GameObject* m = Marker(transform(), "", cv::Color::Green(), at))
            EndRect.emplace_back(m);

    // The radar and its dots; dots the data starts hidden count too.
    _MonsterPoint.clear();
    // Entry 0 of this list is never moved or hidden as a dot: Update pairs monster i with entry i
    // + 1.
    if (cv::Image* radar = _UI_Ladar.get())
        for (cv::Image* img : radar->gameObject()->GetComponentsInChildren<cv::Image>(true))
            _MonsterPoint.emplace_back(img);

    // No medical kit and no shock at difficulty 2.
    if (!Difficulty::Current().medicalAndShock) {
        if (_UI_MedicalButton) _UI_MedicalButton->gameObject()->SetActive(false);
        SetActive(_UI_Shock, false);
    }

    // Settings widgets from the store; a change reaches the bound operations.
    if (cv::Slider* s = _TouchCamera.get())
        s->SetValue(cv::Prefs::GetFloat(keys::TouchCameraSpeed));
    if (cv::Slider* s = _GyroCamera.get()) s->SetValue(cv::Prefs::GetFloat(keys::GyroCameraSpeed));
    if (cv::Toggle* t = _SafeScreen.get())
        t->SetIsOn(cv::Prefs::GetInt(keys::SafeScreenPoint) <= 0);
    if (cv::Toggle* t = _VibrateMode.get()) t->SetIsOn(cv::Prefs::GetInt(keys::Handheld) <= 0);

    // Play begins at normal speed, whatever GamePush or Level3PAssed last set.
    cv::Time::SetTimeScale(1);

    // Display groups, in screen pixels.
    PlaceLeftGroup(_SafeScreen && _SafeScreen->isOn);
    if (_UI_Right) {
        // The right group takes the height of the left one, so both stay on one line; its x is the
        // full screen width, the right edge in pixels.
        const float y =
            _UI_Left ? _UI_Left->transform()->position().y : _UI_Right->transform()->position().y;
        _UI_Right->transform()->SetPosition({static_cast<float>(cv::Screen::width()), y, 0});
    }

    // Dead screen.
    _DeadM.reset();
    if (_UI_Dead) _DeadM = MaterialOf(_UI_Dead->GetComponentInChildren<cv::Image>(true));
    // The dissolve runs from -1 towards 1; DeathAndFailureChecks moves it on while the player is
    // dead.
    if (_DeadM) _DeadM->SetFloat(kDissolve, -1);
    SetActive(_UI_Dead, false);

    // Medical kit.
    _MedicalMaterial.reset();
    if (cv::Button* b = _UI_MedicalButton.get()) _MedicalMaterial = MaterialOf(b->image());
    if (_MedicalMaterial) {
        _MedicalMaterial->SetColor(kMedicalColor, cv::Color::White());
        _MedicalMaterial->SetFloat(kMedicalTime, 0);
    }
    _MedicalActTime = 0;
    _EndlessDone = false;
    // What counts is that the key exists, not its value. Without it the button goes away and no
    // cooldown is fetched.
    if (!cv::Prefs::HasKey(keys::Medical)) {
        if (_UI_MedicalButton) _UI_MedicalButton->gameObject()->SetActive(false);
    } else {
        _SetMedicalTime = MedicalCooldown();
    }
}

void UI_Canvas::Update() {
    const float dt = cv::Time::deltaTime();
    // The radar turns against the player's heading.
    if (cv::Image* radar = _UI_Ladar.get())
        radar->transform()->SetEulerAngles({0, 0, -PlayerController::_PlayerRoate});

    DeathAndFailureChecks();

    // Medical cooldown; the indicator moves over the last 10 s.
    if (_MedicalActTime > 0) {
        // The timer may end slightly below zero. The clamp then gives the indicator 0, and the
        // next frame takes the other branch and turns the kit white again. Examples: 25 s left
        // gives 2.5, shown as 1; 4 s left gives 0.4.
        _MedicalActTime -= dt;
        if (_MedicalMaterial)
            _MedicalMaterial->SetFloat(kMedicalTime,
                                       std::clamp(_MedicalActTime * kMedicalIndicator, 0.0f, 1.0f));
    } else if (_MedicalMaterial) {
        _MedicalMaterial->SetColor(kMedicalColor, cv::Color::White());
    }

    // Everything below places things relative to the radar, so without one the start and end
    // markers are left alone as well.
    if (!_UI_Ladar) return;
    // Monster dots: dot i + 1 follows monster i of the live list while it is in reach.
    const cv::Vec3 player = PlayerController::_PlayerPos;
    const auto& monsters = MonsterSource::_Monsters;
    // Written as i + 1 < size so that an empty list doesn't wrap around, as size() - 1 would. Six
    // entries make five dots: with eight monsters the last three get none, with two monsters dots
    // three to five are hidden.
    for (size_t i = 0; i + 1 < _MonsterPoint.size(); ++i) {
        cv::Image* dot = _MonsterPoint[i + 1].get();
        if (!dot) continue;
        // The list can be shorter than the row of dots or hold a reference to a destroyed monster;
        // both give null and hide the dot.
        cv::GameObject* m = i < monsters.size() ? monsters[i].get() : nullptr;
        const bool shown =
            m && cv::Vec3::Distance(m->transform()->position(), player) < kRadarRange;
        dot->gameObject()->SetActive(shown);
        if (shown) dot->transform()->SetPosition(OnRadar(m->transform()->position()));
    }
    // Start and end markers.
    ShowMarkers(StartRect, StartPos);
    ShowMarkers(EndRect, EndPos);
}

cv::Vec3 UI_Canvas::OnRadar(cv::Vec3 world) const {
    const cv::Vec3 radar = _UI_Ladar ? _UI_Ladar->transform()->position() : cv::Vec3{};
    const cv::Vec3 player = PlayerController::_PlayerPos;
    // World x goes to screen x and world z to screen y; height is ignored. With _distance = 200
    // the unit is 2, so a point 30 to the east and 10 behind the player lies 60 right of and 20
    // below the radar's centre.
    const float unit = UI_PlayerMove::_distance * kRadarScale;
    return radar + cv::Vec3{(world.x - player.x) * unit, (world.z - player.z) * unit, 0};
}

void UI_Canvas::ShowMarkers(const std::vector<cv::Ref<cv::GameObject>>& markers,
                            const std::vector<cv::Ref<cv::GameObject>>& points) {
    const cv::Vec3 player = PlayerController::_PlayerPos;
    // Stops at the shorter list, so a missing marker or point costs only its own pair. The
    // distance here includes height, unlike the position on the radar.
    for (size_t i = 0; i < markers.size() && i < points.size(); ++i) {
        cv::GameObject* marker = markers[i].get();
        cv::GameObject* point = points[i].get();
        if (!marker || !point) continue;
        const cv::Vec3 at = point->transform()->position();
        const bool near = cv::Vec3::Distance(at, player) <= kRadarRange;
        marker->SetActive(near);
        if (near) marker->transform()->SetPosition(OnRadar(at));
    }
}

void UI_Canvas::DeathAndFailureChecks() {
    // Once the failed screen is open nothing more is checked, which also keeps its message to a
    // single send.
    if (IsActive(_UI_Failed)) return;
    const bool endless = Difficulty::Current().endless;
    const auto endlessFinish = [&] {
        // Level3PAssed adds money and kills to the stored totals, so it must run once per run
        // although this is reached every frame. The open finish screen is the mark for that, or
        // _EndlessDone in a scene without such a screen.
        const bool finished = _FinishUI ? _FinishUI->activeSelf() : _EndlessDone;
        if (!finished) Level3PAssed();
    };
    // The player's death is tested first: if both lives reach zero in the same frame, the dead
    // screen wins over the failed one.
    if (PlayerController::_PlayerStaticLife <= 0) {
        if (endless) {
            endlessFinish();
            return;
        }
        // The inactive screen serves as the "first frame of death" test. Leaving the sight view
        // and sending the message happen once, while the dissolve below goes on every frame.
        if (_UI_Dead && !_UI_Dead->activeSelf()) {
            LeaveSightView();
            _UI_Dead->SetActive(true);
            gameObject()->SendMessage("ShowRewardedInterstitialAd");
        }
        if (_DeadM) {
            const float d = _DeadM->GetFloat(kDissolve);
            // Covers a share of what is left, so it slows down and approaches 1 without passing it
            // at ordinary frame times. From -1 with a frame of 0.02 s: -1 + 2 * 0.02 * 0.5 =
            // -0.98.
            _DeadM->SetFloat(kDissolve, d + (1 - d) * cv::Time::deltaTime() * kDissolveRate);
        }
    } else if (MonsterSource::_SceneStaticLife <= 0) {
        if (endless) {
            endlessFinish();
            return;
        }
        if (!_UI_Failed) return;
        _UI_Failed->SetActive(true);
        gameObject()->SendMessage("ShowRewardedInterstitialAd");
        LeaveSightView();
    }
}

void UI_Canvas::LeaveSightView() {
    // Without this test the coroutine would flip a normal view into the sight view.
    if (!PlayerController::_SightCamera) return;
    if (const cv::Camera* cam = cv::Camera::main(); cam && cam->fieldOfView == kZoomedFov)
        if (cv::GameObject* zoom = cv::GameObject::Find("UI_sightFire"))
            zoom->SendMessage("SetZoom");
    StartCoroutine(FlipBackToNormalView());
}

// Waits a frame's time and flips the view switch back, retrying until the switch is shown
// (the zoom-out may hide it for a moment).
cv::Routine UI_Canvas::FlipBackToNormalView() {
    for (;;) {
        co_await cv::WaitSeconds{cv::Time::deltaTime()};
        cv::GameObject* sw = nullptr;
        if (_UI_Right)
            if (cv::Transform* t = _UI_Right->transform()->Find("UI_Auto_Sight"))
                sw = t->gameObject();
        if (!sw) sw = FindBelow(gameObject(), "UI_Auto_Sight");
        // The switch needs its parents active too. It is looked up afresh on each round, so
        // nothing is held across the wait, and the message goes out once before the routine ends.
        if (sw && sw->activeInHierarchy()) {
            sw->SendMessage("SwihtActive");
            co_return;
        }
    }
}

void UI_Canvas::UsedMedical() {
    using P = PlayerController;
    // Refused during the cooldown and at full life, so a press can't waste the kit.
    if (_MedicalActTime > 0 || P::_PlayerStaticLife >= static_cast<float>(P::_Playerlife)) return;
    // Stays grey until Update finds the cooldown over and sets it back to white.
    if (_MedicalMaterial) _MedicalMaterial->SetColor(kMedicalColor, cv::Color::Gray());
    P::_PlayerStaticLife = static_cast<float>(P::_Playerlife);
    _MedicalActTime = static_cast<float>(_SetMedicalTime);
    if (_UI_Left)
        if (cv::Transform* health = _UI_Left->transform()->Find("UI_Health"))
            Tint(health->gameObject(), cv::Color::Green());

    // The player's effect and its sound; the rig keeps them on "MedicalParticle".
    cv::GameObject* fx = P::_MedicalParticle ? P::_MedicalParticle->gameObject() : nullptr;
    if (!fx)
        if (cv::GameObject* player = cv::GameObject::Find("Player"))
            if (cv::Transform* t = player->transform()->Find("MedicalParticle"))
                fx = t->gameObject();
    // The healing and the cooldown are already done here; a missing effect costs only the
    // particles and the sound.
    if (!fx) return;
    if (auto* ps = fx->GetComponent<cv::ParticleSystem>()) ps->Play();
    if (auto* audio = fx->GetComponent<cv::AudioSource>()) audio->Play();
}

void UI_Canvas::GamePush() {
    // A toggle between 0 and 1: 1 - 1 = 0 pauses, 1 - 0 = 1 resumes.
    cv::Time::SetTimeScale(1 - cv::Time::timeScale());
}

void UI_Canvas::PlaceLeftGroup(bool safe) {
    if (!_UI_Left) return;
    cv::Transform* t = _UI_Left->transform();
    // With a safe area that begins 44 pixels in, the group's x becomes 44; with the setting off it
    // is 0, the screen's edge. Its height is kept.
    const float x = safe ? cv::Device::safeArea().x : 0.0f;
    t->SetPosition({x, t->position().y, 0});
}

void UI_Canvas::SetScreenSafe() {
    const bool on = _SafeScreen && _SafeScreen->isOn;
    cv::Prefs::SetInt(keys::SafeScreenPoint, on ? 0 : 1);
    PlaceLeftGroup(on);
}

void UI_Canvas::SetVibrate() {
    const bool on = _VibrateMode && _VibrateMode->isOn;
    cv::Prefs::SetInt(keys::Handheld, on ? 0 : 1);
}

void UI_Canvas::TouchCamera() {
    if (!_TouchCamera) return;
    // The slider's value is stored as it is and the speed is one more: 0.5 on the slider gives
    // speed 1.5, and 0 still turns the camera at speed 1. GyroCamera works the same way.
    SightCameraController::_TouchCameraSpeed = _TouchCamera->value + 1;
    cv::Prefs::SetFloat(keys::TouchCameraSpeed, _TouchCamera->value);
}

void UI_Canvas::GyroCamera() {
    if (!_GyroCamera) return;
    SightCameraController::_GyroCameraSpeed = _GyroCamera->value + 1;
    cv::Prefs::SetFloat(keys::GyroCameraSpeed, _GyroCamera->value);
}

void UI_Canvas::ReSet() {
    if (_TouchCamera) cv::Prefs::SetFloat(keys::TouchCameraSpeed, _TouchCamera->value);
    if (_GyroCamera) cv::Prefs::SetFloat(keys::GyroCameraSpeed, _GyroCamera->value);
    cv::Prefs::SetInt(keys::SafeScreenPoint, 0);
    PlaceLeftGroup(true);
    // Through the widgets, so their bindings store the reset values too.
    if (cv::Slider* s = _TouchCamera.get()) s->SetValue(0);
    if (cv::Slider* s = _GyroCamera.get()) s->SetValue(0);
    if (cv::Toggle* t = _SafeScreen.get()) t->SetIsOn(true);
    // Slider 0 means speed 1. Set directly as well, so the reset also holds in a scene without the
    // sliders.
    SightCameraController::_TouchCameraSpeed = 1;
    SightCameraController::_GyroCameraSpeed = 1;
}

void UI_Canvas::ShowMuteButton(bool sound, cv::Color muted) {
    Tint(UI_Mute, sound ? cv::Color::White() : muted);
}

void UI_Canvas::Mute() {
    // Swaps the stored 0 and 1. The mixer and the button both follow the new value, as Start would
    // set them from the store.
    const int v = 1 - cv::Prefs::GetInt(keys::GolbeVolume);
    cv::Prefs::SetInt(keys::GolbeVolume, v);
    if (_GlobeAudio) _GlobeAudio->SetFloat(kMixerVolume, v > 0 ? kMutedDb : 0.0f);
    ShowMuteButton(v <= 0, cv::Color::Black());
}

void UI_Canvas::Continue() {
    using M = MonsterSource;
    using P = PlayerController;
    // The field is cleared; monsters held back for the interrupted stage go too, or the
    // replay would release them into it.
    for (const auto& m : M::_Monsters) cv::Destroy(m);
    for (const auto& m : M::_HidMonsters) cv::Destroy(m);
    M::_Monsters.clear();
    M::_HidMonsters.clear();

    // Lives.
    M::_SceneStaticLife = M::_RestarStaticLife;
    M::_GameStart = false;
    if (cv::Text* t = M::_UI_PassedMonster.get()) {
        t->text = std::to_string(M::_SceneStaticLife);
        t->color = cv::Color::Green();
    }

    // The defences as they stood at the stage start.
    cv::World& world = cv::World::current();
    // The list is emptied right after, so the loop below refills it with the new copies only.
    DestroyAllNow(UI_Box::_Palisade1Transforms);
    UI_Box::_Palisade1Transforms.clear();
    for (const RePutObjects& rec : M::_RPO) {
        const std::string path = "Prefabs/Puts/" + rec._Name;
        cv::GameObject* tmpl = cv::Resources::LoadTemplate(path);
        if (!tmpl) {
            cv::Log::WarnOnce("UI_Canvas:" + path, "continue: no template " + path +
                                                       "; the placed object is not re-created");
            continue;
        }
        cv::GameObject* copy = cv::Instantiate(tmpl, rec._Position, rec._Rotation);
        // The record's name is also the template's name under "Prefabs/Puts/", so the copy can be
        // traced back to its template.
        copy->name = rec._Name;
        UI_Box::_Palisade1Transforms.emplace_back(copy->transform());
        if (cv::GameObject* held = UI_Box::_PutGameObject.get()) world.DestroyImmediate(held);
        SetActive(UI_Box::_Set_Del, false);
        // Gives the copy the state of a placed object: "A" shown, "W" hidden and its collider on,
        // whatever the template had.
        if (cv::Transform* a = copy->transform()->Find("A")) a->gameObject()->SetActive(true);
        if (cv::Transform* w = copy->transform()->Find("W")) w->gameObject()->SetActive(false);
        if (auto* volume = copy->GetComponent<cv::Collider>()) volume->SetEnabled(true);
    }

    UI_Fire::PointDown = false;
    SetActive(_UI_Dead, false);
    SetActive(_UI_Failed, false);

    // The player back to full life.
    if (cv::GameObject* health = P::_UI_Health.get()) {
        Tint(P::_UI_Health, cv::Color::Green());
        if (auto* a = health->GetComponent<cv::Animator>()) {
            a->SetBool("PlayerDead", false);
            a->speed = 1;
        }
    }
    P::_PlayerStaticLife = static_cast<float>(P::_Playerlife);
    P::_SLow = 1;
    // The body's animator is switched on before "Fire" is cleared through SetBodyBool below.
    if (cv::Animator* body = P::_Ani.get()) body->SetEnabled(true);
    P::_InFire = 0;

    cv::Time::SetTimeScale(1);
    SetBodyBool("Fire", false);
    if (_DeadM) _DeadM->SetFloat(kDissolve, 0);

    // The stage counter goes back one, so the start button replays the same stage.
    if (M::MonsterNum > 0) {
        --M::MonsterNum;
        if (cv::GameObject* go = cv::GameObject::Find("UI_MonserStage"))
            if (auto* label = go->GetComponent<cv::Text>()) {
                // The label reads "stage|total", and only the first part changes: "3|10" becomes
                // "2|10". Without a bar the total is left empty.
                const size_t bar = label->text.find('|');
                const std::string total =
                    bar == std::string::npos ? std::string() : label->text.substr(bar + 1);
                label->text = std::to_string(M::MonsterNum) + "|" + total;
            }
    }

    M::_SubsetNum = 0;
    if (cv::Transform* start = transform()->Find("UI_Start")) start->gameObject()->SetActive(true);

    // Stock and money of the stage start, plus the continue money.
    UI_Box::AutoGunNum = static_cast<int>(M::_ReliveGunNum.x);
    UI_Box::AutoFireNum = static_cast<int>(M::_ReliveGunNum.y);
    UI_Box::ElectNetNum = static_cast<int>(M::_ReliveGunNum.z);
    M::_Money = static_cast<int>(M::_ReliveGunNum.w) + kContinueMoney;
    if (cv::Text* t = M::_UI_Moneys.get()) t->text = "$" + std::to_string(M::_Money);
    // Comes after the three stock values, as it redraws the slot colours and stock texts.
    UI_Box::RefUIBox();

    // The player at the starting place, a unit above it.
    if (cv::GameObject* player = cv::GameObject::Find("Player")) {
        auto* agent = player->GetComponent<cv::NavMeshAgent>();
        // The agent is off while the position is written, so it can't hold the player to its old
        // place on the mesh, and on again afterwards so that it starts from the new one.
        if (agent) agent->SetEnabled(false);
        player->transform()->SetPosition(P::PlayerStartPos + cv::Vec3{0, 1, 0});
        if (agent) agent->SetEnabled(true);
    }
}

void UI_Canvas::Restart() {
    // Loads the running scene again directly, without the loading screen that Nextscene and
    // Scene00 go through.
    cv::SceneManager::LoadScene(cv::SceneManager::GetActiveScene().buildIndex);
}

void UI_Canvas::Nextscene() {
    const int d = cv::SceneManager::GetActiveScene().buildIndex;
    const int level = StoredLevel();
    int next = 0;
    // Passing the last scene at stored level 2 stores 3 and goes to scene 1. At level 3 the other
    // branch applies, and its min keeps the last scene loading itself again.
    if (d == kLastLevelScene && level < kEndlessLevel) {
        // The last scene passed below endless mode: the next difficulty, from the menu.
        cv::Prefs::SetInt(keys::Level, level + 1);
        next = 1;
    } else {
        next = std::min(d + 1, kLastLevelScene);
    }
    LoadThroughLoading(next);
}

void UI_Canvas::Scene00() {
    LoadThroughLoading(1);
}

void UI_Canvas::KillAllMonsters() {
    KillLiveMonsters();
}

void UI_Canvas::Level3PAssed() {
    using M = MonsterSource;
    // Set first, as it is what stops a second run when there is no finish screen.
    _EndlessDone = true;
    cv::Time::SetTimeScale(kLevelEndTimeScale);
    cv::Prefs::SetInt(keys::KillMonsters, cv::Prefs::GetInt(keys::KillMonsters) + M::_KillMonsters);

    // The stages completed are the endless result, kept when at least the best so far.
    const int d = cv::SceneManager::GetActiveScene().buildIndex;
    // The current stage was not finished, so one is taken off. With MonsterNum = 5 and
    // _GlobalMoney = 20, 4 stages count, the money is 80 and the label reads "X4".
    M::PassStarts = M::MonsterNum - 1;
    // The key is built with the endless level itself, not with the stored one, so these results
    // stay apart from those of other difficulties.
    RecordBestResult(SceneKey(kEndlessLevel, d), M::PassStarts);

    const int money = M::_GlobalMoney * (M::MonsterNum - 1);
    cv::Prefs::SetInt(keys::GlobleMoney, cv::Prefs::GetInt(keys::GlobleMoney) + money);
    cv::Log::Info("endless finish: scene {}: {} stages completed, {} money, {} kills", d,
                  M::MonsterNum - 1, money, M::_KillMonsters);

    SetActive(_FinishUI, true);
    if (cv::Text* label = FirstLabel(_FinishUI)) label->text = "$: " + std::to_string(money);
    // From 2 on at least one stage was completed; below that the star label isn't shown.
    if (M::MonsterNum >= 2) {
        SetActive(UI_L3Stars, true);
        if (cv::Text* label = FirstLabel(UI_L3Stars))
            label->text = "X" + std::to_string(M::MonsterNum - 1);
    }
}

}  // namespace game
