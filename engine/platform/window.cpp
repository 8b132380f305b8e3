/*
 * Opens an SDL window with an OpenGL context and serves the frame loop with events and buffer
 * swaps. Open works in dependent order: SDL subsystems, context attributes, window, context,
 * version check, vsync. The handles and event state live in WindowImpl; PumpEvents refreshes that
 * state, and closeRequested and resized merely report it. Sizes and the full-screen state are
 * asked of SDL on each call, so they need no cached copy.
 */
#include "engine/platform/window.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/platform/window_sdl.h"

namespace cv {

namespace {

void Fail(std::string* error, std::string msg) {
    if (error) *error = std::move(msg);
}

}  // namespace

bool DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable set to an empty string counts as unset.
    return (x && *x) || (w && *w);
}

Window::Window() : impl_(std::make_unique<WindowImpl>()) {}

std::unique_ptr<Window> Window::Open(const WindowOptions& o, std::string* error) {
    if (!DisplayAvailable()) {
        Fail(error, "no display (DISPLAY and WAYLAND_DISPLAY are unset)");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        Fail(error, std::string("SDL video: ") + SDL_GetError());
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot be used here.
    std::unique_ptr<Window> w(new Window());
    // SDL applies these attributes while creating the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int width = o.width > 0 ? o.width : 1280, height = o.height > 0 ? o.height : 720;
    SDL_Rect usable;
    // If the bounds cannot be read, the requested size stands.
    if (o.fitDisplay && !o.fullscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 &&
        usable.w > 0 && usable.h > 0) {
        // One factor for both sides keeps the shape, and the 1.0 stops a small window from
        // growing. For 1920x1080 in a usable 960x1000, k is min(1, 0.5, 0.93) = 0.5, giving
        // 960x540. The floor of 64 wins over the shape on very small results.
        const double k = std::min({1.0, double(usable.w) / width, double(usable.h) / height});
        width = std::max(64, int(width * k));
        height = std::max(64, int(height * k));
    }
    WindowImpl& im = *w->impl_;
    im.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 width, height, flags);
    if (!im.window) {
        Fail(error, std::string("SDL window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        return nullptr;
    }
    im.context = SDL_GL_CreateContext(im.window);
    if (!im.context) {
        Fail(error, std::string("OpenGL 3.3 core context: ") + SDL_GetError());
        return nullptr;  // the destructor closes the window
    }
    SDL_GL_MakeCurrent(im.window, im.context);
    // Needs a current context, so it follows MakeCurrent. epoxy reports the version as ten times
    // major plus minor, so 3.3 is 33.
    if (epoxy_gl_version() < 33) {
        Fail(error, "OpenGL 3.3 is not available");
        return nullptr;
    }
    // The swap interval applies to the current context. A refusal is not an error: the window
    // opens anyway with vsync() false.
    w->SetVsync(o.vsync);
    Log::Info("window: {}x{}, {}", w->width(), w->height(),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return w;
}

Window::~Window() {
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

bool Window::fullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so this one test
    // covers both kinds of full screen.
    return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::SetFullscreen(bool on) {
    if (on == fullscreen()) return;
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warn("window: full screen {}: {}", on ? "on" : "off", SDL_GetError());
}

bool Window::SetVsync(bool on) {
    // Adaptive first: a late frame tears instead of waiting a whole refresh.
    bool ok = on ? (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0)
                 : SDL_GL_SetSwapInterval(0) == 0;
    // Adaptive and plain sync are both recorded as on; which one the driver took is not kept.
    if (ok) vsync_ = on;
    return ok;
}

void Window::SetTitle(std::string_view title) {
    // A string_view need not end in a null byte, which SDL expects, hence the temporary string.
    SDL_SetWindowTitle(impl_->window, std::string(title).c_str());
}

void Window::PumpEvents() {
    WindowImpl& im = *impl_;
    // The event list and resized describe one pump only. closeRequested is not reset here, so a
    // quit seen in one frame still shows in later ones.
    im.events.clear();
    im.resized = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) im.closeRequested = true;
        if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                          e.window.event == SDL_WINDOWEVENT_RESIZED))
            im.resized = true;
        // Quit and resize events are kept in the list too, so its readers see the whole stream in
        // order.
        im.events.push_back(e);
    }
}

bool Window::closeRequested() const {
    return impl_->closeRequested;
}

bool Window::resized() const {
    return impl_->resized;
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
}

void Window::Present() {
    SDL_GL_SwapWindow(impl_->window);
}

}  // namespace cv
