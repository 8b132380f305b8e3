#pragma once
// Game services for desktop players, all on this machine:
// - sign-in signs in the OS user;
// - saved games are files "<name>.cvsave" in <data>/cloud/, each holding its description,
//   played time, data and cover PNG, replaced atomically on every commit. A name is letters,
//   digits, "_" and "-" only (at most 64), so no name reaches outside the folder; links and
//   other files there are never read. A damaged or foreign file is refused with its name, and
//   sizes are bounded;
// - two versions of one saved game (the file changed between open and commit) are resolved by
//   the longest played time;
// - the leaderboard is the SQLite file <data>/cloud/leaderboard.sqlite3, best score per player;
// - the selection, leaderboard and achievements screens are overlays drawn in the game.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "sdk/services/game_services.h"

namespace sdk {

class Overlay;

// Bounds of what a saved game may hold.
inline constexpr size_t kMaxSaveNameLength = 64;
inline constexpr size_t kMaxSaveDataBytes = 64 * 1024;
inline constexpr size_t kMaxCoverBytes = 16 * 1024 * 1024;
inline constexpr size_t kMaxDescriptionBytes = 256;
inline constexpr unsigned kMaxListedSaves = 100;

// Letters, digits, "_" and "-", 1 to 64 of them.
bool IsValidSaveName(const std::string& name);

// One saved game file as stored.
struct SavedGameFile {
    SavedGame meta;
    int64_t revision = 0;  // +1 per commit: a change since the open is a second version
    std::vector<uint8_t> data;
    std::vector<uint8_t> cover;
};
std::string EncodeSavedGame(const SavedGameFile& f);
// Throws std::runtime_error saying what is wrong (not the name: the caller adds it).
SavedGameFile DecodeSavedGame(std::string_view bytes);

class LocalServices : public GameServices {
  public:
    // `dataDir` is the game's data folder; empty: no cloud, every saved-game request fails.
    explicit LocalServices(std::filesystem::path dataDir, std::string userName = OsUserName());
    ~LocalServices() override;

    static std::string OsUserName();

    void Initialise(const ServicesConfig& config) override;
    void Authenticate(Done done) override;
    bool IsAuthenticated() const override { return signedIn_; }
    void SignOut() override { signedIn_ = false; }
    void OpenWithAutomaticConflictResolution(const std::string& fileName, Opened done) override;
    void ShowSelectSavedGameUI(const std::string& title, unsigned maxEntries, bool allowCreate,
                               bool allowDelete, Selected done) override;
    void ReadBinaryData(const SavedGame& game, Read done) override;
    void CommitUpdate(const SavedGame& game, const SavedGameUpdate& update,
                      const std::vector<uint8_t>& data, Opened done) override;
    void ReportScore(int64_t score, const std::string& leaderboardId, Done done) override;
    void ShowLeaderboardUI() override;
    void ShowAchievementsUI() override;

    const std::filesystem::path& cloudDir() const { return cloud_; }
    // The saved games in the folder, newest first; damaged ones are left out (and logged).
    std::vector<SavedGame> List() const;
    // Reads one saved game; nullopt with `error` naming it when missing, damaged or foreign.
    std::optional<SavedGameFile> Load(const std::string& name, std::string* error) const;
    // Best scores of a leaderboard, highest first.
    std::vector<std::pair<std::string, int64_t>> TopScores(const std::string& leaderboardId,
                                                           int limit) const;
    // The name of the screen on show ("GameServicesSelect", ...), or "".
    std::string screenShown() const;

  private:
    bool EnsureCloud(std::string* error);
    void DeleteSave(const std::string& name);

    std::filesystem::path cloud_;
    std::string user_;
    ServicesConfig config_;
    bool signedIn_ = false;
    // The version each opened saved game had when opened, to see a change by someone else.
    std::map<std::string, int64_t> openedVersion_;
    std::unique_ptr<Overlay> screen_;
    std::string screenName_;
};

}  // namespace sdk
