#pragma once
// Developer component: buttons in the scene data fill the store with test progress or wipe it.
// It does nothing at start or each frame.

#include "engine/core/component.h"

namespace game {

class PlayerPrefas : public cv::Component {
    CV_COMPONENT(PlayerPrefas)
  public:
    // 1000 stars, 9999999 money, and scenes 00..20 passed at difficulties 2 and 3; logs each
    // two-digit number as it goes.
    void SetPrefas();
    // Deletes every key: the game is back at its first run.
    void ClearPlayerPrefas();
};

}  // namespace game
