#include "game/weapons/ui_page2.h"

#include "game/weapons/ui_parmater.h"

namespace game {

CV_REGISTER(UI_Page2, r) {
    r.Op("RefrancePage", &UI_Page2::RefrancePage);
    r.Op("SelectObject", &UI_Page2::SelectObject);
    r.Op("SetProgram", &UI_Page2::SetProgram);
    r.Op("SetWeaponHitPower", &UI_Page2::SetWeaponHitPower);
    r.Op("SetWeaponCLipss", &UI_Page2::SetWeaponCLipss);
    r.Op("SetWeaponAmmo", &UI_Page2::SetWeaponAmmo);
    r.Op("SetWeaponTimes", &UI_Page2::SetWeaponTimes);
}

void UI_Page2::Awake() {}  // look-ups

void UI_Page2::OnEnable() {}  // close the page, clear the video, refresh

void UI_Page2::Update() {}  // video picture, money label catching up

void UI_Page2::RefrancePage() {}

void UI_Page2::SelectObject(const std::string&) {}

void UI_Page2::SetProgram() {}

void UI_Page2::SetWeaponHitPower(int) {}

void UI_Page2::SetWeaponCLipss(int) {}

void UI_Page2::SetWeaponAmmo(int) {}

void UI_Page2::SetWeaponTimes(int) {}

void UI_Page2::setWeaponprefs(const std::string&, int) {}

cv::Routine UI_Page2::SetMoney() {
    co_return;
}

}  // namespace game
