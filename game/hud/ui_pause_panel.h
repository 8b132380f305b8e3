#pragma once
// A panel that holds the game still while it is open (the settings panel, the pause
// screen): time stops when it opens and the old pace comes back when it closes, unless
// something else changed the pace meanwhile.

#include "engine/core/component.h"

namespace game {

class UI_PausePanel : public cv::Component {
    CV_COMPONENT(UI_PausePanel)
  public:
    void OnEnable() override;
    void OnDisable() override;

  private:
    float _SavedScale = 1;
    bool _Holding = false;
};

}  // namespace game
