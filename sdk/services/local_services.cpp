/*
 * Plays the part of an online game service on the local disk: each saved game is a file in the
 * cloud folder, scores are rows of a SQLite table, and the screens are overlays. Requests do their
 * disk work inside the call and queue just the answer through Post, so the caller hears the result
 * from a later Pump. Authenticate comes first, because its answer sets signedIn_, which the save,
 * score and screen requests test. Opening a save notes its revision in openedVersion_; reading and
 * committing need that note, and a commit that gets as far as comparing revisions drops it.
 */
#include "sdk/services/local_services.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/output_file.h"
#include "engine/core/world.h"
#include "engine/platform/paths.h"
#include "sdk/services/overlay.h"

namespace sdk {

namespace {

constexpr const char* kMagic = "CVSAVE1\n";
// Limit on the JSON line that follows kMagic; DecodeSavedGame refuses a longer one before parsing
// it.
constexpr size_t kMaxHeaderBytes = 4096;
constexpr const char* kExtension = ".cvsave";
constexpr const char* kLeaderboardFile = "leaderboard.sqlite3";
// Answers come a moment later, as a network platform's would.
constexpr double kAnswerDelay = 0.2;

int64_t NowUnix() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Reads a regular file inside the folder without following a link; nullopt when absent.
std::optional<std::string> ReadNoFollow(const std::filesystem::path& file, size_t maxBytes,
                                        std::string* error) {
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link.
    int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // A missing file leaves the error text untouched. Load passes that on, and opening a save
        // relies on it to tell a new save from an unreadable one.
        if (errno != ENOENT && error) *error = "cannot be opened (not a plain file?)";
        return std::nullopt;
    }
    struct stat st {};
    std::string out;
    // The checks use the open descriptor rather than the path, so they describe the same file that
    // is read below even if the path is replaced meanwhile.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok && error) *error = "is not a plain file";
    // Checked before the buffer is sized, so an oversized file costs no memory.
    if (ok && static_cast<uintmax_t>(st.st_size) > maxBytes) {
        ok = false;
        if (error) *error = "is larger than a saved game can be";
    }
    if (ok) {
        out.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        // One read may return fewer bytes than asked for, so it repeats until the buffer is full.
        // An error or an early end of file leaves the count short, and the result is refused.
        while (done < out.size()) {
            ssize_t n = ::read(fd, out.data() + done, out.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        if (done != out.size()) {
            ok = false;
            if (error) *error = "cannot be read";
        }
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return out;
}

// Whole minutes, rounded down: 3,900,000 ms is 65 minutes and gives "1h 05m". The extra "0" keeps
// the minutes at two digits.
std::string PlayedText(double ms) {
    long minutes = static_cast<long>(ms / 60000.0);
    return std::to_string(minutes / 60) + "h " + (minutes % 60 < 10 ? "0" : "") +
           std::to_string(minutes % 60) + "m";
}

// Owns one connection to the scores database. The handle is null after any failed step of the
// constructor, so callers must test it before use; closing a null handle in the destructor does
// nothing.
struct Db {
    sqlite3* db = nullptr;
    explicit Db(const std::filesystem::path& file, bool create) {
        int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
        if (sqlite3_open_v2(file.c_str(), &db, flags | SQLITE_OPEN_NOFOLLOW, nullptr) !=
            SQLITE_OK) {
            // SQLite can hand back a handle even when opening fails, and it still has to be
            // closed.
            sqlite3_close(db);
            db = nullptr;
            return;
        }
        // Waits up to 500 ms for a lock held by another connection instead of failing at once.
        sqlite3_busy_timeout(db, 500);
        // The primary key allows one row per player on each board, and the ON CONFLICT clause in
        // ReportScore depends on it.
        if (sqlite3_exec(db,
                         "CREATE TABLE IF NOT EXISTS scores (board TEXT NOT NULL, player TEXT NOT "
                         "NULL, score INTEGER NOT NULL, PRIMARY KEY (board, player))",
                         nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            db = nullptr;
        }
    }
    ~Db() { sqlite3_close(db); }
};

}  // namespace

// A name becomes part of a file path in Load, CommitUpdate and DeleteSave, so dots and slashes are
// refused and the path stays inside the cloud folder. Empty names and names over the length limit
// are refused too.
bool IsValidSaveName(const std::string& name) {
    if (name.empty() || name.size() > kMaxSaveNameLength) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

// Layout: the magic, the header as one line of JSON, the save data, then the cover. Without
// indentation dump() writes a single line and escapes newlines inside strings, so the first
// newline after the magic ends the header. The file name is not stored; Load takes it from the
// name it was asked for.
std::string EncodeSavedGame(const SavedGameFile& f) {
    nlohmann::json h = {
        {"description", f.meta.description},   {"playedMillis", f.meta.playedMillis},
        {"modifiedUnix", f.meta.modifiedUnix}, {"revision", f.revision},
        {"dataBytes", f.data.size()},          {"coverBytes", f.cover.size()}};
    std::string out = kMagic;
    out += h.dump();
    out += '\n';
    out.append(f.data.begin(), f.data.end());
    out.append(f.cover.begin(), f.cover.end());
    return out;
}

// Reverses EncodeSavedGame and throws on the first thing that does not fit. The messages begin
// with a verb because Load puts "saved game 'name'" in front of them.
SavedGameFile DecodeSavedGame(std::string_view bytes) {
    const std::string_view magic = kMagic;
    if (!bytes.starts_with(magic)) throw std::runtime_error("is not a saved game of this game");
    bytes.remove_prefix(magic.size());
    size_t nl = bytes.find('\n');
    if (nl == std::string_view::npos || nl > kMaxHeaderBytes)
        throw std::runtime_error("is damaged: no header");
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object and so
    // fails the description check below.
    nlohmann::json h = nlohmann::json::parse(bytes.substr(0, nl), nullptr, false);
    bytes.remove_prefix(nl + 1);
    auto number = [&](const char* k) -> const nlohmann::json& {
        if (!h.is_object() || !h.contains(k) || !h[k].is_number())
            throw std::runtime_error(std::string("is damaged: header has no number \"") + k + "\"");
        return h[k];
    };
    if (!h.is_object() || !h.contains("description") || !h["description"].is_string())
        throw std::runtime_error("is damaged: header has no description");
    SavedGameFile f;
    f.meta.description = h["description"].get<std::string>();
    f.meta.playedMillis = number("playedMillis").get<double>();
    // A fraction or 1e70 is no count: converting it would be undefined.
    auto whole = [&](const char* k) {
        const nlohmann::json& v = number(k);
        if (!v.is_number_integer())
            throw std::runtime_error(std::string("is damaged: \"") + k +
                                     "\" is not a whole number");
        return v.get<int64_t>();
    };
    f.meta.modifiedUnix = whole("modifiedUnix");
    f.revision = whole("revision");
    const nlohmann::json &d = number("dataBytes"), &c = number("coverBytes");
    // The parser stores whole numbers without a minus sign as unsigned, so a fraction is refused
    // here as well as a negative size.
    if (!d.is_number_unsigned() || !c.is_number_unsigned())
        throw std::runtime_error("is damaged: negative sizes");
    const uint64_t dataBytes = d.get<uint64_t>(), coverBytes = c.get<uint64_t>();
    // Each size is bounded before the two are added below, so a huge pair cannot wrap round to a
    // sum that happens to match.
    if (f.meta.description.size() > kMaxDescriptionBytes || dataBytes > kMaxSaveDataBytes ||
        coverBytes > kMaxCoverBytes || !(f.meta.playedMillis >= 0))
        throw std::runtime_error("is damaged: a size or time out of bounds");
    // The rest of the file must be exactly data plus cover: sizes 10 and 3 need 13 bytes after the
    // header line, and both a truncated file and trailing bytes are refused.
    if (dataBytes + coverBytes != bytes.size())
        throw std::runtime_error("is damaged: its length does not match its header");
    f.data.assign(bytes.begin(), bytes.begin() + static_cast<long>(dataBytes));
    f.cover.assign(bytes.begin() + static_cast<long>(dataBytes), bytes.end());
    return f;
}

// An empty data folder leaves cloud_ empty rather than making it a relative "cloud". The other
// methods take an empty cloud_ to mean there is no storage.
LocalServices::LocalServices(std::filesystem::path dataDir, std::string userName)
    : cloud_(dataDir.empty() ? std::filesystem::path() : dataDir / "cloud"),
      user_(std::move(userName)) {}

LocalServices::~LocalServices() = default;

// Tries the system's user database, then the USER variable, then a fixed name, skipping empty
// values, so the result is not empty.
std::string LocalServices::OsUserName() {
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name && *pw->pw_name)
        return pw->pw_name;
    if (const char* u = std::getenv("USER"); u && *u) return u;
    return "player";
}

void LocalServices::Initialise(const ServicesConfig& config) {
    config_ = config;
}

// Creates the folder on demand and turns an exception into false with its message, so callers need
// no try block of their own.
bool LocalServices::EnsureCloud(std::string* error) {
    if (cloud_.empty()) {
        if (error) *error = "no data folder for saved games";
        return false;
    }
    try {
        cv::CreateDirectories(cloud_);
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

// Success needs a user name and a usable folder. That is decided now, but signedIn_ changes when
// the answer is delivered, so requests made in between still see the old state.
void LocalServices::Authenticate(Done done) {
    std::string err;
    const bool ok = !user_.empty() && EnsureCloud(&err);
    if (!ok) cv::Log::Warn("game services: cannot sign in: {}", err);
    Post(
        [this, ok, done = std::move(done)] {
            signedIn_ = ok;
            if (done) done(ok);
        },
        kAnswerDelay);
}

// Has three outcomes: the save; nullopt with no error text when the file does not exist; nullopt
// with a text when the name, the folder or the contents are refused. Callers tell the last two
// apart by whether the text is empty.
std::optional<SavedGameFile> LocalServices::Load(const std::string& name,
                                                 std::string* error) const {
    auto fail = [&](const std::string& why) {
        if (error) *error = "saved game '" + name + "' " + why;
        return std::nullopt;
    };
    if (!IsValidSaveName(name)) return fail("has a name that is not allowed");
    if (cloud_.empty()) return fail("cannot be read: no data folder");
    std::string why;
    // The size limit is both content limits plus room for the magic and the header line.
    std::optional<std::string> bytes =
        ReadNoFollow(cloud_ / (name + kExtension), kMaxSaveDataBytes + kMaxCoverBytes + 8192, &why);
    if (!bytes) return why.empty() ? std::nullopt : fail(why);
    try {
        SavedGameFile f = DecodeSavedGame(*bytes);
        f.meta.fileName = name;
        return f;
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

std::vector<SavedGame> LocalServices::List() const {
    std::vector<SavedGame> out;
    std::error_code ec;
    if (cloud_.empty() || !std::filesystem::is_directory(cloud_, ec)) return out;
    unsigned seen = 0;
    for (const auto& e : std::filesystem::directory_iterator(cloud_, ec)) {
        // Counts every entry, including unrelated files, so a crowded folder cannot keep the
        // listing busy without end.
        if (++seen > 4 * kMaxListedSaves) break;
        const std::filesystem::path& p = e.path();
        // is_regular_file follows links, so links need their own test; ReadNoFollow would refuse
        // them anyway.
        if (p.extension() != kExtension || !e.is_regular_file(ec) || e.is_symlink(ec)) continue;
        const std::string name = p.stem().string();
        if (!IsValidSaveName(name)) continue;
        std::string err;
        if (std::optional<SavedGameFile> f = Load(name, &err))
            out.push_back(f->meta);
        else if (!err.empty())
            cv::Log::Warn("game services: {}", err);
        if (out.size() >= kMaxListedSaves) break;
    }
    // Newest first; equal times fall back to the file name, so the order is the same from one call
    // to the next.
    std::sort(out.begin(), out.end(), [](const SavedGame& a, const SavedGame& b) {
        return a.modifiedUnix != b.modifiedUnix ? a.modifiedUnix > b.modifiedUnix
                                                : a.fileName < b.fileName;
    });
    return out;
}

// An existing save answers with its details, and an absent one succeeds with just its name and
// writes nothing yet. The status and details are settled here and copied into the queued answer,
// so later changes on disk do not alter it.
void LocalServices::OpenWithAutomaticConflictResolution(const std::string& fileName, Opened done) {
    RequestStatus status = RequestStatus::Success;
    SavedGame game;
    std::string err;
    if (!signedIn_ || !EnsureCloud(&err)) {
        status = RequestStatus::Failure;
    } else if (!IsValidSaveName(fileName)) {
        err = "saved game name '" + fileName + "' is not allowed";
        status = RequestStatus::Failure;
    } else if (std::optional<SavedGameFile> f = Load(fileName, &err)) {
        game = f->meta;
        openedVersion_[fileName] = f->revision;
    } else if (err.empty()) {
        // A new saved game: made by its first commit.
        game.fileName = fileName;
        // Commits to a new file start at revision 1, so if one appears before this save is
        // committed, it differs from -1 and is treated as a conflict.
        openedVersion_[fileName] = -1;
    } else {
        status = RequestStatus::InternalError;  // damaged: refused, left as it is
    }
    if (!err.empty()) cv::Log::Warn("game services: {}", err);
    Post(
        [status, game, done = std::move(done)] {
            if (done) done(status, game);
        },
        kAnswerDelay);
}

void LocalServices::ReadBinaryData(const SavedGame& game, Read done) {
    std::string err;
    std::optional<SavedGameFile> f;
    // The file is read afresh, so the data is what is on disk at this call rather than at the
    // open. A save that was not opened, or whose note a commit has dropped, answers Failure.
    if (signedIn_ && openedVersion_.count(game.fileName)) f = Load(game.fileName, &err);
    if (!err.empty()) cv::Log::Warn("game services: {}", err);
    RequestStatus status = f ? RequestStatus::Success : RequestStatus::Failure;
    std::vector<uint8_t> data = f ? std::move(f->data) : std::vector<uint8_t>();
    Post(
        [status, data = std::move(data), done = std::move(done)] {
            if (done) done(status, data);
        },
        kAnswerDelay);
}

// Writes a new version of an opened save, unless a longer played one was stored since the open.
// Contents over the limits are refused before the disk is touched, and the save then stays open
// for another try.
void LocalServices::CommitUpdate(const SavedGame& game, const SavedGameUpdate& update,
                                 const std::vector<uint8_t>& data, Opened done) {
    RequestStatus status = RequestStatus::Failure;
    SavedGame result = game;
    std::string err;
    auto opened = openedVersion_.find(game.fileName);
    if (!signedIn_ || opened == openedVersion_.end()) {
        err = "saved game '" + game.fileName + "' is not open";
    } else if (data.size() > kMaxSaveDataBytes || update.coverPng.size() > kMaxCoverBytes ||
               update.description.size() > kMaxDescriptionBytes) {
        err = "saved game '" + game.fileName + "' would be larger than allowed";
    } else {
        SavedGameFile next;
        next.meta = {game.fileName, update.description, update.playedMillis, NowUnix()};
        next.data = data;
        next.cover = update.coverPng;
        std::string loadErr;
        std::optional<SavedGameFile> current = Load(game.fileName, &loadErr);
        // One above the version on disk, or 1 when there is none.
        next.revision = (current ? current->revision : 0) + 1;
        // Someone else committed since the open: the longest played version stays.
        if (current && current->revision != opened->second &&
            &ResolveConflict(next.meta, current->meta) == &current->meta) {
            // ResolveConflict returns a reference to one of its arguments, so comparing addresses
            // shows which won. Say the save was opened at revision 3 and the disk now holds
            // revision 4 with 60,000 ms played: a commit with 50,000 ms is dropped, and the caller
            // gets Success with the stored details. On a tie the new version wins, being the first
            // argument.
            result = current->meta;
            status = RequestStatus::Success;
            cv::Log::Info(
                "game services: saved game '{}' changed meanwhile; the longer played "
                "version is kept",
                game.fileName);
        } else if (cv::WriteOwnFile(cloud_, game.fileName + kExtension, EncodeSavedGame(next), true,
                                    &err)) {
            result = next.meta;
            status = RequestStatus::Success;
        }
        // Dropped whether the write worked, failed or gave way to the stored version, so the next
        // commit needs a fresh open.
        openedVersion_.erase(game.fileName);
    }
    if (!err.empty()) cv::Log::Warn("game services: {}", err);
    Post(
        [status, result, done = std::move(done)] {
            if (done) done(status, result);
        },
        kAnswerDelay);
}

void LocalServices::DeleteSave(const std::string& name) {
    if (!IsValidSaveName(name) || cloud_.empty()) return;
    std::error_code ec;
    // The error code overload does not throw, and a file that is already gone is no error.
    std::filesystem::remove(cloud_ / (name + kExtension), ec);
}

void LocalServices::ShowSelectSavedGameUI(const std::string& title, unsigned maxEntries,
                                          bool /*allowCreate*/, bool allowDelete, Selected done) {
    // Only one platform screen at a time; a new request replaces the old one.
    auto answer = std::make_shared<Selected>(std::move(done));
    // Each button gets a copy of this function, and the copies share one callback through the
    // pointer. The screen is closed but not destroyed here, since finish runs from callbacks
    // handed to that same Overlay. The answer has no delay and runs at the next Pump.
    auto finish = [this, answer](SelectStatus s, const SavedGame& g) {
        if (screen_) screen_->Close();
        screenName_.clear();
        Post([answer, s, g] {
            if (*answer) (*answer)(s, g);
        });
    };
    // Refusal goes through finish as well, so the caller still gets an answer and a screen left
    // from an earlier request is closed.
    if (!signedIn_ || !cv::World::currentOrNull()) {
        finish(SelectStatus::Failure, {});
        return;
    }
    screen_ = std::make_unique<Overlay>("GameServicesSelect", title);
    screenName_ = "GameServicesSelect";
    std::vector<SavedGame> games = List();
    // The list is sorted newest first, so cutting five saves to a maxEntries of 3 drops the two
    // oldest.
    if (games.size() > maxEntries) games.resize(maxEntries);
    if (games.empty()) screen_->AddText("No saved games yet.");
    for (size_t i = 0; i < games.size(); ++i) {
        // Copied because the callbacks below outlive the local list.
        const SavedGame g = games[i];
        std::string label = g.fileName + "  " + PlayedText(g.playedMillis) + "  " + g.description;
        auto pick = [finish, g] { finish(SelectStatus::Selected, g); };
        if (allowDelete)
            screen_->AddRow("SavedGame" + std::to_string(i), label, pick,
                            "DeleteSavedGame" + std::to_string(i), "Delete", [this, finish, g] {
                                DeleteSave(g.fileName);
                                // Deleting ends the selection as BackedOut; the list is not
                                // redrawn, so the game has to ask again to show what remains.
                                finish(SelectStatus::BackedOut, {});
                            });
        else
            screen_->AddRow("SavedGame" + std::to_string(i), label, pick);
    }
    screen_->SetBack("Back", [finish] { finish(SelectStatus::BackedOut, {}); });
}

// Keeps the player's best score per board: with 120 stored, reporting 90 leaves 120 and reporting
// 150 replaces it. The answer is true when the statement ran, even if the stored score did not
// change.
void LocalServices::ReportScore(int64_t score, const std::string& leaderboardId, Done done) {
    bool ok = false;
    std::string err;
    if (signedIn_ && !leaderboardId.empty() && EnsureCloud(&err)) {
        Db db(cloud_ / kLeaderboardFile, true);
        sqlite3_stmt* st = nullptr;
        if (db.db &&
            sqlite3_prepare_v2(db.db,
                               "INSERT INTO scores (board, player, score) VALUES (?1, ?2, ?3) "
                               "ON CONFLICT (board, player) DO UPDATE SET score = "
                               "MAX(score, excluded.score)",
                               -1, &st, nullptr) == SQLITE_OK) {
            // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
            sqlite3_bind_text(st, 1, leaderboardId.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, user_.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(st, 3, score);
            ok = sqlite3_step(st) == SQLITE_DONE;
        }
        // Must come before db goes out of scope, because sqlite3_close refuses a connection that
        // still has an open statement. Finalizing a null statement does nothing.
        sqlite3_finalize(st);
        if (!ok) cv::Log::Warn("game services: cannot keep the score in the leaderboard");
    }
    Post([ok, done = std::move(done)] {
        if (done) done(ok);
    });
}

std::vector<std::pair<std::string, int64_t>> LocalServices::TopScores(
    const std::string& leaderboardId, int limit) const {
    std::vector<std::pair<std::string, int64_t>> out;
    std::error_code ec;
    // Looking at the scores does not create the database; without a file the list is empty.
    if (cloud_.empty() || !std::filesystem::exists(cloud_ / kLeaderboardFile, ec)) return out;
    Db db(cloud_ / kLeaderboardFile, false);
    sqlite3_stmt* st = nullptr;
    // Best score first, with equal scores ordered by player name so that the ranking is
    // repeatable.
    if (db.db && sqlite3_prepare_v2(db.db,
                                    "SELECT player, score FROM scores WHERE board = ?1 ORDER BY "
                                    "score DESC, player LIMIT ?2",
                                    -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, leaderboardId.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 2, limit);
        while (sqlite3_step(st) == SQLITE_ROW)
            out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                             sqlite3_column_int64(st, 1));
    }
    sqlite3_finalize(st);
    return out;
}

// Has no callback, so without a sign-in or a world it returns quietly. Places are numbered by
// position: two equal scores at the top show as 1 and 2.
void LocalServices::ShowLeaderboardUI() {
    if (!signedIn_ || !cv::World::currentOrNull()) return;
    screen_ = std::make_unique<Overlay>("GameServicesLeaderboard", "Leaderboard: kills");
    screenName_ = "GameServicesLeaderboard";
    auto top = TopScores(config_.leaderboardId, 6);
    if (top.empty()) screen_->AddText("No scores yet.");
    for (size_t i = 0; i < top.size(); ++i)
        screen_->AddText(std::to_string(i + 1) + ".  " + top[i].first + "   " +
                         std::to_string(top[i].second));
    screen_->SetBack("Back", [this] {
        screen_->Close();
        screenName_.clear();
    });
}

void LocalServices::ShowAchievementsUI() {
    if (!signedIn_ || !cv::World::currentOrNull()) return;
    screen_ = std::make_unique<Overlay>("GameServicesAchievements", "Achievements");
    screenName_ = "GameServicesAchievements";
    screen_->AddText("No achievements yet.");
    screen_->SetBack("Back", [this] {
        screen_->Close();
        screenName_.clear();
    });
}

// A closed Overlay stays in screen_ until the next one replaces it, so open() has to be tested as
// well as the pointer.
std::string LocalServices::screenShown() const {
    return screen_ && screen_->open() ? screenName_ : std::string();
}

}  // namespace sdk
