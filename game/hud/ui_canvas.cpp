#include "game/hud/ui_canvas.h"

#include "engine/core/game_object.h"

namespace game {

CV_REGISTER(UI_Canvas, r) {
    r.Field("_UI_Left", &UI_Canvas::_UI_Left);
    r.Field("_UI_Right", &UI_Canvas::_UI_Right);
    r.Field("_UI_Dead", &UI_Canvas::_UI_Dead);
    r.Field("_UI_Failed", &UI_Canvas::_UI_Failed);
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

void UI_Canvas::Start() {}  // radar, sound, markers, settings widgets, groups, medical kit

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
