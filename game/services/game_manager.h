#pragma once
// The one manager of the game-services platform: sign-in, the cloud save of the progress
// snapshot, the kills leaderboard and the achievements screen. Made on first use, kept for
// the whole run.

#include <memory>
#include <vector>

#include "game/core/engine_types.h"
#include "game/core/game_progress.h"

namespace game {

class GameManager {
  public:
    static GameManager& Instance();

    bool Authenticated() const;
    bool Authenticating() const { return mAuthenticating; }
    void Authenticate();
    void SignOut();
    void SaveProgress();
    void LoadFromCloud();
    void PostToLeaderboard();
    void ShowLeaderboardUI();
    void ShowAchievementsUI();
    void CaptureScreenshot();

    // Answers of the platform, on the main thread.
    void SavedGameSelected(bool selected, const std::string& fileName);
    void SavedGameOpened(bool success);
    void SavedGameLoaded(bool success, const std::vector<uint8_t>& data);
    void SavedGameWritten(bool success);

    GameProgress mProgress;  // never replaced: later saves count time from its creation
    bool mAuthenticating = false;
    int mHighestPostedScore = 0;                // since the app started
    bool mSaving = false;                       // the open in flight is for a save, else a load
    std::shared_ptr<cv::Texture> mScreenImage;  // cover of the last save

  private:
    GameManager() = default;
    static inline std::unique_ptr<GameManager> sInstance;
};

}  // namespace game
