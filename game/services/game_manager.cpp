#include "game/services/game_manager.h"

namespace game {

GameManager& GameManager::Instance() {
    if (!sInstance) sInstance.reset(new GameManager());
    return *sInstance;
}

bool GameManager::Authenticated() const {
    return false;
}  // the platform's local user

void GameManager::Authenticate() {}

void GameManager::SignOut() {}

void GameManager::SaveProgress() {}

void GameManager::LoadFromCloud() {}

void GameManager::PostToLeaderboard() {}

void GameManager::ShowLeaderboardUI() {}

void GameManager::ShowAchievementsUI() {}

void GameManager::CaptureScreenshot() {}

void GameManager::SavedGameSelected(bool, const std::string&) {}

void GameManager::SavedGameOpened(bool) {}

void GameManager::SavedGameLoaded(bool, const std::vector<uint8_t>&) {}

void GameManager::SavedGameWritten(bool) {}

}  // namespace game
