/*
 * Runs the desktop side of the game: window, GL device, input translation, settings and frame
 * timing. Open builds the parts, and AttachInput hands the input source to the engine; until then
 * translated events go nowhere. Each frame starts with BeginFrame, which pumps SDL events, feeds
 * them on and applies changed settings. It finishes with EndFrame, which saves a requested
 * screenshot, presents, flushes settings, waits for the frame limit and measures the frame's
 * length.
 */
#include "engine/platform/desktop_app.h"

#include <ctime>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/output_file.h"
#include "engine/input/input_system.h"
#include "engine/platform/desktop_input.h"
#include "engine/platform/desktop_settings.h"
#include "engine/platform/device.h"
#include "engine/platform/paths.h"
#include "engine/platform/window_sdl.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/gl/gl_ui_pass.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace cv {

namespace {

// Scancodes name physical positions, so a key keeps its meaning under another keyboard layout. The
// ranges need the letters and F keys of Key to be in SDL's order without gaps. 0 has its own case
// because SDL places it after 9. Unmapped keys give None, which Translate drops.
Key KeyOf(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return Key(int(Key::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return DigitKey(1 + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return Key(int(Key::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        case SDL_SCANCODE_0:
            return Key::Alpha0;
        case SDL_SCANCODE_UP:
            return Key::UpArrow;
        case SDL_SCANCODE_DOWN:
            return Key::DownArrow;
        case SDL_SCANCODE_LEFT:
            return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return Key::RightArrow;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
            return Key::Return;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightControl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        default:
            return Key::None;
    }
}

// Buttons without a counterpart give nullopt, and Translate sends nothing for them.
std::optional<PadButton> PadOf(int b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DpadRight;
        default:
            return std::nullopt;
    }
}

// Sticks up and right are positive; a trigger is a button, down past half way.
std::optional<DesktopEvent> AxisEventOf(const SDL_ControllerAxisEvent& a) {
    // SDL's axis values reach 32767, so 16384 is just over 0.5 and presses a trigger while 16383
    // does not. SDL counts stick Y downwards, hence the minus signs below.
    float v = float(a.value) / 32767.0f;
    switch (a.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return DesktopEvent::Axis(PadAxis::LeftX, v);
        case SDL_CONTROLLER_AXIS_LEFTY:
            return DesktopEvent::Axis(PadAxis::LeftY, -v);
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return DesktopEvent::Axis(PadAxis::RightX, v);
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return DesktopEvent::Axis(PadAxis::RightY, -v);
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return DesktopEvent::Pad(PadButton::LeftTrigger, v > 0.5f);
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return DesktopEvent::Pad(PadButton::RightTrigger, v > 0.5f);
        default:
            return std::nullopt;
    }
}

// Left 0, right 1, middle 2; -1 for the rest.
int MouseButtonOf(uint8_t b) {
    // SDL numbers middle before right, so its values cannot simply be shifted down.
    return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1;
}

bool Has(const std::vector<Key>& keys, Key k) {
    return std::find(keys.begin(), keys.end(), k) != keys.end();
}

}  // namespace

DesktopApp::DesktopApp() = default;

// On failure this returns null, and the partly built app is destroyed with whatever it had opened.
// The window comes before the device, which needs its GL context.
std::unique_ptr<DesktopApp> DesktopApp::Open(const DesktopOptions& o, std::string* error) {
    std::unique_ptr<DesktopApp> app(new DesktopApp());
    app->opts_ = o;
    app->bindings_ = std::make_unique<DesktopBindings>(DesktopBindings::Load(o.userSettings));
    DesktopSettings& settings = DesktopSettings::Current();
    // Options override a setting only when they were given. A negative maxFps means not given,
    // while 0 is a real choice that EndFrame treats as no limit.
    if (o.window.fullscreen) settings.Override(Setting::Fullscreen, 1);
    if (o.maxFps >= 0) settings.Override(Setting::MaxFps, float(o.maxFps));
    WindowOptions win = o.window;
    // Read back after the override, so that a stored fullscreen choice counts when the option is
    // absent.
    win.fullscreen = settings.On(Setting::Fullscreen);
    app->window_ = Window::Open(win, error);
    if (!app->window_) return nullptr;
    try {
        app->device_ = std::make_unique<GlDevice>();
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return nullptr;
    }
    app->pendingInput_ = std::make_unique<DesktopInput>(*app->bindings_);
    app->last_ = app->lastFlush_ = std::chrono::steady_clock::now();
    // The window already opened with these settings; recording their version keeps BeginFrame from
    // applying them again.
    app->appliedSettings_ = settings.version();
    Device::SetHeadless(false);
    SDL_GameControllerEventState(SDL_ENABLE);
    return app;
}

DesktopApp::~DesktopApp() {
    std::string err;
    // EndFrame flushes only at intervals, so the last changes may still be waiting here.
    if (!DesktopSettings::Current().Flush(&err)) Log::Warn("settings not saved: {}", err);
    device_.reset();  // GL objects go before their context
    window_.reset();
}

std::unique_ptr<RenderBackend> DesktopApp::CreateRenderBackend() {
    auto backend = std::make_unique<GlRenderBackend>(*device_);
    auto ui = std::make_shared<GlUiPass>(backend.get());
    // The callback's shared_ptr keeps the UI pass alive for as long as the callback exists.
    backend->AddOverlay([ui](GlHud& hud, int w, int h) { ui->Draw(hud, w, h); });
    return backend;
}

void DesktopApp::AttachInput(InputSystem& in) {
    // Ownership moves to the input system and input_ only borrows the object, so `in` must outlive
    // any later feeding. A second call does nothing because pendingInput_ is then null.
    if (pendingInput_) input_ = static_cast<DesktopInput*>(&in.AddSource(std::move(pendingInput_)));
}

float DesktopApp::uiScale() const {
    const float s = DesktopSettings::Current().Get(Setting::UiScale);
    // A zero or negative scale falls back to 1.
    return s > 0 ? s : 1.0f;
}

// The order matters: Translate reads the events just pumped and may change the fullscreen setting,
// which is compared afterwards. The screen size is published last, once the window has been told.
// Returns false when the window was asked to close.
bool DesktopApp::BeginFrame() {
    window_->PumpEvents();
    Translate();
    const DesktopSettings& settings = DesktopSettings::Current();
    if (settings.version() != appliedSettings_) {
        appliedSettings_ = settings.version();
        window_->SetFullscreen(settings.On(Setting::Fullscreen));
    }
    Device::SetScreenSize(window_->width(), window_->height());
    Canvas::userScale = uiScale();
    return !window_->closeRequested();
}

// Finds the slot of an SDL finger, or takes the lowest free one when `make` is set. Slots run from
// 1 to 19 and 0 means none, so a twentieth finger is ignored. If fingers hold slots 1 and 2 and
// the first lifts, the next new finger gets slot 1.
int DesktopApp::FingerSlot(int64_t id, bool make) {
    for (int i = 1; i < 20; ++i)
        if (fingers_[i] && fingerIds_[i] == id) return i;
    if (!make) return 0;
    for (int i = 1; i < 20; ++i)
        if (!fingers_[i]) {
            fingers_[i] = 1;
            fingerIds_[i] = id;
            return i;
        }
    return 0;
}

void DesktopApp::Translate() {
    WindowImpl& im = window_->impl();
    int ww = 1, wh = 1;
    SDL_GetWindowSize(im.window, &ww, &wh);
    // Mouse events come in window units, which differ from pixels on high-density displays. The
    // lower bound of 1 avoids dividing by zero.
    float sx = float(window_->width()) / float(std::max(ww, 1));
    float sy = float(window_->height()) / float(std::max(wh, 1));
    float h = float(window_->height());
    // Flips Y so that it grows upwards. For an 800 x 600 window with 1600 x 1200 pixels, (100, 50)
    // becomes (200, 1100).
    auto at = [&](int x, int y) { return Vec2{float(x) * sx, h - float(y) * sy}; };
    auto feed = [&](const DesktopEvent& e) {
        if (input_) input_->Feed(e);
    };
    for (const SDL_Event& e : im.events) {
        switch (e.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // A held key counts as one press; otherwise repeats would toggle fullscreen back
                // and forth.
                if (e.key.repeat) break;
                Key k = KeyOf(e.key.keysym.scancode);
                if (k == Key::None) break;
                bool down = e.type == SDL_KEYDOWN;
                if (down && Has(bindings_->fullscreenKeys, k))
                    DesktopSettings::Current().Set(Setting::Fullscreen, !window_->fullscreen());
                // Only noted here; EndFrame takes the picture once the frame is drawn. The key is
                // still fed to the game.
                if (down && Has(bindings_->screenshotKeys, k)) screenshot_ = true;
                feed(DesktopEvent::KeyEvent(k, down));
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;  // touches come as touches
                int b = MouseButtonOf(e.button.button);
                if (b < 0) break;
                // Aiming reads raw motion: the pointer must not stop at the screen's edge.
                if (b == bindings_->aimMouseButton)
                    SDL_SetRelativeMouseMode(e.type == SDL_MOUSEBUTTONDOWN ? SDL_TRUE : SDL_FALSE);
                feed(DesktopEvent::MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN,
                                               at(e.button.x, e.button.y)));
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                // Motion is scaled like the position, but has no offset from the window's height.
                feed(DesktopEvent::MouseMotion(
                    at(e.motion.x, e.motion.y),
                    {float(e.motion.xrel) * sx, -float(e.motion.yrel) * sy}));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Only a touch going down may take a slot. A move or lift of a finger that got
                // none yields 0 and is dropped.
                int f = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (!f) break;
                // SDL gives finger positions as fractions of the window, so they scale by pixels
                // directly: y = 0.25 at height 1000 becomes 750.
                Vec2 p{e.tfinger.x * float(window_->width()), h - e.tfinger.y * h};
                auto t = e.type == SDL_FINGERDOWN ? DesktopEvent::Type::TouchDown
                         : e.type == SDL_FINGERUP ? DesktopEvent::Type::TouchUp
                                                  : DesktopEvent::Type::TouchMove;
                feed(DesktopEvent::TouchEvent(t, f, p));
                // Freed after feeding, so the lift still carries the finger's slot number.
                if (e.type == SDL_FINGERUP) fingers_[f] = 0;
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // A controller must be opened before SDL sends its events. Here `which` is a
                // device index, whereas on removal it is an instance id, hence the different
                // lookup.
                if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
                    Log::Info("gamepad: {}", SDL_GameControllerName(c));
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which))
                    SDL_GameControllerClose(c);
                feed(DesktopEvent::Focus());  // let go of whatever the pad held
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (auto p = PadOf(e.cbutton.button))
                    feed(DesktopEvent::Pad(*p, e.type == SDL_CONTROLLERBUTTONDOWN));
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (auto a = AxisEventOf(e.caxis)) feed(*a);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // The release of the aiming button may never arrive without focus, so the
                    // pointer is given back here.
                    SDL_SetRelativeMouseMode(SDL_FALSE);
                    feed(DesktopEvent::Focus());
                }
                break;
            default:
                break;
        }
    }
}

bool DesktopApp::Screenshot(const std::filesystem::path& file, std::string* error) {
    return device_->WriteScreenshot(file, error);
}

void DesktopApp::EndFrame() {
    // The picture is encoded before the blit and present below, and its time is not part of
    // present_seconds_.
    if (screenshot_) {
        screenshot_ = false;
        std::time_t t = std::time(nullptr);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&t));
        std::filesystem::path dir = opts_.screenshotDir.empty() ? "." : opts_.screenshotDir;
        std::error_code ec;
        try {
            // A failure here is only logged; the write below is still tried and reports its own
            // result.
            CreateDirectories(dir);
        } catch (const std::exception& e) {
            Log::Warn("screenshot: {}", e.what());
        }
        // Our own folder: a new name each time, never through a symlink, never
        // over an earlier picture.
        std::string png, err;
        if (!device_->EncodeScreenshot(png, &err)) {
            Log::Warn("screenshot: {}", err);
        } else {
            std::string name = fmt::format("cindervault-{}.png", stamp);
            bool saved = false;
            // The stamp has a resolution of one second, so a second picture within it finds the
            // name taken and tries -2, then -3, and so on. The loop gives up after 998 attempts.
            for (int n = 2; n < 1000; ++n) {
                if ((saved = WriteOwnFile(dir, name, png, false, &err))) break;
                // symlink_status looks at the link itself, so a link to nothing also counts as a
                // taken name.
                if (!std::filesystem::exists(std::filesystem::symlink_status(dir / name, ec)))
                    break;  // failed for another reason than the name being taken
                name = fmt::format("cindervault-{}-{}.png", stamp, n);
            }
            if (saved)
                Log::Info("screenshot: {}", (dir / name).string());
            else
                Log::Warn("screenshot: {}", err);
        }
    }
    using clock = std::chrono::steady_clock;
    const auto presentStart = clock::now();
    device_->BlitToWindow(window_->width(), window_->height());
    window_->Present();
    present_seconds_ = std::chrono::duration<double>(clock::now() - presentStart).count();

    DesktopSettings& settings = DesktopSettings::Current();
    // A setting that changes every frame is written at most about twice a second. The time is
    // noted before the flush, so a failed one also waits before the next try.
    if (settings.dirty() && clock::now() - lastFlush_ > std::chrono::milliseconds(500)) {
        lastFlush_ = clock::now();
        std::string err;
        if (!settings.Flush(&err)) Log::WarnOnce("settings-flush", "settings not saved: " + err);
    }
    if (const int maxFps = int(settings.Get(Setting::MaxFps)); maxFps > 0) {
        // The deadline counts from the end of the previous frame, so work already done is
        // included: at 50 fps, 12 ms of work leaves 8 ms of sleep. A deadline already past returns
        // at once.
        auto next = last_ + std::chrono::duration_cast<clock::duration>(
                                std::chrono::duration<double>(1.0 / maxFps));
        std::this_thread::sleep_until(next);
    }
    // Taken after the sleep, so that the frame's length includes the wait.
    auto now = clock::now();
    float dt = std::chrono::duration<float>(now - last_).count();
    // Limits what one frame may report: a stall of 2 seconds counts as 0.1, and a very short frame
    // as at least 0.001. last_ keeps the real time, so the excess is dropped and not carried into
    // the next frame.
    frame_seconds_ = Clamp(dt, 0.001f, 0.1f);
    last_ = now;
}

}  // namespace cv
