#pragma once
// The fast-forward button: each press cycles x1, x2, x4. The frame loop runs that many whole
// frames per drawn frame, each of the usual length, so a level plays out exactly as at x1,
// only sooner; the game's own time scale (slow motion, pause) still applies within each.

#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"

namespace game {

class UI_FastForward : public cv::Component, public cv::IPointerDownHandler {
    CV_COMPONENT(UI_FastForward)
  public:
    static inline int _Speed = 1;  // frames per drawn frame: 1, 2 or 4

    void Start() override;
    void OnPointerDown(const cv::PointerEventData& e) override;
    // x1 -> x2 -> x4 -> x1.
    void Cycle();

  private:
    void ShowSpeed();
};

}  // namespace game
