#pragma once
// Where the game keeps its files on this machine.
//
// By default the XDG base directories, each with a "cindervault" folder:
//   data    $XDG_DATA_HOME   (~/.local/share)  progress: preference store, saved games, screenshots
//   config  $XDG_CONFIG_HOME (~/.config)       the player's settings file
//   state   $XDG_STATE_HOME  (~/.local/state)  logs
//   cache   $XDG_CACHE_HOME  (~/.cache)        throwaway caches (baked navmeshes)
// A variable that is unset, empty or not an absolute path is ignored.
//
// With `--data-dir DIR` all four sit under DIR, as DIR/data, DIR/config,
// DIR/state and DIR/cache, so a test or bot run never touches the player's files.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace cv {

struct DataDirs {
    std::filesystem::path data;
    std::filesystem::path config;
    std::filesystem::path state;
    std::filesystem::path cache;

    // Reads one environment variable; nullopt when unset.
    using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

    // From the process environment. Without HOME, the home folder comes from
    // the user database. Throws std::runtime_error when no home can be found
    // and some XDG variable is missing.
    static DataDirs FromEnvironment();
    // Same, reading variables through `env` only (no user-database fallback).
    static DataDirs FromEnvironment(const EnvLookup& env);
    // All four under `root` (the --data-dir layout). `root` is kept as given.
    static DataDirs UnderRoot(const std::filesystem::path& root);
    // UnderRoot(*dataDir) when given, else FromEnvironment().
    static DataDirs Resolve(const std::optional<std::filesystem::path>& dataDir);

    // Creates the four folders (and missing parents) with owner-only access
    // (0700); existing folders are left as they are. Throws
    // std::filesystem::filesystem_error naming the folder that failed.
    void CreateAll() const;
};

// The data root of an installed program: `relative` taken from the folder that
// holds the running executable (e.g. "../share/NAME/assets"), when that folder
// exists; otherwise `fallback` (a build tree runs on the source tree's assets).
std::filesystem::path RootBesideExecutable(const std::filesystem::path& relative,
                                           const std::filesystem::path& fallback);

// Creates `dir` and its missing parents, each new one with mode 0700.
void CreateDirectories(const std::filesystem::path& dir);

}  // namespace cv
