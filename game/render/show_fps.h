#pragma once
// Prints the frame rate on screen, measured over real-time intervals.

#include "engine/core/component.h"

namespace game {

class ShowFPS : public cv::Component {
    CV_COMPONENT(ShowFPS)
  public:
    float f_UpdateInterval = 0.5f;  // real seconds

    void Start() override;
    void Update() override;
    void OnGUI() override;

    // The last measured frame rate (0 until the first interval closes).
    float fps() const { return f_Fps; }

  private:
    double f_LastInterval = 0;  // real seconds
    int i_Frames = 0;
    float f_Fps = 0;
};

}  // namespace game
