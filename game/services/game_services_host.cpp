/*
 * Pumps the platform with unscaled time, so its clock does not follow the game's time scale.
 */
#include "game/services/game_services_host.h"

#include "engine/core/time.h"
#include "game/services/game_manager.h"

namespace game {

CV_REGISTER(GameServicesHost, r) {}

void GameServicesHost::Update() {
    GameManager::Instance().Services().Pump(cv::Time::unscaledDeltaTime());
}

}  // namespace game
