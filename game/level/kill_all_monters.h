#pragma once
// A button target that ends every live monster; nothing at start or each frame.

#include "engine/core/component.h"

namespace game {

class KillAllMonters : public cv::Component {
    CV_COMPONENT(KillAllMonters)
  public:
    void KillAllMonsters();
};

// Sets the life of every monster of MonsterSource::_Monsters to 0. The level controller and
// the HUD offer the same operation.
void KillLiveMonsters();

}  // namespace game
