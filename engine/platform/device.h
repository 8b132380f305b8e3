#pragma once
// Facts about the device the game runs on, and the few things it can ask of it.
// Headless runs keep every value settable so tests can stand in for a phone.

#include <cstdint>
#include <string_view>

#include "engine/core/math.h"

namespace cv {

enum class Platform { Desktop, Mobile };

class Device {
  public:
    // "desktop" or "mobile". Defaults to desktop.
    static Platform platform() { return platform_; }
    static std::string_view platformName();
    static bool isMobile() { return platform_ == Platform::Mobile; }
    static void SetPlatform(Platform p) { platform_ = p; }

    // Screen size in pixels. The window (or a test) sets it; layout follows.
    static int screenWidth() { return width_; }
    static int screenHeight() { return height_; }
    static void SetScreenSize(int w, int h);
    // Bumps whenever the screen size or the safe area changes.
    static uint64_t screenVersion() { return screen_version_; }

    // The part of the screen not covered by notches or rounded corners, in
    // pixels, origin bottom left. The whole screen unless set.
    static Rect safeArea();
    static void SetSafeArea(Rect r);
    static void ClearSafeArea();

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

    // Back to a headless desktop of 1280 x 720 with no vibrations (tests).
    static void Reset();

  private:
    static inline Platform platform_ = Platform::Desktop;
    static inline int width_ = 1280, height_ = 720;
    static inline bool has_safe_area_ = false;
    static inline Rect safe_area_;
    static inline uint64_t screen_version_ = 0;
    static inline int sleep_timeout_ = kSystemSetting;
    static inline int vibrations_ = 0;
    static inline bool headless_ = true;
};

}  // namespace cv
