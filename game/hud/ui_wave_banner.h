#pragma once
// The banner across the play area that names each stage and wave as it begins
// ("STAGE 2 / 3", "WAVE 3 / 4"), shown for a moment and faded out. It reads the level
// controller's counters and changes nothing.

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace game {

class MonsterSource;

class UI_WaveBanner : public cv::Component {
    CV_COMPONENT(UI_WaveBanner)
  public:
    float _ShowTime = 2.5f;  // seconds a line stays, the last half second fading

    void Start() override;
    void Update() override;

  private:
    void Show(const std::string& line);

    cv::Ref<cv::Text> _Text;
    cv::Ref<MonsterSource> _Source;
    int _Stage = 0;
    int _Wave = 0;
    float _Left = 0;
};

}  // namespace game
