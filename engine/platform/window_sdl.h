#pragma once
// The window's SDL side, for the desktop code in engine/platform only.

#include <SDL.h>

#include <vector>

namespace cv {

struct WindowImpl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::vector<SDL_Event> events;  // this frame's, in arrival order
    bool closeRequested = false;
    bool resized = false;
};

}  // namespace cv
