#pragma once
// One persistent preference store: typed values by key, kept in memory and
// written to a SQLite file in batches.
//
// Reads and writes hit memory at once; Flush() writes everything changed since
// the last flush in one transaction, so a process killed between flushes loses
// only what it wrote after the last one. The file is in WAL mode; a commit
// survives the process dying, and a power cut loses at most the last commits,
// never the file.
//
// A file that exists and is not a store made by this class is refused with a
// PrefsError naming it and is never written to.
//
// Main thread only.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cv {

enum class PrefType { Int, Float, String };

// Index order matches PrefType.
using PrefValue = std::variant<int, float, std::string>;

inline PrefType TypeOf(const PrefValue& v) {
    return static_cast<PrefType>(v.index());
}
// "int", "float" or "string".
const char* PrefTypeName(PrefType t);

// A value by its text form, as given on a command line: an integer that fits
// in an int, else a finite float ("1.5", "-2e3", ".5"), else the text itself.
PrefValue ParsePrefValue(std::string_view text);

struct PrefEntry {
    std::string key;
    PrefValue value;
    PrefType type() const { return TypeOf(value); }
};

// The store file could not be opened, is not a store, or a flush failed.
// what() starts with the file's path.
class PrefsError : public std::runtime_error {
  public:
    PrefsError(const std::filesystem::path& file, const std::string& problem);
    const std::filesystem::path& file() const { return file_; }

  private:
    std::filesystem::path file_;
};

class PrefStore {
  public:
    // In memory only: nothing is ever written anywhere.
    PrefStore();
    // Opens the store at `file`, creating it when it does not exist (its
    // folder must). An empty file counts as a new store. Throws PrefsError.
    explicit PrefStore(const std::filesystem::path& file);
    // Flushes; a failure here is logged and the writes are lost.
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    bool persistent() const { return db_ != nullptr; }
    // Empty when in memory only.
    const std::filesystem::path& file() const { return file_; }

    // A missing key, or one holding another type, reads as `def`.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view def = {}) const;
    std::optional<PrefValue> Get(std::string_view key) const;

    // A write replaces the key's value and its type. NaN is stored as 0
    // (SQLite cannot hold it); ill-formed UTF-8 in a key or a string is
    // stored with U+FFFD in place of each bad sequence.
    void SetInt(std::string_view key, int v) { Set(key, PrefValue(v)); }
    void SetFloat(std::string_view key, float v) { Set(key, PrefValue(v)); }
    void SetString(std::string_view key, std::string_view v) {
        Set(key, PrefValue(std::string(v)));
    }
    void Set(std::string_view key, PrefValue v);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Every entry, in key order (bytewise).
    std::vector<PrefEntry> Entries() const;

    // True when writes wait for the next flush.
    bool dirty() const { return clear_pending_ || !pending_.empty(); }
    // Writes the waiting changes in one transaction. On failure throws
    // PrefsError and keeps them waiting, so a later flush retries them.
    void Flush();

  private:
    struct Db;
    void Load();

    std::filesystem::path file_;
    std::unique_ptr<Db> db_;
    std::map<std::string, PrefValue, std::less<>> values_;
    // Changes since the last flush: a value, or nullopt for a deletion. When
    // clear_pending_ is set, the file is emptied first.
    std::map<std::string, std::optional<PrefValue>, std::less<>> pending_;
    bool clear_pending_ = false;
};

}  // namespace cv
