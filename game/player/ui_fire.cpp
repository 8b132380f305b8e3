#include "game/player/ui_fire.h"

#include "engine/core/game_object.h"

namespace game {

CV_REGISTER(UI_Fire, r) {
    r.Field("_SigEnable", &UI_Fire::_SigEnable);
    r.Field("_SigDisable", &UI_Fire::_SigDisable);
    r.Field("_UI_Auto_Sight", &UI_Fire::_UI_Auto_Sight);
    r.Field("_UI_Box", &UI_Fire::_UI_Box);
    r.Op("SetZoom", &UI_Fire::SetZoom);
}

void UI_Fire::Update() {}  // "Fire", empty click and "Reload" by the current weapon

void UI_Fire::OnPointerDown() {}  // hold, record the finger

void UI_Fire::OnPointerUp() {}  // release, "Fire" off

void UI_Fire::SetZoom() {}

}  // namespace game
