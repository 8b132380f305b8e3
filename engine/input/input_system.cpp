/*
 * Collects actions from the sources and from code into one queue per channel, and once a frame
 * applies to the shared Input::state_ as many as the one-change rule allows. Update sets the
 * order: clear last frame's edges, poll, apply, record, then call the listeners. An action that
 * must wait stays at the head of its queue, and a tap turns into two queued touches. Touches, keys
 * and mouse are recorded by reading the finished state back, while gyro changes, sends and mapped
 * lines are logged as they come.
 */
#include "engine/input/input_system.h"

#include <algorithm>
#include <set>

#include "engine/core/log.h"

namespace cv {

namespace {

std::string ArgText(const OpArg& a) {
    if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&a)) return fmt::format("{}", *f);
    if (auto* s = std::get_if<std::string>(&a)) return "\"" + *s + "\"";
    return "";
}

}  // namespace

// What has changed this frame, per channel.
struct InputSystem::FrameUse {
    std::set<int> fingers;       // took a change this frame
    // A finger whose first change is Began does not get in here, so a move after it waits a frame.
    std::set<int> moved_only;    // took only moves (more moves merge)
    std::set<int> fingers_held;  // an earlier action waits, so later ones wait too
    std::set<int> keys, keys_held;
    std::set<int> buttons;
    // One flag for the whole mouse, as its buttons and moves share a channel: a waiting change of
    // button 0 holds back later moves too.
    bool mouse_held = false;
};

InputSystem::InputSystem() {
    // The state is static and may hold values from an earlier system, so a new one starts from
    // blank.
    Input::state_ = {};
}

InputSystem::~InputSystem() {
    StopRecording();
}

InputSource& InputSystem::AddSource(std::unique_ptr<InputSource> s) {
    sources_.push_back(std::move(s));
    return *sources_.back();
}

ScriptSource& InputSystem::AddScript(const std::filesystem::path& file) {
    return AddScript(InputScript::Load(file));
}

ScriptSource& InputSystem::AddScript(InputScript script) {
    auto s = std::make_unique<ScriptSource>(std::move(script));
    // Taken before the move; it stays valid because the vector owns the source through a pointer,
    // and growing moves only the pointers.
    ScriptSource& ref = *s;
    sources_.push_back(std::move(s));
    return ref;
}

// Sources other than scripts are not asked, and with no script the answer is true. Actions already
// pushed may still wait in the queues at that point.
bool InputSystem::scriptsFinished() const {
    for (auto& s : sources_)
        if (dynamic_cast<ScriptSource*>(s.get()) && !s->finished()) return false;
    return true;
}

void InputSystem::StartRecording(const std::filesystem::path& file) {
    StopRecording();
    // Cleared after StopRecording, which can set it; the other way round, a write error in the new
    // recording could go unlogged.
    record_failed_logged_ = false;
    if (!record_.Open(file, UserOutput::Mode::AsItGoes))
        throw LoadError(file.string(), "",
                        "an input record file that can be written (" + record_.error() + ")");
    // Moves without a button are written when they differ from this position, so a source
    // repeating the same one adds no lines.
    recorded_mouse_ = Input::state_.mouse;
}

bool InputSystem::StopRecording() {
    if (!record_.is_open()) return record_.ok();
    if (!record_.Commit() && !record_failed_logged_) Log::Error("recording: {}", record_.error());
    record_failed_logged_ = true;
    return record_.ok();
}

// A channel is a kind and an id within it: finger 2 is {0, 2}, and FreeFinger relies on kind 0
// meaning touch. The mouse has a single channel so that moves and clicks keep their order.
InputSystem::Channel InputSystem::ChannelOf(const InputAction& a) {
    if (auto* t = std::get_if<TouchAction>(&a)) return {0, t->finger};
    if (auto* k = std::get_if<KeyAction>(&a)) return {1, static_cast<int>(k->key)};
    if (std::holds_alternative<MouseAction>(a)) return {2, 0};
    return {3, 0};  // taps, gyro and sends never wait
}

namespace {
// The standard heap functions keep the largest on top, so the comparison is reversed to bring up
// the lowest seq.
constexpr auto kLaterFirst = [](const auto& x, const auto& y) { return x.first > y.first; };
}  // namespace

void InputSystem::Enqueue(InputAction a, bool mapped) {
    Channel ch = ChannelOf(a);
    std::deque<Queued>& q = queues_[ch];
    q.push_back({next_seq_++, std::move(a), mapped});
    // Queued while this frame applies (a tap's touches, a key's release): its
    // channel gets a turn this frame too, under the same one-change rule.
    if (applying_ && q.size() == 1) {
        // With more than one entry, the channel already has a head in the heap, is held until the
        // next frame, or is being applied right now, in which case ApplyPending pushes the next
        // head after its pop. A second entry here would try the same action twice.
        heads_.emplace_back(q.front().seq, ch);
        std::push_heap(heads_.begin(), heads_.end(), kLaterFirst);
    }
}

// Listeners run last and see the finished state; what they push waits for the next Update. Sends
// go out earlier, from within ApplyPending, when later actions of the frame are not applied yet.
void InputSystem::Update(double now) {
    BeginFrame();
    for (auto& s : sources_) s->Poll(now, *this);
    ApplyPending();
    RecordFrame(now);
    if (World* w = World::currentOrNull())
        w->ForEachSystem([](WorldSystem& s) {
            if (auto* l = dynamic_cast<InputListener*>(&s)) l->OnInputReady();
        });
}

void InputSystem::BeginFrame() {
    InputState& st = Input::state_;
    // Must come before the loop below, which would otherwise turn finished touches back into
    // Stationary ones.
    std::erase_if(st.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : st.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // These are the edges of a single frame; keyHeld and mouseHeld stay as they are until a
    // release is applied.
    st.mouseDown.fill(false);
    st.mouseUp.fill(false);
    st.keyDown.fill(false);
    st.keyUp.fill(false);
    // Cleared before polling, since MappedLine fills mapped_lines_ while the sources are polled.
    // mapped_fingers_ is kept, as a touch spans frames and its origin is set at Began.
    immediate_log_.clear();
    mapped_lines_.clear();
    mapped_keys_.clear();
    mapped_buttons_.clear();
    mouse_moved_unmapped_ = false;
}

// Merges the queues by arrival. With seq 0 and 2 on finger 0 and seq 1 on finger 1, they are tried
// as 0, 1, 2; if 2 must wait, finger 0 gets no new heap entry and its later actions stay queued.
void InputSystem::ApplyPending() {
    FrameUse use;
    tried_ = 0;
    heads_.clear();
    for (auto& [ch, q] : queues_)
        if (!q.empty()) heads_.emplace_back(q.front().seq, ch);
    std::make_heap(heads_.begin(), heads_.end(), kLaterFirst);
    applying_ = true;
    // In arrival order across channels; a channel whose head must wait is
    // done for this frame, as everything behind it waits too.
    while (!heads_.empty()) {
        std::pop_heap(heads_.begin(), heads_.end(), kLaterFirst);
        Channel ch = heads_.back().second;
        heads_.pop_back();
        // Map iterators survive insertion, so this one still holds after TryApply queues on a new
        // channel.
        auto it = queues_.find(ch);
        ++tried_;
        // Copied: applying may queue more on this channel.
        InputAction a = it->second.front().action;
        if (!TryApply(a, it->second.front().mapped, use)) continue;
        it->second.pop_front();
        if (!it->second.empty()) {
            heads_.emplace_back(it->second.front().seq, ch);
            std::push_heap(heads_.begin(), heads_.end(), kLaterFirst);
        } else {
            queues_.erase(it);
        }
    }
    applying_ = false;
}

// Tests the one-change rule first and touches the input state only when it passes, so a false
// return leaves the action to be tried again unchanged.
bool InputSystem::TryApply(const InputAction& action, bool mapped, FrameUse& use) {
    InputState& st = Input::state_;
    if (auto* t = std::get_if<TouchAction>(&action)) {
        int f = t->finger;
        bool move = t->phase == TouchPhase::Moved;
        // Moves merge with moves and nothing else. Began, Moved, Moved, Ended pushed together for
        // one finger take three frames: Began, the merged Moved, then Ended.
        bool free = !use.fingers_held.count(f) &&
                    (!use.fingers.count(f) || (move && use.moved_only.count(f)));
        if (!free) {
            use.fingers_held.insert(f);
            return false;
        }
        use.fingers.insert(f);
        if (move)
            use.moved_only.insert(f);
        else
            use.moved_only.erase(f);
        // Moves and the end inherit the origin set here, so RecordFrame treats the touch the same
        // way from beginning to end.
        if (t->phase == TouchPhase::Began) {
            if (mapped)
                mapped_fingers_.insert(f);
            else
                mapped_fingers_.erase(f);
        }
        ApplyTouch(*t);
        return true;
    }
    if (auto* k = std::get_if<KeyAction>(&action)) {
        int key = static_cast<int>(k->key);
        if (use.keys_held.count(key) || use.keys.count(key)) {
            use.keys_held.insert(key);
            return false;
        }
        use.keys.insert(key);
        if (mapped) mapped_keys_.insert(key);
        bool down = k->down.value_or(true);
        size_t i = Input::KeyIndex(k->key);
        // Index 0 stands for no key: the action is used up without a state change or a queued
        // release.
        if (i == 0) return true;
        // The edge is set only when the held state changes, so a repeated down gives no second
        // keyDown.
        if (down && !st.keyHeld[i]) st.keyHeld[i] = st.keyDown[i] = true;
        if (!down && st.keyHeld[i]) {
            st.keyHeld[i] = false;
            st.keyUp[i] = true;
        }
        // The key has had its change for this frame, so this release cannot apply before the next
        // one.
        if (!k->down) Enqueue(KeyAction{k->key, false}, mapped);
        return true;
    }
    if (auto* m = std::get_if<MouseAction>(&action)) {
        // Position lines may apply many times a frame, the last one winning. For button 0 down, a
        // move, button 0 up, the first two land now and the up waits.
        if (use.mouse_held || (m->button >= 0 && use.buttons.count(m->button))) {
            use.mouse_held = true;
            return false;
        }
        if (m->position) st.mouse = *m->position;
        if (m->position && !mapped) mouse_moved_unmapped_ = true;
        if (m->button >= 0) {
            use.buttons.insert(m->button);
            if (mapped) mapped_buttons_.insert(m->button);
            auto b = static_cast<size_t>(m->button);
            if (m->down && !st.mouseHeld[b]) st.mouseHeld[b] = st.mouseDown[b] = true;
            if (!m->down && st.mouseHeld[b]) {
                st.mouseHeld[b] = false;
                st.mouseUp[b] = true;
            }
        }
        return true;
    }
    if (auto* tap = std::get_if<TapAction>(&action)) {
        ApplyTap(*tap, mapped);
        return true;
    }
    if (auto* g = std::get_if<GyroAction>(&action)) {
        ApplyGyro(*g);
        return true;
    }
    // A send leaves nothing in the state to read back, so the action itself is kept for the
    // record, even if it then finds no target.
    if (!mapped) immediate_log_.push_back(action);
    ApplySend(std::get<SendAction>(action));
    return true;
}

Touch* InputSystem::FindTouch(int finger) {
    for (Touch& t : Input::state_.touches)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

// Began must carry a position. An end may leave it out, and the touch then keeps its last one.
void InputSystem::ApplyTouch(const TouchAction& a) {
    Touch* t = FindTouch(a.finger);
    if (a.phase == TouchPhase::Began) {
        if (t) {
            Log::Warn("input: finger {} began again while down; it starts over", a.finger);
            *t = Touch{a.finger, TouchPhase::Began, *a.position, {}};
        } else {
            Input::state_.touches.push_back({a.finger, TouchPhase::Began, *a.position, {}});
        }
        return;
    }
    if (!t) {
        Log::Warn("input: finger {} is not down; \"{}\" ignored", a.finger,
                  TouchPhaseName(a.phase));
        return;
    }
    if (a.position) {
        // Added up because merged moves each pass through here: x going from 10 to 14 and then to
        // 19 gives a delta of 9.
        t->deltaPosition += *a.position - t->position;
        t->position = *a.position;
    }
    t->phase = a.phase;
}

// Gives the lowest id neither in the state nor waiting in a queue. The queues count because two
// taps in one frame are both handled before their touches apply: with finger 0 down they get 1 and
// 2.
int InputSystem::FreeFinger() const {
    std::set<int> taken;
    for (const Touch& t : Input::state_.touches) taken.insert(t.fingerId);
    for (const auto& [ch, q] : queues_)
        if (ch.first == 0 && !q.empty()) taken.insert(ch.second);
    int f = 0;
    while (taken.count(f)) ++f;
    return f;
}

WidgetLocator* FindWorldWidgetLocator() {
    WidgetLocator* found = nullptr;
    if (World* w = World::currentOrNull())
        w->ForEachSystem([&](WorldSystem& s) {
            if (!found) found = dynamic_cast<WidgetLocator*>(&s);
        });
    return found;
}

WidgetLocator* InputSystem::FindLocator() const {
    return locator_ ? locator_ : FindWorldWidgetLocator();
}

void InputSystem::ApplyTap(const TapAction& a, bool mapped) {
    WidgetLocator* loc = FindLocator();
    // Looked up when the tap is applied, not when it was pushed, so a script can tap a widget that
    // appeared since. The end reuses this spot even if the widget moves.
    std::optional<Vec2> at = loc ? loc->LocateWidget(a.widget) : std::nullopt;
    if (!at) {
        Log::Warn("input: tap \"{}\": no active widget of that name; nothing tapped", a.widget);
        return;
    }
    int f = FreeFinger();
    // The end queues behind the beginning, so it lands next frame.
    Enqueue(TouchAction{f, TouchPhase::Began, *at}, mapped);
    Enqueue(TouchAction{f, TouchPhase::Ended, *at}, mapped);
}

void InputSystem::ApplyGyro(const GyroAction& a) {
    Gyroscope& g = Input::state_.gyro;
    // Absent fields keep their value, which lasts across frames as BeginFrame does not reset the
    // gyro.
    if (a.rate) g.rate_ = *a.rate;
    if (a.gravity) g.gravity_ = *a.gravity;
    if (a.enabled) g.enabled = *a.enabled;
    immediate_log_.push_back(a);
}

void InputSystem::ApplySend(const SendAction& a) {
    if (!World::currentOrNull()) {
        Log::Warn("input: send \"{}\" with no world running; nothing sent", a.message);
        return;
    }
    // The object name wins when both names are given.
    if (!a.object.empty()) {
        GameObject* go = GameObject::Find(a.object);
        if (!go) {
            Log::Warn("input: send \"{}\": no active object \"{}\"; nothing sent", a.message,
                      a.object);
            return;
        }
        Log::Info("input: send \"{}\"({}) to \"{}\"", a.message, ArgText(a.arg), a.object);
        go->SendMessage(a.message, a.arg);
        return;
    }
    const ClassInfo* cls = ClassRegistry::Find(a.component);
    // Targets are collected before the first message goes out, since a handler may change the
    // object tree during the walk. The null test in the last loop skips those gone by their turn.
    std::vector<Ref<GameObject>> targets;
    if (cls)
        for (GameObject* root : World::current().Roots())
            root->Walk(false, [&](const GameObject& g) {
                for (auto& c : g.components())
                    if (!c->IsDestroyed() && c->GetClass().IsA(*cls)) {
                        targets.emplace_back(const_cast<GameObject*>(&g));
                        // One match is enough, so an object with two such components gets the
                        // message once.
                        break;
                    }
                return true;
            });
    // An unknown class name ends up here too, as the walk is skipped for it.
    if (targets.empty()) {
        Log::Warn("input: send \"{}\": no active object carries {}; nothing sent", a.message,
                  a.component);
        return;
    }
    Log::Info("input: send \"{}\"({}) to {} object(s) with {}", a.message, ArgText(a.arg),
              targets.size(), a.component);
    for (auto& r : targets)
        if (GameObject* go = r.get()) go->SendMessage(a.message, a.arg);
}

// Shows what is held, not the edges: a key released this frame is missing, while a touch that
// ended this frame is still listed with its phase.
Json InputSystem::StateJson() {
    const InputState& st = Input::state_;
    Json touches = Json::array();
    for (const Touch& t : st.touches)
        touches.push_back({{"finger", t.fingerId},
                           {"phase", TouchPhaseName(t.phase)},
                           {"x", t.position.x},
                           {"y", t.position.y}});
    Json keys = Json::array();
    for (int k = 1; k < kKeyCount; ++k)
        if (st.keyHeld[size_t(k)]) keys.push_back(std::string(KeyName(static_cast<Key>(k))));
    Json buttons = Json::array();
    for (int b = 0; b < kMouseButtons; ++b)
        if (st.mouseHeld[size_t(b)]) buttons.push_back(b);
    const Gyroscope& g = st.gyro;
    return {{"touches", touches},
            {"keysHeld", keys},
            {"mouse", {{"x", st.mouse.x}, {"y", st.mouse.y}, {"held", buttons}}},
            {"gyro",
             {{"enabled", g.enabled},
              {"rate", {g.rate_.x, g.rate_.y, g.rate_.z}},
              {"gravity", {g.gravity_.x, g.gravity_.y, g.gravity_.z}}}}};
}

void InputSystem::Record(double now, const InputAction& a) {
    record_.Write(InputActionToLine(now, a) + "\n");
}

// Writes changes as they were applied, not as they were pushed, so one that had to wait carries
// the time of the frame it landed in. Lines are grouped by kind, not in arrival order, and what a
// mapping changed is skipped in favour of the lines it took.
void InputSystem::RecordFrame(double now) {
    if (!record_.is_open()) return;
    const InputState& st = Input::state_;
    bool wrote = !immediate_log_.empty() || !mapped_lines_.empty();
    for (const InputAction& a : immediate_log_) Record(now, a);
    for (const InputAction& a : mapped_lines_) Record(now, a);
    for (const Touch& t : st.touches) {
        if (t.phase == TouchPhase::Stationary || mapped_fingers_.count(t.fingerId)) continue;
        Record(now, TouchAction{t.fingerId, t.phase, t.position});
        wrote = true;
    }
    for (int k = 1; k < kKeyCount; ++k) {
        auto i = static_cast<size_t>(k);
        if ((!st.keyDown[i] && !st.keyUp[i]) || mapped_keys_.count(k)) continue;
        // A key has at most one edge per frame, so keyDown alone tells down from up. A press is
        // thus recorded as two holds, down and later up.
        Record(now, KeyAction{static_cast<Key>(k), st.keyDown[i]});
        wrote = true;
    }
    bool button_line = false;
    for (int b = 0; b < kMouseButtons; ++b) {
        auto i = static_cast<size_t>(b);
        if ((!st.mouseDown[i] && !st.mouseUp[i]) || mapped_buttons_.count(b)) continue;
        Record(now, MouseAction{b, st.mouseDown[i], st.mouse, std::nullopt});
        button_line = wrote = true;
    }
    // Button lines already carry the position, so a move gets its own line, with button -1, only
    // in a frame without one.
    if (!button_line && mouse_moved_unmapped_ && !(st.mouse == recorded_mouse_)) {
        Record(now, MouseAction{-1, false, st.mouse, std::nullopt});
        wrote = true;
    }
    recorded_mouse_ = st.mouse;
    // Flushed once per frame that wrote something; the flag keeps a lasting failure from logging
    // an error every frame.
    if (wrote && !record_.Flush() && !record_failed_logged_) {
        Log::Error("recording: {}", record_.error());
        record_failed_logged_ = true;
    }
}

}  // namespace cv
