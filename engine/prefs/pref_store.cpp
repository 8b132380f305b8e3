#include "engine/prefs/pref_store.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/utf8.h"

namespace cv {
namespace fs = std::filesystem;

namespace {

// Stamped into the file header (PRAGMA application_id) so a store is told from
// any other SQLite file before SQLite is let near it. Bytes "CVPF".
constexpr uint32_t kApplicationId = 0x43565046;
// PRAGMA user_version of the layout below; a larger one is a newer game's.
constexpr int kSchemaVersion = 1;
// No declared type on `value`, so SQLite keeps each value as given: INTEGER,
// REAL or TEXT is the entry's type.
constexpr const char* kSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
// Another process (a player's sqlite3 shell) may hold the lock briefly: opening
// waits for it. Flushes run inside frames and never wait; a busy flush is
// retried by the next one.
constexpr int kBusyTimeoutMs = 2000;

std::string Problem(sqlite3* db, const std::string& doing) {
    return fmt::format("{}: {}", doing, db ? sqlite3_errmsg(db) : "out of memory");
}

// What the first 100 bytes of an existing file say, read without SQLite so a
// foreign database (and its journal) is never touched.
enum class FileKind { Empty, Store, NotSqlite, ForeignSqlite };

FileKind Inspect(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw PrefsError(file, std::string("cannot open: ") + std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw PrefsError(file, "cannot open: not a regular file");
    }
    std::array<unsigned char, 100> h{};
    ssize_t got = 0;
    while (got < static_cast<ssize_t>(h.size())) {
        ssize_t n = ::read(fd, h.data() + got, h.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += n;
    }
    ::close(fd);
    if (st.st_size == 0) return FileKind::Empty;
    if (got < static_cast<ssize_t>(h.size()) || std::memcmp(h.data(), "SQLite format 3", 16) != 0)
        return FileKind::NotSqlite;
    uint32_t appId = (uint32_t(h[68]) << 24) | (uint32_t(h[69]) << 16) | (uint32_t(h[70]) << 8) |
                     uint32_t(h[71]);
    return appId == kApplicationId ? FileKind::Store : FileKind::ForeignSqlite;
}

void Exec(sqlite3* db, const fs::path& file, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = fmt::format("{}: {}", sql, err ? err : sqlite3_errmsg(db));
        sqlite3_free(err);
        throw PrefsError(file, msg);
    }
}

int QueryInt(sqlite3* db, const fs::path& file, const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        throw PrefsError(file, Problem(db, sql));
    int rc = sqlite3_step(st);
    int v = rc == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw PrefsError(file, Problem(db, sql));
    return v;
}

void CheckIntact(sqlite3* db, const fs::path& file) {
    const char* sql = "PRAGMA integrity_check(1)";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        throw PrefsError(file, "damaged: " + Problem(db, sql));
    int rc = sqlite3_step(st);
    const unsigned char* t = rc == SQLITE_ROW ? sqlite3_column_text(st, 0) : nullptr;
    std::string verdict = t ? reinterpret_cast<const char*>(t) : Problem(db, sql);
    sqlite3_finalize(st);
    if (verdict != "ok") throw PrefsError(file, "damaged: " + verdict);
}

sqlite3* OpenConnection(const fs::path& file) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                             nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = Problem(db, "cannot open");
        sqlite3_close_v2(db);
        throw PrefsError(file, msg);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return db;
}

// Builds a complete empty store beside `file` and moves it into place, so the
// path only ever holds nothing, an empty file or a whole store. A file that
// appears meanwhile is kept and the new store dropped.
void CreateStore(const fs::path& file, bool replaceEmpty) {
    // A -wal left beside a missing or empty file belongs to no store; SQLite
    // would drop it too, but applied to a new file it would corrupt it.
    {
        std::error_code ec;
        fs::remove(file.string() + "-wal", ec);
        fs::remove(file.string() + "-shm", ec);
    }
    std::string tmpl = file.string() + ".new-XXXXXX";
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        throw PrefsError(file, std::string("cannot create the store: ") + std::strerror(errno));
    ::close(fd);
    const fs::path tmp(tmpl);
    auto discard = [&] {
        std::error_code ec;
        fs::remove(tmp, ec);
        fs::remove(tmp.string() + "-wal", ec);
        fs::remove(tmp.string() + "-shm", ec);
        fs::remove(tmp.string() + "-journal", ec);
    };
    sqlite3* db = nullptr;
    try {
        db = OpenConnection(tmp);
        Exec(db, file, "BEGIN");
        Exec(db, file, kSchema);
        Exec(db, file, fmt::format("PRAGMA application_id={}", kApplicationId).c_str());
        Exec(db, file, fmt::format("PRAGMA user_version={}", kSchemaVersion).c_str());
        Exec(db, file, "COMMIT");
        Exec(db, file, "PRAGMA journal_mode=WAL");
    } catch (...) {
        sqlite3_close_v2(db);
        discard();
        throw;
    }
    // Last connection closing checkpoints and removes the -wal file.
    if (sqlite3_close(db) != SQLITE_OK) {
        discard();
        throw PrefsError(file, "cannot create the store: close failed");
    }
    int rc = 0;
    if (replaceEmpty) {
        // Still empty? Then nothing is lost by replacing it.
        std::error_code ec;
        if (fs::file_size(file, ec) != 0 || ec) {
            discard();
            throw PrefsError(file, "changed while being opened");
        }
        rc = ::rename(tmp.c_str(), file.c_str());
    } else {
        rc = ::link(tmp.c_str(), file.c_str());  // fails if the name was taken meanwhile
        if (rc != 0 && errno != EEXIST) {
            // No hard links here (FAT, some FUSE mounts): a plain rename, checked first.
            std::error_code ec;
            rc = fs::exists(fs::symlink_status(file, ec)) ? (errno = EEXIST, -1)
                                                          : ::rename(tmp.c_str(), file.c_str());
        }
    }
    int err = errno;
    discard();
    if (rc != 0) throw PrefsError(file, std::string("cannot create the store: ") + strerror(err));
}

// Stores half made by a game killed inside CreateStore: "<file>.new-XXXXXX"
// and its SQLite companions. Only old ones go, so a game starting beside us
// keeps the store it is making right now.
void RemoveLeftovers(const fs::path& file) {
    const std::string prefix = file.filename().string() + ".new-";
    const auto before = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    std::error_code ec;
    fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        std::error_code sec;
        auto st = it->symlink_status(sec);
        if (sec || !(fs::is_regular_file(st) || fs::is_symlink(st))) continue;
        auto when = fs::last_write_time(it->path(), sec);
        if (sec || when > before) continue;
        fs::remove(it->path(), sec);
    }
}

}  // namespace

const char* PrefTypeName(PrefType t) {
    switch (t) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
    }
    return "?";
}

PrefValue ParsePrefValue(std::string_view text) {
    std::string_view num = text;
    // from_chars takes no '+'; "+-1" stays text.
    if (num.size() > 1 && num[0] == '+' && num[1] != '-') num.remove_prefix(1);
    const char* b = num.data();
    const char* e = b + num.size();
    if (!num.empty()) {
        int i = 0;
        auto [p, ec] = std::from_chars(b, e, i);
        if (ec == std::errc() && p == e) return i;
        float f = 0;
        auto [q, fec] = std::from_chars(b, e, f);
        if (fec == std::errc() && q == e && std::isfinite(f)) return f;
    }
    return std::string(text);
}

PrefsError::PrefsError(const fs::path& file, const std::string& problem)
    : std::runtime_error(fmt::format("{}: {}", file.string(), problem)), file_(file) {}

struct PrefStore::Db {
    sqlite3* db = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    ~Db() {
        sqlite3_finalize(put);
        sqlite3_finalize(del);
        sqlite3_close_v2(db);
    }
};

PrefStore::PrefStore() = default;

PrefStore::PrefStore(const fs::path& file) : file_(file) {
    std::error_code ec;
    // The store and its -wal and -shm stay in the data folder: SQLite would
    // write beside a link's target.
    RemoveLeftovers(file);
    if (fs::is_symlink(fs::symlink_status(file, ec)))
        throw PrefsError(file, "a symlink; the store must be a plain file in its folder");
    if (!fs::exists(fs::symlink_status(file, ec))) {
        if (!fs::is_directory(file.parent_path().empty() ? "." : file.parent_path(), ec))
            throw PrefsError(file, "cannot create the store: its folder does not exist");
        CreateStore(file, false);
    } else {
        switch (Inspect(file)) {
            case FileKind::Empty:
                CreateStore(file, true);
                break;
            case FileKind::Store:
                break;
            case FileKind::NotSqlite:
                throw PrefsError(file, "not a preference store (not SQLite)");
            case FileKind::ForeignSqlite:
                throw PrefsError(file, "not a preference store (a SQLite file of something else)");
        }
    }

    auto db = std::make_unique<Db>();
    db->db = OpenConnection(file);
    int version = QueryInt(db->db, file, "PRAGMA user_version");
    if (version > kSchemaVersion)
        throw PrefsError(file,
                         fmt::format("made by a newer version of the game (layout {})", version));
    int columns = QueryInt(db->db, file,
                           "SELECT count(*) FROM pragma_table_info('prefs') "
                           "WHERE name IN ('key', 'value')");
    if (columns != 2) throw PrefsError(file, "not a preference store (no prefs table)");
    // A damaged store is refused before anything writes to it (the switch to WAL
    // below rewrites the header); writes into a broken tree may not read back.
    CheckIntact(db->db, file);
    Exec(db->db, file, "PRAGMA journal_mode=WAL");
    // WAL with NORMAL: a commit survives the process dying; a power cut may
    // drop the last commits but never corrupts the file.
    Exec(db->db, file, "PRAGMA synchronous=NORMAL");
    const char* put = "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)";
    const char* del = "DELETE FROM prefs WHERE key = ?1";
    if (sqlite3_prepare_v2(db->db, put, -1, &db->put, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db->db, del, -1, &db->del, nullptr) != SQLITE_OK)
        throw PrefsError(file, Problem(db->db, "prepare"));
    db_ = std::move(db);
    Load();
    sqlite3_busy_timeout(db_->db, 0);
}

PrefStore::~PrefStore() {
    try {
        Flush();
    } catch (const std::exception& e) {
        Log::Error("preferences not saved: {}", e.what());
    }
}

void PrefStore::Load() {
    sqlite3* db = db_->db;
    const char* sql = "SELECT key, value FROM prefs";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        throw PrefsError(file_, Problem(db, sql));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (!k) continue;
        std::string key(k, sqlite3_column_bytes(st, 0));
        // Rows we cannot read (blobs, integers past int, edited by hand) read
        // as missing and stay in the file until overwritten or deleted.
        switch (sqlite3_column_type(st, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 v = sqlite3_column_int64(st, 1);
                if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                    values_.emplace(std::move(key), PrefValue(static_cast<int>(v)));
                break;
            }
            case SQLITE_FLOAT:
                values_.emplace(std::move(key),
                                PrefValue(static_cast<float>(sqlite3_column_double(st, 1))));
                break;
            case SQLITE_TEXT: {
                const char* s = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
                values_.emplace(std::move(key),
                                PrefValue(std::string(s, sqlite3_column_bytes(st, 1))));
                break;
            }
            default:
                break;
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw PrefsError(file_, Problem(db, sql));
}

std::optional<PrefValue> PrefStore::Get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

int PrefStore::GetInt(std::string_view key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

float PrefStore::GetFloat(std::string_view key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string PrefStore::GetString(std::string_view key, std::string_view def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(def);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(def);
}

void PrefStore::Set(std::string_view key, PrefValue v) {
    if (float* f = std::get_if<float>(&v); f && std::isnan(*f)) *f = 0.0f;
    // The store holds text: a bad byte becomes U+FFFD, so every later read,
    // dump and export of the value works.
    if (std::string* s = std::get_if<std::string>(&v); s && !IsValidUtf8(*s)) *s = ToValidUtf8(*s);
    std::string k = ToValidUtf8(key);
    if (persistent()) pending_.insert_or_assign(k, v);
    values_.insert_or_assign(std::move(k), std::move(v));
}

bool PrefStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PrefStore::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    // Also when unknown here: the file may hold a row we could not read.
    if (persistent()) pending_.insert_or_assign(std::string(key), std::nullopt);
}

void PrefStore::DeleteAll() {
    values_.clear();
    pending_.clear();
    clear_pending_ = persistent();
}

std::vector<PrefEntry> PrefStore::Entries() const {
    std::vector<PrefEntry> out;
    out.reserve(values_.size());
    for (const auto& [k, v] : values_) out.push_back({k, v});
    return out;
}

void PrefStore::Flush() {
    if (!persistent() || !dirty()) return;
    sqlite3* db = db_->db;
    auto fail = [&](const std::string& msg) {
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw PrefsError(file_, "cannot save: " + msg);
    };
    auto run = [&](sqlite3_stmt* st, const char* doing) {
        if (sqlite3_step(st) != SQLITE_DONE) {
            std::string msg = Problem(db, doing);
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            fail(msg);
        }
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    };
    // IMMEDIATE takes the write lock up front, so a busy file fails here and
    // not halfway through.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(Problem(db, "begin"));
    if (clear_pending_ &&
        sqlite3_exec(db, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(Problem(db, "delete all"));
    for (const auto& [key, v] : pending_) {
        if (!v) {
            sqlite3_bind_text(db_->del, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            run(db_->del, "delete");
            continue;
        }
        sqlite3_stmt* st = db_->put;
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&*v)) {
            sqlite3_bind_int(st, 2, *i);
        } else if (const float* f = std::get_if<float>(&*v)) {
            sqlite3_bind_double(st, 2, *f);
        } else {
            const std::string& s = std::get<std::string>(*v);
            sqlite3_bind_text(st, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        run(st, "write");
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(Problem(db, "commit"));
    pending_.clear();
    clear_pending_ = false;
}

}  // namespace cv
