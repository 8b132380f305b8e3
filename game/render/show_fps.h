#pragma once
// Prints the frame rate on screen, measured over real-time intervals.

#include "engine/core/component.h"
#include "game/render/frame_rate.h"

namespace game {

class ShowFPS : public cv::Component {
    CV_COMPONENT(ShowFPS)
  public:
    float f_UpdateInterval = 0.5f;  // real seconds

    void Start() override;
    void Update() override;
    void OnGUI() override;

    // The last measured frame rate (0 until the first interval closes).
    float fps() const { return rate_.fps(); }

  private:
    FrameRate rate_;
};

}  // namespace game
