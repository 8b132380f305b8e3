#pragma once
// Game services for tests: every answer is what the test set beforehand, delivered from Pump()
// after the set delay (a slow platform), and every request is recorded.

#include <map>
#include <string>
#include <vector>

#include "sdk/services/game_services.h"

namespace sdk {

class ScriptedServices : public GameServices {
  public:
    // One version of a saved game in the scripted cloud.
    struct Version {
        SavedGame meta;
        std::vector<uint8_t> data;
        std::vector<uint8_t> cover;
    };

    // --- the script ---
    bool signInSucceeds = true;
    RequestStatus openStatus = RequestStatus::Success;
    RequestStatus readStatus = RequestStatus::Success;
    RequestStatus commitStatus = RequestStatus::Success;
    SelectStatus selectStatus = SelectStatus::Selected;
    std::string selectedName;  // the entry the player picks; empty: the first saved game
    double delaySeconds = 0;   // every answer waits this long (0: the next pump)
    // The cloud by file name; a name in `conflicts` has a second version, and the open
    // answers with the one played longest.
    std::map<std::string, Version> cloud;
    std::map<std::string, Version> conflicts;

    // --- what the game asked ---
    std::vector<std::string> calls;  // "Authenticate", "Open Cindervault", "Commit ...", ...
    std::vector<std::pair<int64_t, std::string>> scores;
    ServicesConfig config;
    SavedGameUpdate lastUpdate;
    std::string lastSelectTitle;
    unsigned lastSelectMax = 0;

    void Initialise(const ServicesConfig& c) override;
    void Authenticate(Done done) override;
    bool IsAuthenticated() const override { return signedIn_; }
    void SignOut() override;
    void OpenWithAutomaticConflictResolution(const std::string& fileName, Opened done) override;
    void ShowSelectSavedGameUI(const std::string& title, unsigned maxEntries, bool allowCreate,
                               bool allowDelete, Selected done) override;
    void ReadBinaryData(const SavedGame& game, Read done) override;
    void CommitUpdate(const SavedGame& game, const SavedGameUpdate& update,
                      const std::vector<uint8_t>& data, Opened done) override;
    void ReportScore(int64_t score, const std::string& leaderboardId, Done done) override;
    void ShowLeaderboardUI() override { calls.push_back("ShowLeaderboard"); }
    void ShowAchievementsUI() override { calls.push_back("ShowAchievements"); }

  private:
    bool signedIn_ = false;
};

}  // namespace sdk
