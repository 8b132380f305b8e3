/*
 * Checks how the four per-user folders (data, config, state, cache) are chosen and created. The
 * environment is passed in as a lookup function, so the tests for the choice run on fixed maps and
 * leave the process's real variables alone. Resolving from a given root goes through no lookup.
 * Creation is tried on a real temporary tree, where permissions and the path carried by an error
 * can be read back.
 */
#include "engine/platform/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

// Captures the map by value, so the lookup stays valid after the argument is gone. A variable set
// to "" comes back as an empty string and an absent one as nullopt, which lets a case tell the two
// apart.
cv::DataDirs::EnvLookup Env(std::map<std::string, std::string> vars) {
    return [vars](const char* name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

TEST(DataDirs, FollowsXdgWithFallbacksToHome) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        cv::DataDirs want;
    };
    const cv::DataDirs defaults{"/home/p/.local/share/cindervault", "/home/p/.config/cindervault",
                                "/home/p/.local/state/cindervault", "/home/p/.cache/cindervault"};
    const Case cases[] = {
        {"home only", {{"HOME", "/home/p"}}, defaults},
        {"all set",
         {{"HOME", "/home/p"},
          {"XDG_DATA_HOME", "/d"},
          {"XDG_CONFIG_HOME", "/c"},
          {"XDG_STATE_HOME", "/s"},
          {"XDG_CACHE_HOME", "/k"}},
         {"/d/cindervault", "/c/cindervault", "/s/cindervault", "/k/cindervault"}},
        {"empty and relative values are ignored",
         {{"HOME", "/home/p"},
          {"XDG_DATA_HOME", ""},
          {"XDG_CONFIG_HOME", "rel/cfg"},
          {"XDG_STATE_HOME", "./state"},
          {"XDG_CACHE_HOME", "/k"}},
         {defaults.data, defaults.config, defaults.state, "/k/cindervault"}},
        {"no home needed when every variable is set",
         {{"XDG_DATA_HOME", "/d"},
          {"XDG_CONFIG_HOME", "/c"},
          {"XDG_STATE_HOME", "/s"},
          {"XDG_CACHE_HOME", "/k"}},
         {"/d/cindervault", "/c/cindervault", "/s/cindervault", "/k/cindervault"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cv::DataDirs d = cv::DataDirs::FromEnvironment(Env(c.env));
        EXPECT_EQ(d.data, c.want.data);
        EXPECT_EQ(d.config, c.want.config);
        EXPECT_EQ(d.state, c.want.state);
        EXPECT_EQ(d.cache, c.want.cache);
    }
}

TEST(DataDirs, MissingHomeIsAnErrorOnlyWhenNeeded) {
    EXPECT_THROW(cv::DataDirs::FromEnvironment(Env({})), std::runtime_error);
    // XDG_DATA_HOME covers one folder; the other three still need HOME, and an empty HOME counts
    // as missing.
    EXPECT_THROW(cv::DataDirs::FromEnvironment(Env({{"HOME", ""}, {"XDG_DATA_HOME", "/d"}})),
                 std::runtime_error);
}

TEST(DataDirs, DataDirFlagPutsAllFourUnderOneFolder) {
    cv::DataDirs d = cv::DataDirs::Resolve(fs::path("/tmp/run1"));
    EXPECT_EQ(d.data, "/tmp/run1/data");
    EXPECT_EQ(d.config, "/tmp/run1/config");
    EXPECT_EQ(d.state, "/tmp/run1/state");
    EXPECT_EQ(d.cache, "/tmp/run1/cache");
}

TEST(DataDirs, CreateAllMakesPrivateFoldersAndKeepsExistingOnes) {
    // The process id keeps test programs running at the same time out of each other's tree; the
    // removal clears what an earlier run with the same id left.
    fs::path root = fs::temp_directory_path() / ("cv_paths_" + std::to_string(::getpid()));
    fs::remove_all(root);
    cv::DataDirs d = cv::DataDirs::UnderRoot(root / "nested");
    fs::create_directories(d.config);
    // Mode 0740 differs from the 0700 that CreateAll gives new folders, so the last permission
    // check would notice if an existing folder were changed.
    fs::permissions(d.config, fs::perms::owner_all | fs::perms::group_read);
    d.CreateAll();
    d.CreateAll();  // again: nothing to do, no error
    for (const fs::path& p : {d.data, d.state, d.cache}) {
        ASSERT_TRUE(fs::is_directory(p)) << p;
        EXPECT_EQ(fs::status(p).permissions() & fs::perms::all, fs::perms::owner_all) << p;
    }
    EXPECT_EQ(fs::status(d.config).permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read);

    // A file where a folder should be is reported with its path.
    std::FILE* f = std::fopen((root / "nested" / "blocked").c_str(), "w");
    std::fclose(f);
    try {
        cv::CreateDirectories(root / "nested" / "blocked" / "x");
        ADD_FAILURE() << "no error";
    } catch (const fs::filesystem_error& e) {
        // The error names the component that blocks the way, not the deeper "x" that was asked
        // for.
        EXPECT_EQ(e.path1(), root / "nested" / "blocked");
    }
    fs::remove_all(root);
}

}  // namespace
