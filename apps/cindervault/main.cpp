// The game's entry point: flags, folders, the preference store, the world and
// its services, then the frame loop in a window or headless.
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "apps/cindervault/frame_stats.h"
#include "apps/cindervault/progress_file.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/log.h"
#include "engine/core/stop_request.h"
#include "engine/core/utf8.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/platform/desktop_app.h"
#include "engine/platform/desktop_input.h"
#include "engine/platform/desktop_settings.h"
#include "engine/platform/device.h"
#include "engine/platform/game_world.h"
#include "engine/platform/paths.h"
#include "engine/platform/state_dump.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_system.h"
#include "game/hud/ui_fast_forward.h"
#include "game/player/auto_player.h"
#include "game/register_game_types.h"
#include "sdk/ads/ads.h"
#include "sdk/ads/local_ads.h"

namespace {

// The handler may only write a type like this one. The frame loop tests it before each drawn
// frame, and the bot's report uses it to tell "stopped" from "timeout".
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
    g_stop = 1;
    cv::RequestStop();  // also ends a long load
}

// CLI11's ranges let NaN through (every comparison with it is false).
const CLI::Validator kFinite(
    [](std::string& s) {
        double v = 0;
        // The cast accepts words such as "nan" and "inf" as doubles, so the isfinite test is what
        // turns them away. In CLI11 an empty result accepts the text and any other result is the
        // error message.
        if (!CLI::detail::lexical_cast(s, v) || !std::isfinite(v))
            return "not a finite number: " + s;
        return std::string();
    },
    "FINITE");

// The defaults here hold for flags that were not given, and an optional tells "not given" from a
// given zero. The values are not final after parsing: main may put the saved window size in, and
// OpenDesktop sets headless when no window opens.
struct Options {
    // Made from the flags below.
    cv::WindowOptions window;
    bool fixedStep = false;  // --fixed-dt given: a window steps by it too
    bool headless = false;
    std::optional<std::string> dataDir;
    std::string assets = cv::RootBesideExecutable(CV_INSTALLED_ASSETS, CV_DEFAULT_ASSETS).string();
    int scene = 0;
    uint64_t seed = 1;
    double fixedDt = 1.0 / 60.0;
    // Both limits may be set, in which case the first one reached ends the run.
    std::optional<long> frames;
    std::optional<double> seconds;
    std::vector<std::string> setPrefs;
    std::optional<std::string> dumpState;
    std::optional<std::string> frameLog;
    bool stats = false;
    std::optional<std::string> input;
    std::optional<std::string> record;
    // Windowed runs.
    bool windowed = false, fullscreen = false, noVsync = false;
    std::optional<std::string> size;
    int maxFps = -1;  // -1: the player's setting
    std::optional<std::string> screenshot;
    std::optional<std::string> exportProgress, importProgress;
    // The bot: the difficulty it plays at, and how often it reports (simulated seconds).
    std::optional<int> autoplay;
    double progress = 0;
};

// "1280x720" into its two numbers, each 64..16384.
bool ParseSize(const std::string& s, int& w, int& h) {
    // The fourth conversion is there to catch trailing text: "1280x720" fills three fields and
    // passes, "1280x720p" fills four and "1280" only one, and both are refused. The width and
    // height may already be written when the result is false, so callers must not use them then.
    char x = 0, rest = 0;
    return std::sscanf(s.c_str(), "%d%c%d%c", &w, &x, &h, &rest) == 3 && (x == 'x' || x == 'X') &&
           w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}

// KEY=VALUE: an integer, else a float, else a string, by the value's form.
bool ApplyPref(const std::string& kv) {
    size_t eq = kv.find('=');
    // The split is at the first '=', so "a=b=c" sets a to "b=c". An empty value is allowed, an
    // empty key is not.
    if (eq == std::string::npos || eq == 0) return false;
    cv::Prefs::Set(kv.substr(0, eq), cv::ParsePrefValue(kv.substr(eq + 1)));
    return true;
}

cv::Json PrefsJson() {
    cv::Json out = cv::Json::object();
    for (const cv::PrefEntry& e : cv::Prefs::Entries()) {
        cv::Json v;
        std::visit(
            [&](auto&& x) {
                using T = std::decay_t<decltype(x)>;
                // The type is written beside the value because a plain JSON number would not show
                // whether the store holds the int 1 or the float 1.0. The last branch takes
                // whatever is neither int nor float, so a new value type in the variant would be
                // labelled "string".
                if constexpr (std::is_same_v<T, int>)
                    v = {{"type", "int"}, {"value", x}};
                else if constexpr (std::is_same_v<T, float>)
                    v = {{"type", "float"}, {"value", x}};
                else
                    v = {{"type", "string"}, {"value", x}};
            },
            e.value);
        out[e.key] = v;
    }
    return out;
}

// Progress that never reached the store fails the run; the game itself played
// on without it. False, said on stderr, when writes were lost.
bool CloseStore() {
    // The store is closed even when this save failed, and either failure makes the result false.
    // Callers turn that into exit code 1 unless the run already has a failing code.
    bool saved = cv::Prefs::TrySave();
    try {
        cv::Prefs::Close();
    } catch (const cv::PrefsError&) {
        saved = false;
    }
    if (!saved)
        std::fprintf(stderr, "cindervault: progress not saved: %s\n",
                     cv::Prefs::saveError().c_str());
    return saved;
}

}  // namespace

namespace {

// --frame-log: a diagnostic for soak runs, outside the simulation (wall clock only here).
class FrameLog {
  public:
    // Without a file name the stream stays null and EndFrame does nothing. A file that cannot be
    // opened is reported, but the run goes on without the log.
    explicit FrameLog(const std::optional<std::string>& file)
        : out_(file ? std::fopen(file->c_str(), "w") : nullptr) {
        if (file && !out_) std::fprintf(stderr, "cindervault: cannot write %s\n", file->c_str());
    }
    ~FrameLog() {
        if (out_) std::fclose(out_);
    }
    // The destructor closes the stream, so a copy would close it a second time.
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;
    void EndFrame(long frame) {
        if (!out_) return;
        const auto now = std::chrono::steady_clock::now();
        // The time runs from the previous EndFrame to this one, so it covers the whole loop turn,
        // including any wait for the display. The first frame is measured from the construction of
        // the log.
        const long us = static_cast<long>(
            std::chrono::duration_cast<std::chrono::microseconds>(now - last_).count());
        last_ = now;
        // Frame 0 counts as a 50th frame too, so the memory column appears at 0, 50, 100 and so
        // on. Readers of the log must accept lines of two and of three numbers.
        if (frame % 50 == 0)
            std::fprintf(out_, "%ld %ld %ld\n", frame, us, ResidentKiB());
        else
            std::fprintf(out_, "%ld %ld\n", frame, us);
    }

  private:
    static long ResidentKiB() {
        long pages = 0, resident = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            // The first two numbers in statm are the total and the resident pages. Where the file
            // is missing or unreadable the result is 0.
            if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
            std::fclose(f);
        }
        // Pages to KiB: with 4096-byte pages, 5000 resident pages are 5000 * 4 = 20000 KiB.
        return resident * (::sysconf(_SC_PAGESIZE) / 1024);
    }
    std::FILE* out_;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// CLI11 keeps references to the fields of `o` and writes them during parse, so `o` has to outlive
// the app. Flags that are not given leave their fields alone.
void AddFlags(CLI::App& app, Options& o) {
    app.add_flag("--headless", o.headless, "Run with no window and no sound device");
    app.add_option("--data-dir", o.dataDir, "Keep progress, settings, logs and caches under DIR");
    app.add_option("--assets", o.assets, "Game data root (default: the bundled assets)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--scene", o.scene, "Start in this build index through the normal scene load")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--seed", o.seed, "Seed of the random source");
    app.add_option("--fixed-dt", o.fixedDt, "Fixed frame time in seconds")
        ->check(kFinite)
        ->check(CLI::Range(1e-4, 1.0));
    app.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    app.add_option("--seconds", o.seconds, "Stop after S unscaled seconds (frames x frame time)")
        ->check(kFinite)
        ->check(CLI::NonNegativeNumber);
    // Repeated pairs are kept in command-line order and applied in that order, so the last one for
    // a key wins.
    app.add_option("--set-pref", o.setPrefs,
                   "KEY=VALUE written to the preference store before the first frame "
                   "(an integer, a float, else a string); repeatable")
        ->take_all();
    app.add_option("--dump-state", o.dumpState, "Write the run's state as JSON at exit");
    app.add_option("--frame-log", o.frameLog,
                   "Write each frame's wall time in microseconds, and every 50th frame the "
                   "resident memory in KiB, one frame a line (scripts/soak.sh reads it)");
    app.add_flag("--stats", o.stats,
                 "Print a line per frame: draw calls, triangles, culled draws, simulation and "
                 "render milliseconds; --dump-state then adds a \"stats\" summary");
    app.add_option("--input", o.input, "Play an input script (JSON lines, see the README)")
        ->check(CLI::ExistingFile);
    app.add_option("--record", o.record, "Record what the player did as an input script");
    // The name "--headless" is looked up among the flags already added, so that flag has to be
    // registered before this line. The returned pointer lets --fullscreen exclude this flag in
    // turn.
    auto* windowedFlag = app.add_flag("--windowed", o.windowed, "Open in a window (the default)")
                             ->excludes("--headless");
    app.add_flag("--fullscreen", o.fullscreen, "Open full screen (F11 toggles)")
        ->excludes(windowedFlag);
    app.add_option("--size", o.size, "Window size in pixels, WxH (default 1280x720)");
    app.add_flag("--no-vsync", o.noVsync, "Do not wait for the display's refresh");
    app.add_option("--max-fps", o.maxFps, "Draw at most N frames per second (0: no cap)")
        ->check(CLI::Range(0, 1000));
    app.add_option("--screenshot", o.screenshot, "Write the last frame as a PNG at exit");
    auto* exportFlag = app.add_option("--export-progress", o.exportProgress,
                                      "Write the progress snapshot to FILE and exit");
    app.add_option("--import-progress", o.importProgress,
                   "Read a progress snapshot from FILE into the store and exit (all or nothing)")
        ->excludes(exportFlag);
    // The value may be left out: "--autoplay" alone plays at 1, "--autoplay 3" at 3, and without
    // the flag the optional stays empty and no bot is made.
    app.add_option("--autoplay", o.autoplay,
                   "Let the bot play the level at DIFFICULTY (0-3, default 1) and print the "
                   "outcome")
        ->expected(0, 1)
        ->default_str("1")
        ->check(CLI::Range(0, 3));
    app.add_option("--progress", o.progress,
                   "With --autoplay, print a progress line every S simulated seconds")
        ->check(kFinite)
        ->check(CLI::NonNegativeNumber);
}

// The flags into `o`; an exit code when the run ends here (help, or a flag in error).
std::optional<int> ParseArgs(int argc, char** argv, Options& o) {
    CLI::App app{"Cindervault: hold the line against waves of monsters."};
    AddFlags(app, o);
    // In CLI11 the help request is itself a kind of ParseError, so it has to be caught first. The
    // other way round, --help would be printed as an error with exit code 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), stdout);
        return 0;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "cindervault: %s\n\n%s", e.what(), app.help().c_str());
        return 2;
    }
    // The pairs are checked before the store is opened, so a bad one ends the run with nothing
    // written, and main can ignore what ApplyPref returns. The find test stands before front(),
    // which must not be called on an empty string.
    for (const std::string& kv : o.setPrefs)
        if (!cv::IsValidUtf8(kv)) {
            std::fprintf(stderr, "cindervault: --set-pref expects UTF-8 text\n\n%s",
                         app.help().c_str());
            return 2;
        } else if (kv.find('=') == std::string::npos || kv.front() == '=') {
            std::fprintf(stderr, "cindervault: --set-pref expects KEY=VALUE, got '%s'\n\n%s",
                         kv.c_str(), app.help().c_str());
            return 2;
        }

    // Progress files need the store only: no window, no world.
    if (o.exportProgress || o.importProgress) o.headless = true;

    // The numbers go straight into the window options. Without --size these keep their defaults,
    // and main may replace them with the saved size.
    if (o.size && !ParseSize(*o.size, o.window.width, o.window.height)) {
        std::fprintf(stderr, "cindervault: --size expects WxH such as 1280x720, got '%s'\n\n%s",
                     o.size->c_str(), app.help().c_str());
        return 2;
    }
    o.window.fullscreen = o.fullscreen;
    o.window.vsync = !o.noVsync;
    // fixedDt has a value either way, so only the count shows whether the player asked for it. A
    // window steps by its own frame time otherwise.
    o.fixedStep = app.count("--fixed-dt") > 0;
    return std::nullopt;
}

// The window, unless the run is headless or no display can take one (then it runs
// headless and says so). False when the window's own settings are in error.
bool OpenDesktop(Options& o, const cv::DataDirs& dirs, std::unique_ptr<cv::DesktopApp>& desktop) {
    // True means the run can go on, with or without a window: callers look at `desktop` to see
    // which. A window that cannot open falls back to headless, but a LoadError ends the run.
    if (o.headless) return true;
    std::string err;
    if (!cv::DisplayAvailable()) {
        std::puts("cindervault: no display found: running headless");
        std::fflush(stdout);
    } else {
        try {
            desktop = cv::DesktopApp::Open({.window = o.window,
                                            .maxFps = o.maxFps,
                                            .screenshotDir = dirs.data / "screenshots",
                                            .userSettings = dirs.config / "settings.json"},
                                           &err);
        } catch (const cv::LoadError& e) {
            std::fprintf(stderr, "cindervault: %s\n", e.what());
            return false;
        }
        if (!desktop) std::printf("cindervault: no window (%s): running headless\n", err.c_str());
    }
    // Play takes the sound device, the device state and the loading mode from this flag, so it has
    // to match what really opened.
    o.headless = !desktop;
    return true;
}

// What --dump-state writes beside the game's own section.
void AddStateSections() {
    // Sections are registered as functions, so the dump shows the values at the time it is
    // collected and not those of this moment.
    cv::StateDump::Add("prefs", PrefsJson);
    cv::StateDump::Add("frame", [] { return cv::Json(cv::Time::frameCount()); });
    cv::StateDump::Add("time", [] { return cv::Json(cv::Time::time()); });
    cv::StateDump::Add("realtime", [] { return cv::Json(cv::Time::realtimeSinceStartup()); });
    cv::StateDump::Add("timeScale", [] { return cv::Json(cv::Time::timeScale()); });
    cv::StateDump::Add("input", cv::InputSystem::StateJson);
    cv::StateDump::Add("device", cv::Device::StateJson);
    cv::StateDump::Add("scene", [] {
        cv::Scene sc = cv::SceneManager::GetActiveScene();
        return cv::Json{{"buildIndex", sc.buildIndex}, {"name", sc.name}};
    });
    // This runs after the game services are added, so a "game" section they registered is kept.
    // The empty object only fills the gap when there is none.
    if (!cv::StateDump::Collect().contains("game"))
        cv::StateDump::Add("game", [] { return cv::Json::object(); });
}

void ReportAutoplay(const game::AutoPlayer& bot, double wallSeconds) {
    const double sim = cv::Time::realtimeSinceStartup();
    const game::AutoPlayStatus s = game::AutoPlayer::Status();
    const cv::Scene sc = cv::SceneManager::GetActiveScene();
    // "timeout" stands for every end that is neither the bot's own nor a signal, so a frame limit,
    // a closed window or a load error is reported that way too. The ratio is simulated over wall
    // time: 600 simulated seconds in 20 real ones print 30.0.
    std::printf(
        "autoplay: level=%d name=%s outcome=%s stars=%d kills=%d lives=%d money=%d "
        "sim=%.1f wall=%.1f ratio=%.1f\n",
        sc.buildIndex, sc.name.c_str(),
        bot.done() ? bot.outcome().c_str() : (g_stop ? "stopped" : "timeout"), s.stars, s.kills,
        s.lives, s.money, sim, wallSeconds, wallSeconds > 0 ? sim / wallSeconds : 0.0);
    std::fflush(stdout);
}

// Frames until a limit, a stop, a quit or an error (none when `code` already fails the run);
// the exit code.
int RunFrames(cv::World& world, cv::DesktopApp* desktop, const Options& o, game::AutoPlayer* bot,
              int code, FrameStats* stats) {
    const float dt = static_cast<float>(o.fixedDt);
    const auto wallStart = std::chrono::steady_clock::now();
    // A bot that never finishes still stops: an hour of play is far past any level.
    const double botLimit = 3600;
    long frame = 0;
    FrameLog frameLog(o.frameLog);
    const cv::RenderSystem* render = world.GetSystem<cv::RenderSystem>();
    // From here on a non-null `stats` also means that `render` is non-null. The loop tests only
    // `stats` before it uses `render`.
    if (!render) stats = nullptr;
    while (code == 0 && !g_stop && !world.quitRequested()) {
        // The limits are tested before a frame begins, so --frames 0 runs none. `frame` counts
        // drawn frames, which under fast-forward is fewer than the world steps.
        if (o.frames && frame >= *o.frames) break;
        // The slack absorbs rounding in the summed frame times: a total of 0.9999999999 passes for
        // 1 second and does not cost another frame.
        if (o.seconds && cv::Time::realtimeSinceStartup() >= *o.seconds - 1e-9) break;
        if (bot && (bot->done() || cv::Time::realtimeSinceStartup() >= botLimit)) break;
        if (desktop && !desktop->BeginFrame()) break;
        double stepSeconds = 0, renderSeconds = 0;  // --stats
        try {
            // Fast-forward runs more whole frames per drawn one, never longer ones.
            const int steps = desktop ? std::clamp(game::UI_FastForward::_Speed, 1, 4) : 1;
            // The speed is clamped, so 0 still gives one step and 9 gives four. Quitting is tested
            // between steps, but the time limits are not, so at speed 4 a run can pass --seconds
            // by up to three steps.
            for (int i = 0; i < steps && !world.quitRequested(); ++i) {
                const auto t0 = std::chrono::steady_clock::now();
                // A window steps by the frame time the desktop reports unless --fixed-dt was
                // given; a headless run uses the fixed time. Each step of a fast-forwarded frame
                // gets the whole frame time, which is what makes the game run faster.
                world.Step(desktop && !o.fixedStep ? desktop->frameSeconds() : dt);
                stepSeconds +=
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                // lastStats covers only the latest step, so its time has to be added up after each
                // one. The draw counts passed on below are those of the last step alone.
                if (stats) renderSeconds += render->lastStats().seconds;
            }
        } catch (const cv::LoadError& e) {
            std::fprintf(stderr, "cindervault: %s\n", e.what());
            code = 1;
        }
        // A LoadError leads here as well, so the frame that was begun is still ended and logged.
        // The failing code then stops the loop at its next test.
        if (desktop) desktop->EndFrame();
        if (stats)
            stats->Add(frame, stepSeconds, renderSeconds, render->lastStats(),
                       desktop ? desktop->presentSeconds() : 0);
        frameLog.EndFrame(frame);
        ++frame;
    }
    if (bot)
        ReportAutoplay(
            *bot,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());
    return code;
}

// The world and its services, the first scene, the frames, then what the run leaves behind
// (screenshot, recording, state dump). The exit code.
int Play(const Options& o, const cv::DataDirs& dirs, cv::DesktopApp* desktop) {
    // Later failures set this code and carry on, so a run that could not start plays no frames but
    // still writes its recording and state dump.
    int code = 0;
    cv::World world({.seed = o.seed, .fixedDelta = 0.02f});
    cv::AddGameServices(world, {.navCache = dirs.cache / "navmesh",
                                .render = desktop ? desktop->CreateRenderBackend() : nullptr,
                                .soundDevice = !o.headless,
                                .platform = [&o](cv::World& w) {
                                    w.AddSystem<sdk::AdsSystem>(std::make_unique<sdk::LocalAds>(
                                        sdk::AdsSettings::FromSettings().local, o.seed));
                                }});
    auto& input = *world.GetSystem<cv::InputSystem>();
    if (desktop) desktop->AttachInput(input);
    cv::Device::SetHeadless(o.headless);
    game::AutoPlayer* bot = nullptr;
    // The input system takes ownership of the bot. `bot` only borrows it and is good for as long
    // as the world lives.
    if (o.autoplay)
        bot = static_cast<game::AutoPlayer*>(
            &input.AddSource(std::make_unique<game::AutoPlayer>(o.progress)));
    try {
        if (o.input) {
            // Script keys and mouse go through the desktop mapping, as real ones do
            // (headless too), so a recorded desktop game replays.
            cv::DesktopInput* mapping = desktop ? &desktop->input() : nullptr;
            // A headless run has no desktop mapping to borrow, so it makes one from the same
            // settings file, and the player's key bindings apply there too.
            if (!mapping)
                mapping = static_cast<cv::DesktopInput*>(
                    &input.AddSource(std::make_unique<cv::DesktopInput>(
                        cv::DesktopBindings::Load(dirs.config / "settings.json"))));
            input.AddScript(*o.input).SetMapping(mapping);
        }
        if (o.record) input.StartRecording(*o.record);
    } catch (const cv::LoadError& e) {
        std::fprintf(stderr, "cindervault: %s\n", e.what());
        code = 1;
    }
    AddStateSections();
    FrameStats stats;
    if (o.stats) cv::StateDump::Add("stats", [&stats] { return stats.Summary(); });

    // Headless runs wait for their background loads, so a run repeats exactly.
    cv::SceneManager::SetDeterministicAsync(o.headless);
    cv::SceneManager::LoadScene(o.scene);
    // The pending load is carried out now, so the check below sees its result before any frame has
    // run.
    world.GetSystem<cv::SceneSystem>()->ProcessPending();
    // The code is tested first so that an input error already reported is not followed by a second
    // message about the scene.
    if (code == 0 && !cv::SceneManager::GetActiveScene().IsValid()) {
        std::fprintf(stderr, "cindervault: cannot start in scene %d: %s\n", o.scene,
                     cv::SceneManager::lastError().c_str());
        code = 1;
    }
    // A code that is already failing goes in and comes back unchanged, with no frame run. The
    // bot's report is printed even then.
    code = RunFrames(world, desktop, o, bot, code, o.stats ? &stats : nullptr);

    if (o.screenshot) {
        std::string err;
        if (!desktop) {
            std::fprintf(stderr, "cindervault: --screenshot needs a window\n");
            code = 1;
        } else if (!desktop->Screenshot(*o.screenshot, &err)) {
            std::fprintf(stderr, "cindervault: %s\n", err.c_str());
            code = 1;
        }
    }
    if (o.record && !input.StopRecording()) {
        std::fprintf(stderr, "cindervault: cannot write the recording: %s\n",
                     input.recordError().c_str());
        code = 1;
    }
    if (o.dumpState && !cv::StateDump::WriteFile(*o.dumpState)) code = 1;
    // The section's function refers to the local `stats`, so it has to go before Play returns, but
    // only after the dump has read it.
    cv::StateDump::Remove("stats");
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    game::RegisterGameTypes();
    Options o;
    // The test is whether a code is present, not whether it is non-zero: --help returns 0 and
    // still ends the run here.
    if (std::optional<int> exit = ParseArgs(argc, argv, o)) return *exit;

    cv::DataDirs dirs = cv::DataDirs::Resolve(o.dataDir);
    try {
        dirs.CreateAll();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cindervault: %s\n", e.what());
        return 1;
    }
    std::ofstream logFile(dirs.state / "cindervault.log", std::ios::trunc);
    int sink = cv::Log::AddSink([&logFile](cv::LogLevel, std::string_view msg) {
        // A log file that did not open is not an error. The stream then tests false and the
        // messages are dropped.
        if (logFile) logFile << msg << '\n';
    });
    cv::DesktopSettings& settings = cv::DesktopSettings::Current();
    settings.Load(dirs.config / "settings.json");
    // A saved width of 0 means there is no size to restore. A size from the command line beats the
    // saved one, and it is also the only one not fitted to the display.
    if (!o.size && settings.width() > 0) {
        o.window.width = settings.width();
        o.window.height = settings.height();
    }
    o.window.fitDisplay = !o.size;

    cv::Resources::SetRoot(o.assets);
    if (logFile) logFile << "game data: " << o.assets << '\n';
    // Declared before the world, so the world (and its GL backend) goes first.
    std::unique_ptr<cv::DesktopApp> desktop;
    if (!OpenDesktop(o, dirs, desktop)) return 1;
    try {
        cv::Prefs::Open(dirs.data / cv::kPrefsFileName);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cindervault: %s\n", e.what());
        return 1;
    }
    // The bot plays at its difficulty, as if chosen in the menu; --set-pref still wins.
    if (o.autoplay) cv::Prefs::SetInt("Level", *o.autoplay);
    // Applied after the bot's difficulty, so "--autoplay 2 --set-pref Level=0" plays at 0.
    for (const std::string& kv : o.setPrefs) ApplyPref(kv);
    (void)cv::Prefs::TrySave();  // a failure is said once; frames retry
    if (o.exportProgress || o.importProgress) {
        int rc = o.exportProgress ? ExportProgress(*o.exportProgress)
                                  : ImportProgress(*o.importProgress);
        // CloseStore stands first in the condition so that it runs even when the export or import
        // failed. With the operands swapped, a failing code would leave the store unclosed.
        if (!CloseStore() && rc == 0) rc = 1;
        cv::Log::RemoveSink(sink);
        return rc;
    }

    // Installed only now, so until this point a Ctrl-C ends the process in the default way. From
    // here it ends the frame loop, and the saving below still takes place.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    int code = 0;
    try {
        code = Play(o, dirs, desktop.get());
    } catch (const std::exception& e) {
        // A bad settings file or a failure no frame could recover from.
        std::fprintf(stderr, "cindervault: %s\n", e.what());
        code = 1;
    }
    // The store is closed whatever Play returned, and an earlier failing code is kept.
    if (!CloseStore() && code == 0) code = 1;
    desktop.reset();  // writes the settings changed in its last half second
    // This has to follow the closing of the window, whose last changes would otherwise miss the
    // flush. A failure is reported but leaves the exit code as it is.
    if (std::string err; !settings.Flush(&err))
        std::fprintf(stderr, "cindervault: settings not saved: %s\n", err.c_str());
    cv::Log::RemoveSink(sink);
    return code;
}
