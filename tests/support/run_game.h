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
inline GameRun RunGame(const std::string& args, const std::string& env = "") {
    std::string cmd = env +
                      " ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=" CV_LSAN_OPTIONS " " CV_BIN_DIR
                      "/cindervault " +
                      args + " 2>&1";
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
