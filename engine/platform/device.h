#pragma once
// Facts about the device the game runs on, and the few things it can ask of it.
// Headless runs keep every value settable so tests can stand in for a phone.

#include <cstdint>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace cv {

enum class Platform { Desktop, Mobile };

class Device {
  public:
    // "desktop" or "mobile". Defaults to desktop.
    static Platform platform() { return platform_; }
    static std::string_view platformName();
    static bool isMobile() { return platform_ == Platform::Mobile; }
    static void SetPlatform(Platform p) { platform_ = p; }

    // Screen size in pixels: the same as cv::Screen (engine/render). The window
    // (or a test) sets it; layout follows. Sizes below 1 are refused.
    static int screenWidth();
    static int screenHeight();
    static void SetScreenSize(int w, int h);

    // The part of the screen not covered by notches or rounded corners, in
    // pixels, origin bottom left. The whole screen unless set.
    static Rect safeArea();
    static void SetSafeArea(Rect r);

    // Seconds of no input before the screen dims; kNeverSleep keeps it lit.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    static int sleepTimeout() { return sleep_timeout_; }
    static void SetSleepTimeout(int seconds) { sleep_timeout_ = seconds; }

    // A short buzz. Counted always; logged when headless.
    static void Vibrate();
    static int vibrationCount() { return vibrations_; }
    static bool headless() { return headless_; }
    static void SetHeadless(bool on) { headless_ = on; }

    // Asks the running world to stop after this frame.
    static void Quit();

    // The facts as JSON, for --dump-state.
    static Json StateJson();

    // Back to a headless desktop of 1280 x 720 with no vibrations (tests).
    static void Reset();

  private:
    static inline Platform platform_ = Platform::Desktop;
    static inline bool has_safe_area_ = false;
    static inline Rect safe_area_;
    static inline int sleep_timeout_ = kSystemSetting;
    static inline int vibrations_ = 0;
    static inline bool headless_ = true;
};

}  // namespace cv
