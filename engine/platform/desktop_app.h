#pragma once
// The windowed app runner: the window and its GL device, the GL render
// backend and the desktop input source hooked into a World, and the per-frame
// chores around World::Step (events, F11 full screen, F12 screenshots,
// presenting, the frame cap).
//
//   auto app = DesktopApp::Open(opts, &err);   // null: run headless
//   World world;                               // declared after the app: it dies first
//   auto& input = world.AddSystem<InputSystem>();
//   world.AddSystem<RenderSystem>(app->CreateRenderBackend());
//   app->AttachInput(input);
//   while (app->BeginFrame()) { world.Step(app->frameSeconds()); app->EndFrame(); }

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/window.h"

namespace cv {

class GlDevice;
class InputSystem;
class RenderBackend;
class GlRenderBackend;
class DesktopInput;
struct DesktopBindings;

struct DesktopOptions {
    WindowOptions window;
    // Frames per second at most for this run (the runner sleeps); 0: no cap
    // beyond vsync; -1: the player's setting. `window.fullscreen` set means
    // full screen for this run; unset, the player's setting decides.
    int maxFps = -1;
    std::filesystem::path screenshotDir;  // F12 writes here
    std::filesystem::path userSettings;   // the player's settings file (key bindings)
};

class DesktopApp {
  public:
    // Null, with the reason, when no window with GL 3.3 can be opened. Bad key
    // bindings throw LoadError (naming the file and the pointer) first.
    static std::unique_ptr<DesktopApp> Open(const DesktopOptions& opts,
                                            std::string* error = nullptr);
    ~DesktopApp();

    // The GL backend with the HUD pass, drawing into this window. It needs the
    // app alive (and the context current) for its whole life.
    std::unique_ptr<RenderBackend> CreateRenderBackend();
    // Adds the desktop mapping (mouse, keys, gamepad, touch) to `input`; once.
    void AttachInput(InputSystem& input);

    // Takes the window's events and keeps the screen size current. False once
    // the window was closed.
    bool BeginFrame();
    // F12 screenshots, then shows the frame and waits out the frame cap.
    void EndFrame();
    // Wall-clock seconds of the last frame, 0.001 to 0.1: the frame time of a
    // live (not fixed-step) run.
    float frameSeconds() const { return frame_seconds_; }
    // Wall-clock seconds the last EndFrame took to finish and show the picture
    // (the frame cap's wait left out).
    double presentSeconds() const { return present_seconds_; }

    // The last frame drawn, as a PNG.
    bool Screenshot(const std::filesystem::path& file, std::string* error = nullptr);
    // The HUD size on top of the canvases' reference-resolution scaling, which
    // already follows the window from 720p to 4K: the uiScale setting, 1 for "auto".
    float uiScale() const;
    // Full screen, frame cap and UI scale follow DesktopSettings::Current()
    // from the next frame on; its changes are written to the player's file
    // at most twice a second and when the app closes.

    Window& window() { return *window_; }
    GlDevice& device() { return *device_; }
    DesktopInput& input() { return *input_; }

  private:
    DesktopApp();
    void Translate();
    // The slot (1..19) of a touch-screen finger; a new one takes a free slot when `make`.
    // 0: none.
    int FingerSlot(int64_t id, bool make);

    DesktopOptions opts_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<GlDevice> device_;
    std::unique_ptr<DesktopBindings> bindings_;
    DesktopInput* input_ = nullptr;  // owned by the world's InputSystem
    std::unique_ptr<DesktopInput> pendingInput_;
    bool screenshot_ = false;
    float frame_seconds_ = 1.0f / 60;
    double present_seconds_ = 0;
    std::chrono::steady_clock::time_point last_, lastFlush_;
    int appliedSettings_ = -1;
    int fingers_[20] = {};  // touch-screen finger ids by slot; 0 is free
    int64_t fingerIds_[20] = {};
};

}  // namespace cv
