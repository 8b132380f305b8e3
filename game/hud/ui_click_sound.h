#pragma once
// The click a button or toggle makes when it is pressed, for every widget of the scene that
// makes no sound of its own: one play of its source's clip in each frame that took a click.
// Its source should run on real time, so the pause and settings panels click too.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "game/core/engine_types.h"

namespace game {

class UI_ClickSound : public cv::Component {
    CV_COMPONENT(UI_ClickSound)
  public:
    // Widgets on or below these play their own sounds (the item box, the upgrade page).
    std::vector<cv::Ref<cv::GameObject>> _OwnSound;

    void Start() override;
    void LateUpdate() override;

  private:
    bool MakesOwnSound(const cv::GameObject* widget) const;

    cv::Ref<cv::AudioSource> _Source;
    uint64_t _Seen = 0;
};

}  // namespace game
