#pragma once
// Runs the game binary as a player or a script would, for end-to-end tests.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace cvtest {

struct GameRun {
    int code = -1;
    std::string out;  // stdout and stderr together
};

// `env` is prefixed to the command ("env -u DISPLAY", or empty).
// Runs are leak checked, except those that may open a window: the GL driver is unloaded
// when the window closes, and what it leaks can no longer be named to be let pass.
inline GameRun RunGame(const std::string& args, const std::string& env = "") {
    bool window =
        args.find("--headless") == std::string::npos && env.find("-u DISPLAY") == std::string::npos;
    std::string cmd = env + " ASAN_OPTIONS=detect_leaks=" + (window ? "0" : "1") +
                      " LSAN_OPTIONS=" CV_LSAN_OPTIONS " " CV_BIN_DIR "/cindervault " + args +
                      " 2>&1";
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace cvtest
