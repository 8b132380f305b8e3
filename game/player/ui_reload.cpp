/*
 * Shows the saved clip count on the button at start, and on a press plays the button's animation
 * and raises the body's "Reload" flag; no rounds are moved here.
 */
#include "game/player/ui_reload.h"

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/core/saved_keys.h"
#include "game/player/player_controller.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon.h"

namespace game {

CV_REGISTER(UI_Reload, r) {}

void UI_Reload::Start() {
    // The first weapon's clip with its unlimited reserve, until the weapons rewrite the label.
    if (!cv::Prefs::HasKey(keys::Weapon00Clips)) return;
    if (cv::Text* label = GetComponentInChildren<cv::Text>(true))
        label->text = std::to_string(cv::Prefs::GetInt(keys::Weapon00Clips)) + "|∞";
}

void UI_Reload::OnPointerDown(const cv::PointerEventData&) {
    Weapon* w = PlayerWeapons::_PlayerWeapon.get();
    // A reserve of -99 is unlimited and passes although it is negative; at 0 the press is ignored,
    // button animation included.
    if (!w || !(w->_Ammo > 0 || w->_Ammo == -99)) return;
    if (cv::Animator* a = GetComponent<cv::Animator>()) a->Play("UI_Reload");
    if (cv::Animator* body = PlayerController::_Ani.get()) body->SetBool("Reload", true);
}

}  // namespace game
