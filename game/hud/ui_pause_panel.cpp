#include "game/hud/ui_pause_panel.h"

#include "engine/core/time.h"

namespace game {

CV_REGISTER(UI_PausePanel, r) {}

void UI_PausePanel::OnEnable() {
    _SavedScale = cv::Time::timeScale();
    _Holding = true;
    cv::Time::SetTimeScale(0);
}

void UI_PausePanel::OnDisable() {
    if (!_Holding) return;
    _Holding = false;
    // A resume pressed while the panel was open already set the pace: keep it.
    if (cv::Time::timeScale() == 0) cv::Time::SetTimeScale(_SavedScale);
}

}  // namespace game
