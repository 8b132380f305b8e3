#pragma once
// The voice of things that come and go: shots without a tracer, impacts, landings, turrets.
// They play here, on one source that lives as long as the HUD, instead of each carrying an
// audio source: a spawn then makes no more engine objects than it did, so the objects of a
// run, and with them its outcome, stay as they were. Sounds of the world play from where
// they happen, with this source's distance settings.

#include "engine/assets/resources.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/core/engine_types.h"

namespace game {

class UI_Sounds : public cv::Component {
    CV_COMPONENT(UI_Sounds)
  public:
    // Over whatever sounds; nothing without a clip or with no UI_Sounds in the scene.
    static void Play(const cv::AssetRef<cv::AudioClip>& clip, float volume = 1);
    // The same, heard from `at` in the world.
    static void PlayAt(const cv::AssetRef<cv::AudioClip>& clip, cv::Vec3 at, float volume = 1);

    void Awake() override;
};

}  // namespace game
