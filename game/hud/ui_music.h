#pragma once
// The level's music loop on its own audio source: the source's clip, or the endless loop
// when the level is played in endless mode.

#include "engine/assets/resources.h"
#include "engine/core/component.h"
#include "game/core/engine_types.h"

namespace game {

class UI_Music : public cv::Component {
    CV_COMPONENT(UI_Music)
  public:
    cv::AssetRef<cv::AudioClip> _EndlessClip;

    void Start() override;
};

}  // namespace game
