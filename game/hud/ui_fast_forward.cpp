/*
 * Steps a shared speed through its cycle on each press and writes it on the button's label; the
 * speed is static, so Start shows the current value instead of resetting it.
 */
#include "game/hud/ui_fast_forward.h"

#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace game {

CV_REGISTER(UI_FastForward, r) {
    r.Op("Cycle", &UI_FastForward::Cycle);
}

void UI_FastForward::Start() {
    ShowSpeed();
}

void UI_FastForward::OnPointerDown(const cv::PointerEventData&) {
    Cycle();
}

void UI_FastForward::Cycle() {
    // Doubling gives 1, 2, 4; anything from 4 up returns to 1.
    _Speed = _Speed >= 4 ? 1 : _Speed * 2;
    ShowSpeed();
}

void UI_FastForward::ShowSpeed() {
    char text[8];
    std::snprintf(text, sizeof text, "x%d", _Speed);
    if (cv::Text* label = GetComponentInChildren<cv::Text>(true)) label->text = text;
}

}  // namespace game
