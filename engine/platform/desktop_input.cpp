/*
 * Turns keyboard, mouse, gamepad and touch-screen events into touches, taps and messages for the
 * game's on-screen widgets, following bindings read from JSON. Poll drains the event queue and
 * Play replays key and mouse lines. Both pass each event to Event, which updates the held state
 * and fires actions, then call AfterEvents once to send the merged mouse move and steer the move
 * and aim fingers. Key and mouse output goes through PushMapped, gamepad and touch-screen output
 * through Push, and a touch keeps the route it began on. Mouse and gamepad share one aim stick, so
 * only one of them drives it at a time.
 */
#include "engine/platform/desktop_input.h"

#include <cctype>
#include <fstream>

#include "engine/assets/resources.h"
#include "engine/assets/settings.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/device.h"

namespace cv {

namespace {

// Indexed by PadButton: PadButtonFromName casts the position found here to the enum and Describe
// looks names up by enum value, so the order has to match the enum's.
constexpr const char* kPadNames[] = {"a",
                                     "b",
                                     "x",
                                     "y",
                                     "back",
                                     "start",
                                     "leftshoulder",
                                     "rightshoulder",
                                     "leftstick",
                                     "rightstick",
                                     "dpup",
                                     "dpdown",
                                     "dpleft",
                                     "dpright",
                                     "lefttrigger",
                                     "righttrigger"};
// Catches a missing or extra name, but not two names in the wrong order.
static_assert(std::size(kPadNames) == size_t(PadButton::Count));

// Stick radius when the rim marker is missing, in pixels at 720 lines.
constexpr float kFallbackRadius = 80;

// Accepts one key name or a flat list of them. An empty list is valid and leaves the binding
// without keys.
std::vector<Key> KeysOf(const Json& j, const LoadContext& c) {
    if (j.is_string()) {
        auto k = KeyFromName(j.get<std::string>());
        if (!k) c.Fail("a key name such as \"w\", \"up\" or \"space\"", j);
        return {*k};
    }
    if (!j.is_array()) c.Fail("a key name or a list of key names", j);
    std::vector<Key> out;
    for (size_t i = 0; i < j.size(); ++i) {
        auto one = KeysOf(j[i], c.Child(i));
        // Has to come before front(): a nested empty list such as [[]] gets through the recursive
        // call with no keys, and front() on an empty vector is undefined.
        if (!j[i].is_string()) c.Child(i).Fail("a key name", j[i]);
        out.push_back(one.front());
    }
    return out;
}

// Like KeysOf, takes a single name or a list, and an empty list unbinds the buttons. Errors in a
// list point at the element, not at the list.
std::vector<PadButton> PadsOf(const Json& j, const LoadContext& c) {
    std::vector<PadButton> out;
    auto one = [&](const Json& v, const LoadContext& at) {
        auto p = v.is_string() ? PadButtonFromName(v.get<std::string>()) : std::nullopt;
        if (!p) at.Fail("a gamepad button (a, b, x, y, back, start, leftshoulder, ...)", v);
        out.push_back(*p);
    };
    if (j.is_array())
        for (size_t i = 0; i < j.size(); ++i) one(j[i], c.Child(i));
    else
        one(j, c);
    return out;
}

std::string StringOf(const Json& j, const LoadContext& c) {
    if (!j.is_string()) c.Fail("a string", j);
    return j.get<std::string>();
}

// Unlike the key and button lists, an empty list is an error here: hold and tap need a widget to
// aim at.
std::vector<std::string> NamesOf(const Json& j, const LoadContext& c) {
    if (j.is_string()) return {j.get<std::string>()};
    if (!j.is_array() || j.empty()) c.Fail("a widget name or a list of them", j);
    std::vector<std::string> out;
    for (size_t i = 0; i < j.size(); ++i) out.push_back(StringOf(j[i], c.Child(i)));
    return out;
}

// The type test comes first because get<double>() throws the JSON library's own exception on a
// value that isn't a number, without the file and pointer that Fail reports.
float NumberOf(const Json& j, const LoadContext& c, float lo, float hi) {
    if (!j.is_number() || j.get<double>() < lo || j.get<double>() > hi)
        c.Fail(fmt::format("a number from {} to {}", lo, hi), j);
    return j.get<float>();
}

// Calls f(key, value, context) for each member, with the context already moved down to that
// member, so a Fail inside f names the exact key.
template <class F>
void EachKey(const Json& j, const LoadContext& c, F f) {
    if (!j.is_object()) c.Fail("an object", j);
    for (auto it = j.begin(); it != j.end(); ++it) f(it.key(), *it, c.Child(it.key()));
}

// Lays the JSON over `a`, which comes in as the existing action or an empty one. Members that are
// absent keep their value: {"keys": "space"} on "reload" changes its keys but keeps the X button
// and the tap on UI_Reload.
DesktopAction ActionOf(const Json& j, const LoadContext& c, DesktopAction a) {
    int kinds = 0;
    EachKey(j, c, [&](const std::string& k, const Json& v, const LoadContext& at) {
        if (k == "keys") {
            a.keys = KeysOf(v, at);
        } else if (k == "pad") {
            a.pad = PadsOf(v, at);
        } else if (k == "hold" || k == "tap") {
            a.kind = k == "hold" ? DesktopAction::Kind::Hold : DesktopAction::Kind::Tap;
            a.widgets = NamesOf(v, at);
            ++kinds;
        } else if (k == "send") {
            a.kind = DesktopAction::Kind::Send;
            // A send is replaced as a whole. Otherwise an inherited component would survive next
            // to a newly given object and fail the check below.
            a.send = {};
            EachKey(v, at, [&](const std::string& sk, const Json& sv, const LoadContext& sat) {
                if (sk == "object")
                    a.send.object = StringOf(sv, sat);
                else if (sk == "component")
                    a.send.component = StringOf(sv, sat);
                else if (sk == "message")
                    a.send.message = StringOf(sv, sat);
                else
                    sat.Fail("object, component or message");
            });
            // The comparison of the two empty() results is true when both or neither are given, so
            // exactly one target passes: {"message": "m", "object": "o"} is accepted, and adding a
            // component to it is rejected.
            if (a.send.message.empty() || (a.send.object.empty() == a.send.component.empty()))
                at.Fail("a message and either an object or a component", v);
            ++kinds;
        } else {
            at.Fail("keys, pad, hold, tap or send");
        }
    });
    // Counted over the whole object because each kind overwrites a.kind: with two of them, the
    // winner would depend on the order the members are visited in.
    if (kinds > 1) c.Fail("only one of hold, tap and send", j);
    return a;
}

}  // namespace

std::optional<PadButton> PadButtonFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(kPadNames); ++i)
        if (name == kPadNames[i]) return PadButton(i);
    return std::nullopt;
}

DesktopBindings DesktopBindings::Defaults() {
    DesktopBindings b;
    // The order is up, left, down, right. FromJson's `dirs` and the indices in UpdateMove rely on
    // it.
    b.moveKeys = {{{Key::W, Key::UpArrow},
                   {Key::A, Key::LeftArrow},
                   {Key::S, Key::DownArrow},
                   {Key::D, Key::RightArrow}}};
    b.moveWidget = "UI_PlayerMove";
    b.moveRim = "UI_rockerDistance";
    b.aimWidget = "UI_PlayerTowards";
    b.aimRim = "UI_frontsightDistance";
    using K = DesktopAction::Kind;
    // Fire holds the sight view's button; in the normal view the aim area's rim fires.
    b.actions["fire"] = {
        {Key::Space}, {PadButton::RightTrigger}, K::Hold, {"UI_sightFire", "UI_sightFireLeft"}, {}};
    b.actions["reload"] = {{Key::R}, {PadButton::X}, K::Tap, {"UI_Reload"}, {}};
    b.actions["zoom"] = {{Key::Z}, {PadButton::LeftTrigger}, K::Tap, {"UI_Zoom"}, {}};
    b.actions["sight"] = {{Key::Tab, Key::V}, {PadButton::Y}, K::Tap, {"UI_Auto_Sight"}, {}};
    // No gamepad button by default, so Describe lists the key alone.
    b.actions["speed"] = {{Key::F}, {}, K::Tap, {"UI_FastForward"}, {}};
    b.actions["pause"] = {
        {Key::Escape, Key::P}, {PadButton::Start}, K::Send, {}, {"", "UI_Canvas", "GamePush", {}}};
    b.fullscreenKeys = {Key::F11};
    b.screenshotKeys = {Key::F12};
    return b;
}

// Returns `b` with the JSON's entries laid over it. `b` is a copy, so when an entry throws, the
// caller's bindings are untouched; Load's overlay depends on that.
DesktopBindings DesktopBindings::FromJson(const Json& j, const LoadContext& ctx,
                                          DesktopBindings b) {
    EachKey(j, ctx, [&](const std::string& k, const Json& v, const LoadContext& c) {
        if (k == "move") {
            EachKey(v, c, [&](const std::string& mk, const Json& mv, const LoadContext& mc) {
                static const char* dirs[] = {"up", "left", "down", "right"};
                // Assigns rather than appends: "up": "w" leaves W alone and drops the default up
                // arrow.
                for (size_t i = 0; i < 4; ++i)
                    if (mk == dirs[i]) return void(b.moveKeys[i] = KeysOf(mv, mc));
                if (mk == "widget")
                    b.moveWidget = StringOf(mv, mc);
                else if (mk == "rim")
                    b.moveRim = StringOf(mv, mc);
                else
                    mc.Fail("up, left, down, right, widget or rim");
            });
        } else if (k == "aim") {
            EachKey(v, c, [&](const std::string& ak, const Json& av, const LoadContext& ac) {
                if (ak == "widget") {
                    b.aimWidget = StringOf(av, ac);
                } else if (ak == "rim") {
                    b.aimRim = StringOf(av, ac);
                } else if (ak == "mouseButton") {
                    std::string s = StringOf(av, ac);
                    if (s != "right" && s != "middle") ac.Fail("\"right\" or \"middle\"", av);
                    // These are the button numbers compared with the event's button in
                    // DesktopInput::Event. Left is 0 and already serves as the mouse's touch
                    // finger, so it isn't offered here.
                    b.aimMouseButton = s == "right" ? 1 : 2;
                } else if (ak == "mouseSpeed") {
                    b.mouseSpeed = NumberOf(av, ac, 0.01f, 100);
                } else {
                    ac.Fail("widget, rim, mouseButton or mouseSpeed");
                }
            });
        } else if (k == "actions") {
            EachKey(v, c, [&](const std::string& name, const Json& av, const LoadContext& ac) {
                auto it = b.actions.find(name);
                // An action that isn't known yet has nothing to inherit, so it must say what it
                // does. A known one may change just its keys or pad.
                if (it == b.actions.end() && !av.contains("hold") && !av.contains("tap") &&
                    !av.contains("send"))
                    ac.Fail("a new action with hold, tap or send", av);
                b.actions[name] =
                    ActionOf(av, ac, it == b.actions.end() ? DesktopAction{} : it->second);
            });
        } else if (k == "window") {
            EachKey(v, c, [&](const std::string& wk, const Json& wv, const LoadContext& wc) {
                if (wk == "fullscreen")
                    b.fullscreenKeys = KeysOf(wv, wc);
                else if (wk == "screenshot")
                    b.screenshotKeys = KeysOf(wv, wc);
                else
                    wc.Fail("fullscreen or screenshot");
            });
        } else if (k == "gamepad") {
            EachKey(v, c, [&](const std::string& gk, const Json& gv, const LoadContext& gc) {
                if (gk == "deadZone")
                    b.deadZone = NumberOf(gv, gc, 0, 0.95f);
                else
                    gc.Fail("deadZone");
            });
        } else if (k == "uiScale") {
            if (v.is_string() && v.get<std::string>() == "auto")
                b.uiScale = 0;
            else
                b.uiScale = NumberOf(v, c, 0.25f, 8);
        } else {
            c.Fail("move, aim, actions, window, gamepad or uiScale");
        }
    });
    return b;
}

// Builds the bindings in three layers: Defaults, then /input/desktop of the game's settings.json,
// then the same section of the player's file. An error in the game's settings throws to the
// caller, while a LoadError from the player's file is logged and the layers below it stand.
DesktopBindings DesktopBindings::Load(const std::filesystem::path& userFile) {
    DesktopBindings b = Defaults();
    const Json& input = Settings::Section("input");
    if (input.is_object() && input.contains("desktop"))
        b = FromJson(input["desktop"],
                     LoadContext((Resources::root() / "settings.json").string(), "/input/desktop"),
                     b);
    // The error_code overload keeps exists() from throwing on an unreadable path; such a path
    // counts as no file.
    std::error_code ec;
    if (userFile.empty() || !std::filesystem::exists(userFile, ec)) return b;
    // The player's own file never stops the game: what is wrong in it keeps
    // its default, and the log says what and where.
    auto keepDefault = [](const LoadError& e) {
        Log::Warn("{}; the default is used for it", e.what());
    };
    Json user;
    try {
        user = Resources::ReadJsonFile(userFile);
        if (!user.is_object()) LoadContext(userFile.string()).Fail("an object", user);
    } catch (const LoadError& e) {
        keepDefault(e);
        return b;
    }
    // The pointer prefix makes messages name the place in the player's file, even though FromJson
    // sees only the small rebuilt objects below.
    const LoadContext at(userFile.string(), "/input/desktop");
    // Points into `user`, so `user` must stay alive and unchanged until the loop below is done.
    const Json* desktop = nullptr;
    if (auto i = user.find("input"); i != user.end()) {
        if (!i->is_object()) {
            keepDefault(LoadError(userFile.string(), "/input", "expected an object"));
            return b;
        }
        if (auto d = i->find("desktop"); d != i->end()) desktop = &*d;
    }
    if (!desktop) return b;
    if (!desktop->is_object()) {
        keepDefault(LoadError(at.file(), at.pointer(), "expected an object"));
        return b;
    }
    // Section by section (action by action), so one bad entry keeps the rest.
    auto overlay = [&](const Json& one) {
        try {
            // The assignment happens only if FromJson returns, so a failing entry leaves `b` as
            // the earlier entries made it.
            b = FromJson(one, at, b);
        } catch (const LoadError& e) {
            keepDefault(e);
        }
    };
    for (auto it = desktop->begin(); it != desktop->end(); ++it) {
        // Each action is wrapped again as {"actions": {name: value}}, so a bad "fire" doesn't cost
        // the player a good "reload". Other sections stand or fall whole: one bad key in "move"
        // drops all of the player's "move". An "actions" that isn't an object goes to the other
        // branch, where FromJson reports it.
        if (it.key() == "actions" && it->is_object())
            for (auto a = it->begin(); a != it->end(); ++a)
                overlay(Json{{"actions", Json{{a.key(), *a}}}});
        else
            overlay(Json{{it.key(), *it}});
    }
    return b;
}

// Gives (label, controls) pairs in upper case for display, with "-" where nothing is bound.
// Actions follow the order of the actions map, so new ones from the settings show up by
// themselves.
std::vector<std::pair<std::string, std::string>> DesktopBindings::Describe() const {
    auto upper = [](std::string_view s) {
        std::string u(s);
        for (char& c : u) c = char(std::toupper(static_cast<unsigned char>(c)));
        return u;
    };
    auto keys = [&](const std::vector<Key>& ks, const std::vector<PadButton>& pads = {}) {
        std::string out;
        auto add = [&](std::string_view name) { out += (out.empty() ? "" : " / ") + upper(name); };
        for (Key k : ks) add(KeyName(k));
        for (PadButton p : pads) add(kPadNames[size_t(p)]);
        return out.empty() ? std::string("-") : out;
    };
    std::vector<std::pair<std::string, std::string>> lines;
    // "W A S D / UP LEFT DOWN RIGHT": the n-th key of each direction together.
    std::string move;
    // Directions may have different numbers of keys; those that run out are skipped, and the loop
    // ends at the first n no direction has. With up = W, UP and one key for each of the others,
    // the second group is just "UP".
    for (size_t n = 0;; ++n) {
        std::string set;
        for (const std::vector<Key>& dir : moveKeys)
            if (n < dir.size()) set += (set.empty() ? "" : " ") + upper(KeyName(dir[n]));
        if (set.empty()) break;
        move += (move.empty() ? "" : " / ") + set;
    }
    lines.emplace_back("MOVE", move.empty() ? "-" : move);
    lines.emplace_back("AIM", aimMouseButton == 1 ? "RIGHT MOUSE" : "MIDDLE MOUSE");
    lines.emplace_back("GAMEPAD", "LEFT STICK MOVES, RIGHT STICK AIMS");
    for (const auto& [name, a] : actions) lines.emplace_back(upper(name), keys(a.keys, a.pad));
    lines.emplace_back("FULL SCREEN", keys(fullscreenKeys));
    lines.emplace_back("SCREENSHOT", keys(screenshotKeys));
    return lines;
}

DesktopInput::DesktopInput(DesktopBindings b, int mouseFinger)
    : b_(std::move(b)), mouseFinger_(mouseFinger) {}

// A locator set on this object wins; otherwise the world's is looked up on every call, so nothing
// is cached here.
WidgetLocator* DesktopInput::Locator() const {
    return locator_ ? locator_ : FindWorldWidgetLocator();
}

// Empty when there is no locator, the name is empty or the widget can't be located. Callers take
// that as "not on screen".
std::optional<Vec2> DesktopInput::Locate(const std::string& name) const {
    WidgetLocator* l = Locator();
    return l && !name.empty() ? l->LocateWidget(name) : std::nullopt;
}

// Fills in the centre and radius of an on-screen stick, the radius being the distance from the
// widget to its rim marker. Returns false and leaves `s` alone when the widget isn't found. On
// success the radius is at least 1, which lets a radius of 0 mark the free look finger elsewhere.
bool DesktopInput::FindStick(const std::string& widget, const std::string& rim, Stick& s) const {
    auto c = Locate(widget);
    if (!c) return false;
    s.centre = *c;
    auto r = Locate(rim);
    s.radius = r ? Vec2::Distance(*r, *c) : 0;
    if (s.radius < 1) s.radius = kFallbackRadius;
    return true;
}

void DesktopInput::Poll(double, InputFeed& feed) {
    std::vector<DesktopEvent> events;
    // Swapping empties the queue in one go, so each event is handled once.
    events.swap(queue_);
    bool moved = false;
    for (const DesktopEvent& e : events) {
        Event(e, feed);
        // Moves are only noted here; AfterEvents sends one move with the final position, however
        // many arrived since the last poll.
        moved |= e.type == DesktopEvent::Type::MouseMove;
    }
    AfterEvents(moved, feed);
}

// Feeds recorded key and mouse lines through the same path as live events, so they produce the
// same touches. Other kinds of line are skipped. A key line without a state counts as a press.
void DesktopInput::Play(const std::vector<InputAction>& lines, InputFeed& feed) {
    bool moved = false;
    for (const InputAction& a : lines) {
        if (auto* k = std::get_if<KeyAction>(&a)) {
            Event(DesktopEvent::KeyEvent(k->key, k->down.value_or(true)), feed);
        } else if (auto* m = std::get_if<MouseAction>(&a)) {
            Vec2 at = m->position.value_or(mouse_);
            if (m->button >= 0) {
                Event(DesktopEvent::MouseButton(m->button, m->down, at), feed);
            } else {
                // Without a recorded motion it is worked out from the previous position, which
                // Event hasn't overwritten yet: from (100, 100) to (130, 90) gives (30, -10).
                Event(DesktopEvent::MouseMotion(at, m->motion.value_or(at - mouse_)), feed);
                moved = true;
            }
        }
    }
    AfterEvents(moved, feed);
}

// Runs once per batch, after the last event. UpdateMove and UpdatePadAim read the held keys and
// axes, not events, so they must run even when nothing arrived: a stick held still sends no
// events, and a widget may only now have come on screen.
void DesktopInput::AfterEvents(bool moved, InputFeed& feed) {
    if (moved) {
        feed.PushMapped(MouseAction{-1, false, mouse_, std::nullopt});
        if (leftDown_) feed.PushMapped(TouchAction{mouseFinger_, TouchPhase::Moved, mouse_});
        if (mouseAim_ && aim_.radius == 0 && Blocked(aim_.at)) {
            // The look finger would touch a widget or leave the screen: start afresh.
            feed.PushMapped(TouchAction{aimFinger_, TouchPhase::Ended, std::nullopt});
            // The two ids alternate, so the end of the old touch and the start of the new one in
            // the same batch belong to different fingers.
            aimFinger_ = aimFinger_ == kAimFinger ? kLookFinger : kAimFinger;
            aim_.at = lookStart_;
            feed.PushMapped(TouchAction{aimFinger_, TouchPhase::Began, aim_.at});
        } else if (mouseAim_) {
            feed.PushMapped(TouchAction{aimFinger_, TouchPhase::Moved, aim_.at});
        }
    }
    UpdateMove(feed);
    UpdatePadAim(feed);
}

void DesktopInput::Event(const DesktopEvent& e, InputFeed& feed) {
    using T = DesktopEvent::Type;
    switch (e.type) {
        case T::KeyDown:
        case T::KeyUp: {
            bool down = e.type == T::KeyDown;
            // Also drops a release without a press. Letting either through would unbalance the
            // counts in Action, which expects one release for each press.
            if (down == (held_.count(e.key) > 0)) return;  // a repeat
            if (down)
                held_.insert(e.key);
            else
                held_.erase(e.key);
            feed.MappedLine(KeyAction{e.key, down});
            feed.PushMapped(KeyAction{e.key, down});
            for (auto& [name, a] : b_.actions)
                if (std::find(a.keys.begin(), a.keys.end(), e.key) != a.keys.end())
                    Action(name, down, true, feed);
            return;
        }
        case T::MouseDown:
        case T::MouseUp: {
            bool down = e.type == T::MouseDown;
            mouse_ = e.position;
            feed.MappedLine(MouseAction{e.button, down, mouse_, std::nullopt});
            feed.PushMapped(MouseAction{e.button, down, mouse_, std::nullopt});
            if (e.button == 0 && down != leftDown_) {
                leftDown_ = down;
                // The left button acts as a finger on the screen: it begins and ends here, and
                // AfterEvents moves it while leftDown_ is set.
                feed.PushMapped(TouchAction{mouseFinger_,
                                            down ? TouchPhase::Began : TouchPhase::Ended, mouse_});
            } else if (e.button == b_.aimMouseButton && down != mouseAim_ && !padAim_) {
                if (down) {
                    // No aim area on screen (the sight view): the finger turns the view
                    // from where the mouse is.
                    if (!FindStick(b_.aimWidget, b_.aimRim, aim_)) {
                        lookStart_ = FreeSpot(mouse_);
                        // Radius 0 marks a look finger: no rim clamp on mouse moves, and
                        // AfterEvents restarts it when it runs into something.
                        aim_ = {false, lookStart_, lookStart_, 0};
                    }
                    // Over an aim area the finger starts at the centre wherever the cursor is;
                    // from then on only the mouse's motion counts, not its position.
                    aim_.at = aim_.centre;
                    aim_.active = true;
                    mouseAim_ = true;
                    aimFinger_ = kAimFinger;
                    feed.PushMapped(TouchAction{aimFinger_, TouchPhase::Began, aim_.at});
                } else {
                    mouseAim_ = aim_.active = false;
                    feed.PushMapped(TouchAction{aimFinger_, TouchPhase::Ended, std::nullopt});
                }
            }
            return;
        }
        case T::MouseMove:
            feed.MappedLine(MouseAction{-1, false, e.position, e.motion});
            mouse_ = e.position;
            if (mouseAim_) {
                aim_.at += e.motion * b_.mouseSpeed;
                // Over the aim area the finger stays near the rim, so turning back is
                // quick; as a look finger it roams freely.
                if (aim_.radius > 0) {
                    Vec2 off = aim_.at - aim_.centre;
                    // With a radius of 100 the limit is 150, so an offset of (200, 0) is pulled
                    // back to (150, 0). That is still beyond the rim, so the mouse can reach it,
                    // while the way back stays short.
                    float limit = aim_.radius * 1.5f;
                    if (off.Length() > limit) aim_.at = aim_.centre + off.Normalized() * limit;
                }
            }
            return;
        case T::PadDown:
        case T::PadUp: {
            bool down = e.type == T::PadDown;
            bool& held = padHeld_[size_t(e.pad)];
            // The same repeat filter as for keys, and for the same reason: Action counts presses.
            if (held == down) return;
            held = down;
            for (auto& [name, a] : b_.actions)
                if (std::find(a.pad.begin(), a.pad.end(), e.pad) != a.pad.end())
                    Action(name, down, false, feed);
            return;
        }
        case T::PadAxisMove:
            // Only stored; UpdateMove and UpdatePadAim turn the axes into touches after the batch.
            axes_[size_t(e.axis)] = Clamp(e.value, -1, 1);
            return;
        case T::FocusLost:
            ReleaseAll(feed);
            return;
        case T::TouchDown:
            // Real fingers pass straight through with their own id and no binding applied.
            feed.Push(TouchAction{e.finger, TouchPhase::Began, e.position});
            return;
        case T::TouchMove:
            feed.Push(TouchAction{e.finger, TouchPhase::Moved, e.position});
            return;
        case T::TouchUp:
            feed.Push(TouchAction{e.finger, TouchPhase::Ended, e.position});
            return;
    }
}

// Starts or stops a named action when its number of held keys and buttons leaves or returns to
// zero. With Space and the right trigger both on "fire", pressing both counts 0, 1, 2 and starts
// it once; releasing one gives 1 and changes nothing, and the last release ends it.
void DesktopInput::Action(const std::string& name, bool down, bool mapped, InputFeed& feed) {
    const DesktopAction& a = b_.actions.at(name);
    int& count = actionDown_[name];
    int before = count;
    count = std::max(0, count + (down ? 1 : -1));
    if ((before > 0) == (count > 0)) return;  // another key still holds it
    auto out = [&](bool m, InputAction act) {
        if (m)
            feed.PushMapped(std::move(act));
        else
            feed.Push(std::move(act));
    };
    switch (a.kind) {
        case DesktopAction::Kind::Hold: {
            // Each action gets its own finger id from its place in the map, so several holds can
            // run at once. The set of actions must not change during a hold, or the end would go
            // to another finger.
            int finger =
                kHoldFinger + int(std::distance(b_.actions.begin(), b_.actions.find(name)));
            bool& holding = holding_[name];
            if (count > 0) {
                // The first widget that is on screen gets the touch. If none is, `holding` stays
                // false and the release sends nothing; the hold isn't tried again until the next
                // press.
                for (const std::string& w : a.widgets)
                    if (auto at = Locate(w)) {
                        out(mapped, TouchAction{finger, TouchPhase::Began, *at});
                        holding = true;
                        holdMapped_[name] = mapped;
                        return;
                    }
            } else if (holding) {
                // Ends on the route it began on: if Space started the hold and the trigger is let
                // go last, the end still goes through PushMapped.
                out(holdMapped_[name], TouchAction{finger, TouchPhase::Ended, std::nullopt});
                holding = false;
            }
            return;
        }
        case DesktopAction::Kind::Tap:
            // A tap fires on the press, so the release has nothing to do.
            if (count == 0) return;
            for (const std::string& w : a.widgets)
                if (Locate(w)) return out(mapped, TapAction{w});
            Log::Warn("desktop input: {}: none of its widgets is on screen", name);
            return;
        case DesktopAction::Kind::Send:
            if (count > 0) out(mapped, a.send);
            return;
    }
}

// True off the screen or over a widget. The edges are half open: at a width of 1280, x = 1279 is
// inside and 1280 is outside. Without an overWidget_ callback only the edges count.
bool DesktopInput::Blocked(Vec2 p) const {
    if (p.x < 0 || p.y < 0 || p.x >= float(Device::screenWidth()) ||
        p.y >= float(Device::screenHeight()))
        return true;
    return overWidget_ && overWidget_(p);
}

// Finds a place for the look finger: the wanted point, then the screen centre, then a grid of 7 by
// 5 inner points. At 1280 by 720 the grid starts at (160, 120) with steps of 160 and 120. If all
// are blocked it returns the centre anyway, so the result can still be over a widget.
Vec2 DesktopInput::FreeSpot(Vec2 p) const {
    if (!Blocked(p)) return p;
    auto w = float(Device::screenWidth()), h = float(Device::screenHeight());
    if (!Blocked({w / 2, h / 2})) return {w / 2, h / 2};
    for (int gy = 1; gy < 6; ++gy)
        for (int gx = 1; gx < 8; ++gx)
            if (Vec2 q{w * float(gx) / 8, h * float(gy) / 6}; !Blocked(q)) return q;
    return {w / 2, h / 2};
}

// Lets go of held keys, pad buttons and mouse buttons by sending the matching release events, so
// touches end and action counts return to zero as in normal play. The move finger and a gamepad
// aim end in the AfterEvents that follows, which then sees no keys and centred axes.
void DesktopInput::ReleaseAll(InputFeed& feed) {
    // Loops over a copy because Event erases from held_, which would invalidate the iterator.
    for (Key k : std::set<Key>(held_)) Event(DesktopEvent::KeyEvent(k, false), feed);
    for (size_t i = 0; i < padHeld_.size(); ++i)
        if (padHeld_[i]) Event(DesktopEvent::Pad(PadButton(i), false), feed);
    axes_.fill(0);
    if (leftDown_) Event(DesktopEvent::MouseButton(0, false, mouse_), feed);
    if (mouseAim_) Event(DesktopEvent::MouseButton(b_.aimMouseButton, false, mouse_), feed);
}

// Works the on-screen move stick with one finger, from the held keys or else the left stick. The
// touch begins when there is a direction, moves when it changes and ends when it is gone.
void DesktopInput::UpdateMove(InputFeed& feed) {
    Vec2 dir;
    auto any = [&](const std::vector<Key>& keys) {
        for (Key k : keys)
            if (held_.count(k)) return 1.0f;
        return 0.0f;
    };
    // Opposite keys cancel out, and then the gamepad stick gets its turn. Screen y grows upward,
    // so up is positive.
    dir.x = any(b_.moveKeys[3]) - any(b_.moveKeys[1]);
    dir.y = any(b_.moveKeys[0]) - any(b_.moveKeys[2]);
    float len = dir.Length();
    if (len > 0) {
        // Keeps diagonals at full tilt and no more: W and D give (1, 1), which becomes about
        // (0.71, 0.71).
        dir = dir / len;
    } else {
        // The left stick, past its dead zone, scaled so the zone's edge is zero.
        Vec2 pad{axes_[size_t(PadAxis::LeftX)], axes_[size_t(PadAxis::LeftY)]};
        // A stick pushed into a corner can read (1, 1), with length 1.41; the cap keeps the finger
        // within the rim. With a dead zone of 0.2, a tilt of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5.
        float m = std::min(pad.Length(), 1.0f);
        if (m > b_.deadZone) dir = pad.Normalized() * ((m - b_.deadZone) / (1 - b_.deadZone));
    }
    // Keys are mapped (a recording keeps the keys); the stick is recorded as the touch.
    auto out = [&](TouchAction t) {
        if (move_.mapped)
            feed.PushMapped(t);
        else
            feed.Push(t);
    };
    if (dir.SqrLength() == 0) {
        if (move_.active) out(TouchAction{kMoveFinger, TouchPhase::Ended, move_.at});
        move_.active = false;
        return;
    }
    if (!move_.active) {
        // If the move widget isn't on screen, nothing is marked active, so the next batch tries
        // again while the direction is held.
        if (!FindStick(b_.moveWidget, b_.moveRim, move_)) return;
        move_.at = move_.centre + dir * move_.radius;
        move_.active = true;
        // Must be set before the first out(), which reads it to pick the route. It then stays
        // fixed until the touch ends.
        move_.mapped = len > 0;
        out(TouchAction{kMoveFinger, TouchPhase::Began, move_.at});
        return;
    }
    Vec2 at = move_.centre + dir * move_.radius;
    // An unchanged direction sends nothing, so a held key doesn't flood the feed with equal moves.
    if (!(at == move_.at)) {
        move_.at = at;
        out(TouchAction{kMoveFinger, TouchPhase::Moved, at});
    }
}

// Works the on-screen aim stick from the right stick, through Push only. It begins at the centre
// and moves out in the same batch, unlike the move finger, which begins already deflected.
void DesktopInput::UpdatePadAim(InputFeed& feed) {
    if (mouseAim_) return;
    Vec2 pad{axes_[size_t(PadAxis::RightX)], axes_[size_t(PadAxis::RightY)]};
    float m = std::min(pad.Length(), 1.0f);
    if (m <= b_.deadZone) {
        if (padAim_) feed.Push(TouchAction{kAimFinger, TouchPhase::Ended, aim_.at});
        // Clearing aim_.active can't cut off a mouse aim, since this point is reached only while
        // mouseAim_ is false.
        padAim_ = aim_.active = false;
        return;
    }
    if (!padAim_) {
        if (!FindStick(b_.aimWidget, b_.aimRim, aim_)) return;
        padAim_ = aim_.active = true;
        aim_.at = aim_.centre;
        feed.Push(TouchAction{kAimFinger, TouchPhase::Began, aim_.at});
    }
    // Full tilt stays inside the rim: the stick aims, the trigger fires.
    Vec2 at = aim_.centre +
              pad.Normalized() * (aim_.radius * 0.95f * (m - b_.deadZone) / (1 - b_.deadZone));
    // With a radius of 100 and a dead zone of 0.2, full tilt puts the finger 95 from the centre
    // and a tilt of 0.6 puts it at 47.5.
    if (!(at == aim_.at)) {
        aim_.at = at;
        feed.Push(TouchAction{kAimFinger, TouchPhase::Moved, at});
    }
}

}  // namespace cv
