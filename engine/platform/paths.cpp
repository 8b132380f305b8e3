/*
 * Works out the four folders for the game's files, creates them on request, and finds the asset
 * root of an installed program. Resolve chooses between one given root and the environment. The
 * environment route reads variables through an EnvLookup, so the same XDG and home rules serve the
 * real process and a substitute lookup. Working out the paths creates nothing; CreateAll is a
 * separate step.
 */
#include "engine/platform/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace cv {
namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolder = "cindervault";

std::optional<std::string> ProcessEnv(const char* name) {
    if (const char* v = std::getenv(name)) return std::string(v);
    if (std::string_view(name) == "HOME") {
        // Services and some containers run without HOME.
        std::vector<char> buf(16384);
        passwd pw{};
        passwd* out = nullptr;
        // A user without an entry gives a return of 0 with out left null, so both are checked.
        // pw_dir points into buf, hence the copy into a string.
        if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &out) == 0 && out && out->pw_dir)
            return std::string(out->pw_dir);
    }
    return std::nullopt;
}

// An XDG variable counts only when it holds an absolute path.
std::optional<fs::path> XdgVar(const DataDirs::EnvLookup& env, const char* name) {
    std::optional<std::string> v = env(name);
    if (!v || v->empty()) return std::nullopt;
    fs::path p(*v);
    if (!p.is_absolute()) return std::nullopt;
    return p;
}

}  // namespace

DataDirs DataDirs::FromEnvironment() {
    return FromEnvironment(ProcessEnv);
}

DataDirs DataDirs::FromEnvironment(const EnvLookup& env) {
    std::optional<fs::path> home;
    bool homeLooked = false;
    // Home is looked up at most once, and only when an XDG variable is unusable, so a run with all
    // four set needs no home. With HOME=/home/u and no XDG_CACHE_HOME, the cache is
    // /home/u/.cache/cindervault.
    auto base = [&](const char* var, const char* fallback) -> fs::path {
        if (std::optional<fs::path> p = XdgVar(env, var)) return *p / kAppFolder;
        if (!homeLooked) {
            homeLooked = true;
            std::optional<std::string> h = env("HOME");
            if (h && !h->empty()) home = fs::path(*h);
        }
        if (!home)
            throw std::runtime_error(std::string("no home folder to place ") + var +
                                     " in: set HOME or use --data-dir");
        return *home / fallback / kAppFolder;
    };
    DataDirs d;
    d.data = base("XDG_DATA_HOME", ".local/share");
    d.config = base("XDG_CONFIG_HOME", ".config");
    d.state = base("XDG_STATE_HOME", ".local/state");
    d.cache = base("XDG_CACHE_HOME", ".cache");
    return d;
}

DataDirs DataDirs::UnderRoot(const fs::path& root) {
    return DataDirs{root / "data", root / "config", root / "state", root / "cache"};
}

DataDirs DataDirs::Resolve(const std::optional<fs::path>& dataDir) {
    return dataDir ? UnderRoot(*dataDir) : FromEnvironment();
}

void CreateDirectories(const fs::path& dir) {
    if (dir.empty()) return;
    fs::path prefix;
    for (const fs::path& part : dir) {
        prefix /= part;
        // For /a/b the prefix grows as /, /a, /a/b; the root is never created.
        if (prefix == prefix.root_path()) continue;
        if (::mkdir(prefix.c_str(), 0700) == 0) continue;
        // Saved at once, because the is_directory call below may overwrite errno.
        int err = errno;
        std::error_code ec;
        // Trying mkdir first and looking afterwards tolerates another process making the same
        // folder meanwhile. A plain file of that name still fails.
        if (err == EEXIST && fs::is_directory(prefix, ec)) continue;
        throw fs::filesystem_error("cannot create folder", prefix,
                                   std::error_code(err, std::generic_category()));
    }
}

void DataDirs::CreateAll() const {
    for (const fs::path* p : {&data, &config, &state, &cache}) CreateDirectories(*p);
}

fs::path RootBesideExecutable(const fs::path& relative, const fs::path& fallback) {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fallback;
    // Normalised as text: /usr/bin/game with ../share/x gives /usr/share/x.
    const fs::path root = (exe.parent_path() / relative).lexically_normal();
    return fs::is_directory(root, ec) ? root : fallback;
}

}  // namespace cv
