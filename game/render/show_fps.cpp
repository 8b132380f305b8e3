#include "game/render/show_fps.h"

#include <fmt/format.h>

#include "engine/core/time.h"
#include "engine/render/screen.h"
#include "engine/ui/gui.h"

namespace game {

CV_REGISTER(ShowFPS, r) {
    r.Field("f_UpdateInterval", &ShowFPS::f_UpdateInterval);
}

void ShowFPS::Start() {
    f_LastInterval = cv::Time::realtimeSinceStartup();
    i_Frames = 0;
}

void ShowFPS::Update() {
    ++i_Frames;
    const double now = cv::Time::realtimeSinceStartup();
    if (now > f_LastInterval + f_UpdateInterval) {
        f_Fps = static_cast<float>(i_Frames / (now - f_LastInterval));
        i_Frames = 0;
        f_LastInterval = now;
    }
}

void ShowFPS::OnGUI() {
    cv::GUIStyle style;
    style.fontSize = 30;
    style.textColor = cv::Color{1, 0, 0, 1};
    // Label-pass pixels, origin at the top left.
    const float w = static_cast<float>(cv::Screen::width());
    const float h = static_cast<float>(cv::Screen::height());
    cv::GUI::Label(cv::Rect{w * 0.5f, h - 400, 400, 400}, fmt::format("FPS:{:.2f}", f_Fps), style);
}

}  // namespace game
