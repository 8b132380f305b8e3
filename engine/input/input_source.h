#pragma once
// Where input comes from. The InputSystem polls every source once per frame, in
// the order they were added; a source pushes what happened since its last poll.
// Sources: an input script, the device (SDL touch), the desktop mapping (mouse
// as finger 0, keys holding a virtual finger on the stick), a bot.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/input/input_action.h"

namespace cv {

class InputFeed {
  public:
    virtual ~InputFeed() = default;
    virtual void Push(InputAction a) = 0;
    // What a key and mouse mapping made of the key and mouse lines it took:
    // it acts as Push does, but a recording leaves it out, as a replay of
    // those lines makes it again.
    virtual void PushMapped(InputAction a) { Push(std::move(a)); }
    // A key or mouse line as the mapping took it; a recording keeps it.
    virtual void MappedLine(const InputAction&) {}
};

// Takes key and mouse lines as if they were the real keys and mouse (the
// desktop mapping), so a script walks, aims and pauses as a player does.
class KeyMouseMapping {
  public:
    virtual ~KeyMouseMapping() = default;
    // One frame's key and mouse lines, in order; key lines are holds
    // (down true or false). What they make goes to `feed` at once.
    virtual void Play(const std::vector<InputAction>& lines, InputFeed& feed) = 0;
};

class InputSource {
  public:
    virtual ~InputSource() = default;
    // `now` is the unscaled time of this frame (seconds since the run started).
    virtual void Poll(double now, InputFeed& feed) = 0;
    // True once the source will push nothing more (a script that ran out).
    virtual bool finished() const { return false; }
};

struct ScriptLine {
    double t = 0;
    int line = 0;  // 1-based, for messages
    InputAction action;
};

// A parsed input script: JSON lines in time order. Blank lines are skipped.
class InputScript {
  public:
    // Throws LoadError naming `name:line` when a line does not parse or when
    // time goes backwards.
    static InputScript Parse(std::istream& in, const std::string& name);
    static InputScript Load(const std::filesystem::path& file);

    const std::vector<ScriptLine>& lines() const { return lines_; }

  private:
    std::vector<ScriptLine> lines_;
};

// Plays a script: every line whose t has come is pushed, in file order.
// With a mapping, key and mouse lines go through it instead (a key press is
// down this frame and up the next, as without).
class ScriptSource : public InputSource {
  public:
    explicit ScriptSource(InputScript s) : script_(std::move(s)) {}
    void SetMapping(KeyMouseMapping* m) { mapping_ = m; }
    void Poll(double now, InputFeed& feed) override;
    bool finished() const override { return next_ >= script_.lines().size() && pressed_.empty(); }

  private:
    InputScript script_;
    size_t next_ = 0;
    KeyMouseMapping* mapping_ = nullptr;
    std::vector<Key> pressed_;  // pressed through the mapping last frame
};

}  // namespace cv
