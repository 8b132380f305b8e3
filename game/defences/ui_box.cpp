#include "game/defences/ui_box.h"

#include "engine/core/game_object.h"

namespace game {

CV_REGISTER(UI_Box, r) {
    r.Field("_UI_Bags", &UI_Box::_UI_Bags);
    r.Field("SourcePath", &UI_Box::SourcePath);
    r.Field("UI_WeaponSig", &UI_Box::UI_WeaponSig);
    r.Op("PutObect", &UI_Box::PutObect);
    r.Op("Set", &UI_Box::Set);
    r.Op("Del", &UI_Box::Del);
    r.Op("Roate", &UI_Box::Roate);
    r.Op("SetBox", &UI_Box::SetBox);
    r.Op("SavePlayerprefsBox", &UI_Box::SavePlayerprefsBox);
    r.Op("Weapon0", &UI_Box::Weapon0);
    r.Op("UsingMedical", &UI_Box::UsingMedical);
    r.Op("setSig", &UI_Box::setSig);
    r.Op("ResetWeaposAmmo", &UI_Box::ResetWeaposAmmo);
    r.Op("RefrenceBox", &UI_Box::RefrenceBox);
    r.Op("stateswich", &UI_Box::stateswich);
}

void UI_Box::Start() {}  // stock, look-ups, saved layout, bag buttons, RefrenceBox

void UI_Box::Update() {}  // held object: probe colour, drag; pick-up between stages; keys

void UI_Box::PutObect(int) {}

void UI_Box::Set() {}

void UI_Box::Del() {}

void UI_Box::Roate() {}

void UI_Box::SetBox(const std::string&) {}

void UI_Box::SavePlayerprefsBox() {}

void UI_Box::Weapon0() {}

void UI_Box::UsingMedical() {}

void UI_Box::setSig() {}

void UI_Box::ResetWeaposAmmo() {}

void UI_Box::RefUIBox() {}

void UI_Box::RefrenceBox() {}

void UI_Box::stateswich(bool) {}

}  // namespace game
