#pragma once
// The game-services platform as the game asks for it: sign-in, saved games with their played
// time, description and cover image, a selection screen, a leaderboard and an achievements
// screen. Every answer is a callback run on the main thread from Pump(), never from inside the
// call that asked, so a caller may change the scene or the store in it.
//
// Two implementations: LocalServices (desktop players: the OS user, saved games under
// <data>/cloud/, a SQLite leaderboard, screens drawn in game) and ScriptedServices (tests:
// every answer as the test dictates).

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace sdk {

enum class RequestStatus { Success, Failure, TimeoutError, InternalError };
enum class SelectStatus { Selected, BackedOut, Failure };

// One saved game as the platform describes it.
struct SavedGame {
    std::string fileName;  // also its name in the selection screen
    std::string description;
    double playedMillis = 0;
    int64_t modifiedUnix = 0;  // seconds
    bool IsOpen() const { return !fileName.empty(); }
};

// A change committed to an opened saved game beside its new data.
struct SavedGameUpdate {
    double playedMillis = 0;
    std::string description;
    std::vector<uint8_t> coverPng;
};

// Of two versions of one saved game, the one played longest wins (the first on a tie).
const SavedGame& ResolveConflict(const SavedGame& a, const SavedGame& b);

// Settings of the platform client (values from assets/settings.json "services").
struct ServicesConfig {
    bool savedGames = true;
    std::string leaderboardId;  // the default leaderboard of the leaderboard screen
};

class GameServices {
  public:
    using Done = std::function<void(bool success)>;
    using Opened = std::function<void(RequestStatus, const SavedGame&)>;
    using Selected = std::function<void(SelectStatus, const SavedGame&)>;
    using Read = std::function<void(RequestStatus, const std::vector<uint8_t>&)>;

    virtual ~GameServices() = default;

    virtual void Initialise(const ServicesConfig& config) = 0;
    virtual void Authenticate(Done done) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual void SignOut() = 0;
    // Opens (or creates) a saved game by file name; conflicts go to ResolveConflict.
    virtual void OpenWithAutomaticConflictResolution(const std::string& fileName, Opened done) = 0;
    virtual void ShowSelectSavedGameUI(const std::string& title, unsigned maxEntries,
                                       bool allowCreate, bool allowDelete, Selected done) = 0;
    virtual void ReadBinaryData(const SavedGame& game, Read done) = 0;
    virtual void CommitUpdate(const SavedGame& game, const SavedGameUpdate& update,
                              const std::vector<uint8_t>& data, Opened done) = 0;
    virtual void ReportScore(int64_t score, const std::string& leaderboardId, Done done) = 0;
    virtual void ShowLeaderboardUI() = 0;
    virtual void ShowAchievementsUI() = 0;

    // Runs the answers that are due; `realSeconds` is the unscaled time since the last pump.
    void Pump(double realSeconds);
    // Answers waiting to be delivered.
    size_t Pending() const { return queue_.size(); }

  protected:
    // Queues `answer` to run from Pump after `delaySeconds` of real time (0: the next pump).
    void Post(std::function<void()> answer, double delaySeconds = 0);
    // The usual answer: `done(args...)` from Pump, when the caller gave a `done`.
    template <class Callback, class... Args>
    void Answer(Callback done, double delaySeconds, Args... args) {
        Post(
            [done = std::move(done), ... args = std::move(args)] {
                if (done) done(args...);
            },
            delaySeconds);
    }

  private:
    struct Item {
        double due;
        std::function<void()> fn;
    };
    std::deque<Item> queue_;
    double clock_ = 0;
};

}  // namespace sdk
