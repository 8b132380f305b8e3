#pragma once
// The loading scene (build index 0): loads build index SceneNum with a progress bar that
// climbs at most one percent per frame; the new scene appears once the bar is full.

#include <memory>

#include "engine/core/component.h"
#include "game/core/engine_types.h"

namespace game {

class UI_Loding : public cv::Component {
    CV_COMPONENT(UI_Loding)
  public:
    static inline int SceneNum = 1;  // build index to load next; the menu at app start

    cv::Ref<cv::Image> _LoadingSlider;  // scene data; its material float "_Loading" is 0..1
    int nowProcess = 0;                 // shown percentage, 0..100
    std::shared_ptr<cv::AsyncOperation> async;

    void Start() override;
    void Update() override;

    void ShowProgressBar();
};

}  // namespace game
