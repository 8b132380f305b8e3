#pragma once
// Fills `Input` once per frame, in the frame loop's input phase, from the
// sources added (script, device, desktop mapping, bot), and records what
// happened so a run can be replayed.
//
// Per frame: touches that ended or were cancelled last frame are dropped, the
// others turn Stationary; every source is polled; then the actions are applied.
// Each finger, key and mouse button takes at most one change per frame (moves
// of a finger merge); a later change waits for the next frame. So a touch that
// begins and ends at the same time lasts one frame with each phase, which is
// also how a tap behaves.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "engine/core/output_file.h"
#include "engine/core/world.h"
#include "engine/input/input_source.h"

namespace cv {

// A service that acts right after a frame's input is known (the UI event
// system). Found among the world's systems.
class InputListener {
  public:
    virtual ~InputListener() = default;
    virtual void OnInputReady() = 0;
};

// Finds the centre of the active widget of a name, in screen pixels, for taps.
// Found among the world's systems.
class WidgetLocator {
  public:
    virtual ~WidgetLocator() = default;
    virtual std::optional<Vec2> LocateWidget(std::string_view name) = 0;
};

// The first system of the running world that can locate widgets (the UI event
// system), or null.
WidgetLocator* FindWorldWidgetLocator();

class InputSystem : public WorldSystem, private InputFeed {
  public:
    InputSystem();
    ~InputSystem() override;

    // Sources are polled in the order they were added.
    InputSource& AddSource(std::unique_ptr<InputSource> s);
    // Parses the whole script first: a bad line throws LoadError (file:line).
    ScriptSource& AddScript(const std::filesystem::path& file);
    ScriptSource& AddScript(InputScript script);
    // True when every script source has pushed its last line.
    bool scriptsFinished() const;

    // Writes what the player did, in the input script format, under
    // UserOutput's rules, written as it goes: each frame's lines reach the
    // file, so a killed run leaves its recording up to its last frame.
    // What a mapping made of keys and mouse is left out: the key and mouse
    // lines it took are written instead, so a replay through the same
    // mapping makes it again.
    // Throws LoadError when the file cannot be opened.
    void StartRecording(const std::filesystem::path& file);
    // Finishes the recording. False, with the reason in recordError() (also
    // logged once when it happened), when any of it was not written.
    bool StopRecording();
    bool recording() const { return record_.is_open(); }
    const std::string& recordError() const { return record_.error(); }

    // Actions pushed from code (tests, tools) join this frame's queue.
    void Push(InputAction a) override { Enqueue(std::move(a), false); }
    void PushMapped(InputAction a) override { Enqueue(std::move(a), true); }
    void MappedLine(const InputAction& line) override { mapped_lines_.push_back(line); }
    // Queued actions the last frame looked at: those applied plus at most one
    // that had to wait per channel (a cost measure for tools and tests).
    size_t triedLastFrame() const { return tried_; }

    void OnInput() override { Update(Time::realtimeSinceStartup()); }
    // One frame of input at unscaled time `now`.
    void Update(double now);

    // This frame's input as JSON, for --dump-state: touches, held keys and
    // buttons, mouse position, gyroscope.
    static Json StateJson();

    // Used for taps when set; otherwise a WidgetLocator among the world's systems.
    void SetWidgetLocator(WidgetLocator* l) { locator_ = l; }

  private:
    struct FrameUse;
    void Enqueue(InputAction a, bool mapped);
    void BeginFrame();
    void ApplyPending();
    // False when the action has to wait for the next frame.
    bool TryApply(const InputAction& a, bool mapped, FrameUse& use);
    void ApplyTouch(const TouchAction& a);
    void ApplyTap(const TapAction& a, bool mapped);
    void ApplyGyro(const GyroAction& a);
    void ApplySend(const SendAction& a);
    void RecordFrame(double now);
    void Record(double now, const InputAction& a);
    Touch* FindTouch(int finger);
    int FreeFinger() const;
    WidgetLocator* FindLocator() const;

    std::vector<std::unique_ptr<InputSource>> sources_;
    // Waiting actions, one queue per channel (a finger, a key, the mouse, or
    // none for taps, gyro and sends), each in arrival order. A frame looks only
    // at the head of each queue, so a long script costs what it applies.
    using Channel = std::pair<int, int>;
    struct Queued {
        uint64_t seq;  // arrival order across channels
        InputAction action;
        bool mapped;  // made by a key and mouse mapping
    };
    static Channel ChannelOf(const InputAction& a);
    std::map<Channel, std::deque<Queued>> queues_;
    uint64_t next_seq_ = 0;
    // Heads still to try this frame, a min-heap by seq (valid in ApplyPending).
    std::vector<std::pair<uint64_t, Channel>> heads_;
    bool applying_ = false;
    size_t tried_ = 0;
    std::vector<InputAction> immediate_log_;  // gyro and sends applied this frame, for the record
    std::vector<InputAction> mapped_lines_;   // key and mouse lines a mapping took this frame
    std::set<int> mapped_fingers_;            // down because a mapping said so
    std::set<int> mapped_keys_, mapped_buttons_;  // changed by a mapping this frame
    bool mouse_moved_unmapped_ = false;           // a position not from a mapping this frame
    WidgetLocator* locator_ = nullptr;
    UserOutput record_;
    bool record_failed_logged_ = false;
    Vec2 recorded_mouse_;
};

}  // namespace cv
