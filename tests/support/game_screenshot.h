#pragma once
// The game's own picture for end-to-end picture tests: the binary run in a window with
// --screenshot, and the PNG it writes read back. A run gets a scratch folder of its own for its
// data, its input scripts and the picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/window.h"
#include "tests/support/run_game.h"

#include <stb/stb_image.h>  // the implementation lives in gl_hud_test.cpp

namespace cvtest {

// RGBA, rows top down as the file keeps them.
struct Screenshot {
    int width = 0, height = 0;
    std::vector<unsigned char> px;

    std::array<int, 3> At(int x, int y) const {
        const unsigned char* p = px.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
        return {p[0], p[1], p[2]};
    }
    // The pixels of [x0, x1) x [y0, y1) whose colour passes `pred`.
    template <class Pred>
    int Count(int x0, int y0, int x1, int y1, Pred&& pred) const {
        int c = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) c += pred(At(x, y)) ? 1 : 0;
        return c;
    }
};

class ScreenshotRun {
  public:
    explicit ScreenshotRun(const std::string& tag)
        : dir(std::filesystem::temp_directory_path() /
              ("cv_" + tag + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~ScreenshotRun() { std::filesystem::remove_all(dir); }
    ScreenshotRun(const ScreenshotRun&) = delete;
    ScreenshotRun& operator=(const ScreenshotRun&) = delete;

    // Writes a file (an input script) into the run's folder; returns its path.
    std::string File(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }

    // The game with `args` in a window, its data in the run's folder, and the picture it writes
    // at exit. Empty when the test was skipped (no display, or the game fell back to headless)
    // or has failed; the caller returns then.
    std::optional<Screenshot> Take(const std::string& args) const {
        auto skip = [](const std::string& why) { GTEST_SKIP() << why; };
        if (!cv::DisplayAvailable()) {
            skip("no display");
            return std::nullopt;
        }
        const std::filesystem::path shot = dir / "out.png";
        GameRun r = RunGame("--data-dir " + (dir / "data").string() + " --no-vsync " + args +
                            " --screenshot " + shot.string());
        EXPECT_EQ(r.code, 0) << r.out;
        if (r.code != 0) return std::nullopt;
        if (r.out.find("running headless") != std::string::npos) {
            skip(r.out);
            return std::nullopt;
        }
        Screenshot s;
        int n = 0;
        unsigned char* px = stbi_load(shot.string().c_str(), &s.width, &s.height, &n, 4);
        EXPECT_NE(px, nullptr) << r.out;
        if (!px) return std::nullopt;
        s.px.assign(px, px + size_t(s.width) * size_t(s.height) * 4);
        stbi_image_free(px);
        return s;
    }

    const std::filesystem::path dir;
};

}  // namespace cvtest
