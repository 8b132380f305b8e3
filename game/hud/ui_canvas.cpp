#include "game/hud/ui_canvas.h"

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace game {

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

// A radar marker: a copy of "Prefabs/UI/Stars" under the display.
cv::GameObject* Marker(cv::Transform* display, const std::string& name, cv::Color c) {
    cv::GameObject* tmpl = cv::Resources::LoadTemplate("Prefabs/UI/Stars");
    if (!tmpl) return nullptr;
    cv::GameObject* m = cv::Instantiate(tmpl, display);
    if (!name.empty()) m->name = name;
    if (auto* img = m->GetComponent<cv::Image>()) img->color = c;
    return m;
}

}  // namespace

// Sound, settings widgets, display groups, dead screen and medical kit come with the HUD.
void UI_Canvas::Start() {
    _UI_Ladar = nullptr;
    if (_UI_Right)
        if (cv::Transform* radar = _UI_Right->transform()->Find("UI_Radar"))
            _UI_Ladar = radar->gameObject()->GetComponent<cv::Image>();
    cv::Transform* finish = transform()->Find("UI_Finish");
    _FinishUI = finish ? finish->gameObject() : nullptr;

    // Start-point markers, one per start point in order; only the first shows at first, the
    // level controller shows the next one at each stage break.
    _StaticStartPos = StartPos;
    StartRect.clear();
    for (size_t i = 0; i < StartPos.size(); ++i) {
        cv::GameObject* m = Marker(transform(), std::to_string(i), cv::Color::Red());
        if (!m) break;
        if (auto* img = m->GetComponent<cv::Image>()) img->set_enabled(false);
        StartRect.emplace_back(m);
    }
    if (!StartRect.empty() && StartRect.front())
        if (auto* img = StartRect.front()->GetComponent<cv::Image>()) img->set_enabled(true);

    EndRect.clear();
    for (size_t i = 0; i < EndPos.size(); ++i)
        if (cv::GameObject* m = Marker(transform(), "", cv::Color::Green()))
            EndRect.emplace_back(m);

    cv::Time::SetTimeScale(1);
}

void UI_Canvas::Update() {}  // radar turn, death and failure checks, cooldown, dots, markers

void UI_Canvas::UsedMedical() {}

void UI_Canvas::GamePush() {}

void UI_Canvas::SetScreenSafe() {}

void UI_Canvas::SetVibrate() {}

void UI_Canvas::TouchCamera() {}

void UI_Canvas::GyroCamera() {}

void UI_Canvas::ReSet() {}

void UI_Canvas::Mute() {}

void UI_Canvas::Continue() {}

void UI_Canvas::Restart() {}

void UI_Canvas::Nextscene() {}

void UI_Canvas::Scene00() {}

void UI_Canvas::KillAllMonsters() {}

void UI_Canvas::Level3PAssed() {}

void UI_Canvas::LeaveSightView() {}

cv::Routine UI_Canvas::FlipBackToNormalView() {
    co_return;
}

}  // namespace game
