#pragma once
// The "input" section of settings.json: how the desktop stands in for a phone.
//
//   "input": {
//     "headlessScreen": [1280, 720],      screen size in pixels with no window
//     "mouseFinger": 0,                   finger id the mouse acts as on the desktop
//     "desktop": {...}                    the desktop mapping (engine/platform/desktop_input.h),
//   }                                     movement keys included

#include "engine/core/reflection.h"

namespace cv {

struct InputSettings {
    int headlessWidth = 1280, headlessHeight = 720;
    int mouseFinger = 0;

    // Missing keys keep their defaults; bad values throw LoadError at their pointer.
    static InputSettings FromJson(const Json& section, const LoadContext& ctx);
    // The section of the data root's settings.json.
    static InputSettings FromSettings();
};

}  // namespace cv
