#pragma once
// The desktop window with its OpenGL 3.3 core context (SDL2 underneath). One
// window at a time. Sizes are in drawable pixels, which differ from SDL's
// window units on high-DPI screens.

#include <memory>
#include <string>
#include <string_view>

namespace cv {

struct WindowOptions {
    std::string title = "Cindervault";
    int width = 1280, height = 720;  // drawable pixels when windowed
    // Shrinks the size (keeping its shape) until it fits the display's usable
    // area, so a default window on a small screen is neither cut nor larger
    // than the screenshots of it.
    bool fitDisplay = false;
    bool fullscreen = false;  // desktop-sized, no mode change
    bool resizable = true;
    bool hidden = false;  // never shown (tests draw offscreen)
    bool vsync = true;
};

struct WindowImpl;

class Window {
  public:
    // Null, with the reason in `error`, when there is no display or no GL 3.3
    // core context (the caller runs headless then).
    static std::unique_ptr<Window> Open(const WindowOptions& opts, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int width() const;
    int height() const;

    bool fullscreen() const;
    void SetFullscreen(bool on);
    bool vsync() const { return vsync_; }
    // False when the driver refuses (vsync stays as it was).
    bool SetVsync(bool on);
    void SetTitle(std::string_view title);

    // Collects the system's events of this frame (read by the desktop input
    // mapping and the app runner); earlier ones are dropped.
    void PumpEvents();
    // The user closed the window (or the system asked the app to quit).
    bool closeRequested() const;
    // The drawable size changed in the last PumpEvents.
    bool resized() const;

    void MakeCurrent();
    void Present();

    WindowImpl& impl() { return *impl_; }
    const WindowImpl& impl() const { return *impl_; }

  private:
    Window();
    std::unique_ptr<WindowImpl> impl_;
    bool vsync_ = false;
};

// True when a display server is named in the environment (X11 or Wayland).
bool DisplayAvailable();

}  // namespace cv
