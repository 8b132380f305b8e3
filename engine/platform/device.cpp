#include "engine/platform/device.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace cv {

std::string_view Device::platformName() {
    return platform_ == Platform::Mobile ? "mobile" : "desktop";
}

void Device::SetScreenSize(int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    ++screen_version_;
}

Rect Device::safeArea() {
    if (has_safe_area_) return safe_area_;
    return {0, 0, float(width_), float(height_)};
}

void Device::SetSafeArea(Rect r) {
    has_safe_area_ = true;
    safe_area_ = r;
    ++screen_version_;
}

void Device::ClearSafeArea() {
    has_safe_area_ = false;
    ++screen_version_;
}

void Device::Vibrate() {
    ++vibrations_;
    if (headless_) Log::Info("device: vibrate ({})", vibrations_);
}

void Device::Quit() {
    Log::Info("device: quit requested");
    if (World* w = World::current_or_null()) w->RequestQuit();
}

void Device::Reset() {
    platform_ = Platform::Desktop;
    width_ = 1280;
    height_ = 720;
    has_safe_area_ = false;
    safe_area_ = {};
    ++screen_version_;
    sleep_timeout_ = kSystemSetting;
    vibrations_ = 0;
    headless_ = true;
}

}  // namespace cv
