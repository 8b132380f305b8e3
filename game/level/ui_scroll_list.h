#pragma once
// Moves a list of widgets with a scroll bar (the engine has no scroll view): at the scroll
// bar's value 1 the list shows its start, at 0 it is moved by `_Travel` pixels.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/core/engine_types.h"

namespace cv {
class RectTransform;
}

namespace game {

class UI_ScrollList : public cv::Component {
    CV_COMPONENT(UI_ScrollList)
  public:
    cv::Ref<cv::Scrollbar> _Scrollbar;
    cv::Ref<cv::RectTransform> _Content;  // placed from its anchored position at value 1
    cv::Vec2 _Travel;                     // canvas units the content moves from value 1 to 0

    void Awake() override;
    void LateUpdate() override;

  private:
    cv::Vec2 home_;
};

}  // namespace game
