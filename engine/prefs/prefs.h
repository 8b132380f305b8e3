#pragma once
// The game's preference store, as components call it:
//   int level = Prefs::GetInt("Level", 1);
//   Prefs::SetInt("Level", level + 1);   // seen by reads at once, saved at frame end
//
// Until Open() is called (and after Close()) it lives in memory only, which is
// what tests of other modules run on. With a file open, writes are flushed once
// per frame by PrefsSystem, before a scene load, and at Close() or exit.
// Main thread only.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/pref_store.h"

namespace cv {

// The store's file name inside the data folder (DataDirs::data).
inline constexpr const char* kPrefsFileName = "prefs.sqlite3";

class Prefs {
  public:
    // A missing key, or one holding another type, reads as `def`.
    static int GetInt(std::string_view key, int def = 0) { return store().GetInt(key, def); }
    static float GetFloat(std::string_view key, float def = 0.0f) {
        return store().GetFloat(key, def);
    }
    static std::string GetString(std::string_view key, std::string_view def = {}) {
        return store().GetString(key, def);
    }
    static void SetInt(std::string_view key, int v) { store().SetInt(key, v); }
    static void SetFloat(std::string_view key, float v) { store().SetFloat(key, v); }
    static void SetString(std::string_view key, std::string_view v) { store().SetString(key, v); }
    static void Set(std::string_view key, PrefValue v) { store().Set(key, std::move(v)); }
    static bool HasKey(std::string_view key) { return store().HasKey(key); }
    static void DeleteKey(std::string_view key) { store().DeleteKey(key); }
    static void DeleteAll() { store().DeleteAll(); }
    // Flushes now; throws PrefsError on failure (the writes stay queued).
    static void Save() { store().Flush(); }
    // Flushes now and never throws: false when the writes could not be made
    // (they stay queued for the next try). The first failure says, once, that
    // progress cannot be saved and why; the next success says it is again.
    static bool TrySave();
    // Why the last TrySave() failed; empty once one succeeds.
    static const std::string& saveError();
    static std::vector<PrefEntry> Entries() { return store().Entries(); }

    // Makes the store at `file` the current one. The current store is flushed
    // first; what was written while nothing was open is dropped. Throws
    // PrefsError (the file is left untouched, the current store stays).
    static void Open(const std::filesystem::path& file);
    // Flushes and goes back to an empty in-memory store. The store is closed
    // even when the flush fails; the PrefsError is thrown afterwards.
    static void Close();
    static bool IsOpen() { return store().persistent(); }
    static PrefStore& store();
};

}  // namespace cv
