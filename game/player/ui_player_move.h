#pragma once
// The movement stick: one finger moves the knob within the circle; the knob's offset is the
// player's movement input. Its radius is the display's size unit.
//
// Display positions are screen pixels with z = 0 (the HUD canvas is unscaled), so touch
// positions compare with them directly. The knob rests at its parent's origin, which the
// layout puts at the stick centre.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/core/engine_types.h"

namespace game {

class UI_PlayerMove : public cv::Component {
    CV_COMPONENT(UI_PlayerMove)
  public:
    static inline float _distance = 0;   // stick radius, screen pixels
    static inline int _M_Fingerid = -1;  // finger holding the stick; -1 none

    void Start() override;
    void Update() override;

  private:
    // Glides the knob one frame's share back to its rest.
    void EaseBack(float dt);

    cv::Ref<cv::Image> _UI_rocker;               // the knob: sibling "UI_rocker"
    cv::Ref<cv::GameObject> _UI_rockerDistance;  // rim marker: sibling "UI_rockerDistance"
};

// A sibling of `self` by name (a root object's siblings are the other roots), inactive ones
// included; null when there is none.
cv::GameObject* FindSibling(const cv::Component& self, const char* name);

}  // namespace game
