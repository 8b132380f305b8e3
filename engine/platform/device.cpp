/*
 * Answers questions about the device from static members shared by the whole program, and leaves
 * the screen size to Screen, so the two cannot differ. StateJson gathers these facts and Reset
 * puts them back to their defaults.
 */
#include "engine/platform/device.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"

namespace cv {

std::string_view Device::platformName() {
    return platform_ == Platform::Mobile ? "mobile" : "desktop";
}

int Device::screenWidth() {
    return Screen::width();
}
int Device::screenHeight() {
    return Screen::height();
}
void Device::SetScreenSize(int w, int h) {
    Screen::SetResolution(w, h);
}

Rect Device::safeArea() {
    // Without a set area the answer is worked out on each call and follows a resize; a set one
    // stays as given.
    if (has_safe_area_) return safe_area_;
    return {0, 0, float(Screen::width()), float(Screen::height())};
}

void Device::SetSafeArea(Rect r) {
    has_safe_area_ = true;
    safe_area_ = r;
}

void Device::ClearSafeArea() {
    has_safe_area_ = false;
}

void Device::Vibrate() {
    ++vibrations_;
    if (headless_) Log::Info("device: vibrate ({})", vibrations_);
}

void Device::Quit() {
    Log::Info("device: quit requested");
    // With no current world the request is logged and nothing else happens.
    if (World* w = World::currentOrNull()) w->RequestQuit();
}

Json Device::StateJson() {
    Rect sa = safeArea();
    return {{"platform", std::string(platformName())},
            {"screen", {Screen::width(), Screen::height()}},
            {"safeArea", {sa.x, sa.y, sa.width, sa.height}},
            {"sleepTimeout", sleep_timeout_},
            {"vibrations", vibrations_}};
}

void Device::Reset() {
    platform_ = Platform::Desktop;
    Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
    has_safe_area_ = false;
    safe_area_ = {};
    sleep_timeout_ = kSystemSetting;
    vibrations_ = 0;
    headless_ = true;
}

}  // namespace cv
