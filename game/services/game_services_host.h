#pragma once
// Delivers the game-services answers on the main thread: once a frame it pumps the platform
// of GameManager with the real frame time. Made by GameManager on a persistent object.

#include "engine/core/component.h"

namespace game {

class GameServicesHost : public cv::Component {
    CV_COMPONENT(GameServicesHost)
  public:
    void Update() override;
};

}  // namespace game
