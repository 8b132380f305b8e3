/*
 * Counts frames in Update and draws the last closed interval's rate in OnGUI, so the figure holds
 * still between intervals.
 */
#include "game/render/show_fps.h"

#include <fmt/format.h>

#include "engine/render/screen.h"
#include "engine/ui/gui.h"

namespace game {

CV_REGISTER(ShowFPS, r) {
    r.Field("f_UpdateInterval", &ShowFPS::f_UpdateInterval);
}

void ShowFPS::Start() {
    rate_.Restart();
}

void ShowFPS::Update() {
    rate_.Count(f_UpdateInterval);
}

void ShowFPS::OnGUI() {
    cv::GUIStyle style;
    style.fontSize = 30;
    style.textColor = cv::Color{1, 0, 0, 1};
    // Label-pass pixels, origin at the top left.
    const float w = static_cast<float>(cv::Screen::width());
    const float h = static_cast<float>(cv::Screen::height());
    // On a 1920 x 1080 screen the box starts at (960, 680) and ends at the bottom edge.
    cv::GUI::Label(cv::Rect{w * 0.5f, h - 400, 400, 400}, fmt::format("FPS:{:.2f}", rate_.fps()),
                   style);
}

}  // namespace game
