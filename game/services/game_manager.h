#pragma once
// The one manager of the game-services platform: sign-in, the cloud save of the progress
// snapshot, the kills leaderboard and the achievements screen. Made on first use, kept for
// the whole run. The platform is LocalServices on the data folder unless a test sets another.

#include <memory>
#include <string>
#include <vector>

#include "game/core/engine_types.h"
#include "game/core/game_progress.h"
#include "sdk/services/game_services.h"

namespace game {

class GameManager {
  public:
    static constexpr const char* kSavedGameName = "Cindervault";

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
    void SavedGameSelected(sdk::SelectStatus status, const sdk::SavedGame& game);
    void SavedGameOpened(sdk::RequestStatus status, const sdk::SavedGame& game);
    void SavedGameLoaded(sdk::RequestStatus status, const std::vector<uint8_t>& data);
    void SavedGameWritten(sdk::RequestStatus status, const sdk::SavedGame& game);

    // The platform; made on first use. Tests hand in their own (this also forgets the
    // sign-in and the posted score, as an app restart would).
    sdk::GameServices& Services();
    void SetServices(std::unique_ptr<sdk::GameServices> s);
    // The kills leaderboard id (assets/settings.json "services"/"leaderboardKills").
    static std::string KillsLeaderboardId();

    GameProgress mProgress;  // never replaced: later saves count time from its creation
    bool mAuthenticating = false;
    int mHighestPostedScore = 0;        // since the app started
    bool mSaving = false;               // the open in flight is for a save, else a load
    std::vector<uint8_t> mScreenImage;  // cover of the last save, PNG

  private:
    GameManager() = default;
    // Makes sure the answers are pumped each frame in the running world.
    void EnsurePump();

    std::unique_ptr<sdk::GameServices> services_;
    std::string openedName_;  // the saved game being read, for messages
    static inline std::unique_ptr<GameManager> sInstance;
};

}  // namespace game
