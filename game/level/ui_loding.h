#pragma once
// The loading scene (build index 0): loads build index SceneNum with a progress bar that
// climbs at most one percent per frame; the new scene appears once the bar is full.

#include <memory>

#include "engine/assets/scene_manager.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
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

  private:
    cv::Routine LoadRoutine();
    void ShowBar(float share);
};

// The percentage the bar heads for at a load progress of 0..1: 100 from 0.9 on (the load is
// read and waits for activation), else the progress in whole percent.
int LoadingGoal(float progress);
// The shown percentage after one more frame: one step towards the goal, never down.
int NextLoadingPercent(int now, float progress);

// Every change of scene: remembers the build index and opens the loading scene.
void LoadThroughLoading(int buildIndex);

}  // namespace game
