/*
 * Reads input scripts and plays them back by time. Parsing checks the lines and their time order
 * up front, so playback needs one forward index that stops at the first line not yet due. With a
 * mapping set, key and mouse lines are gathered into one batch per poll, and other lines go
 * straight to the feed.
 */
#include "engine/input/input_source.h"

#include <fstream>
#include <istream>

#include "engine/core/json_text.h"

namespace cv {

InputScript InputScript::Parse(std::istream& in, const std::string& name) {
    InputScript s;
    std::string text;
    int line = 0;
    double last = 0;
    while (std::getline(in, text)) {
        ++line;
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        LoadContext ctx(name + ":" + std::to_string(line));
        Json j = ParseJsonText(text, ctx.file());
        auto [t, action] = InputActionFromJson(j, ctx);
        // Equal times pass and keep file order; times 1, 1, 0.5 fail at the third line.
        if (t < last)
            ctx.Child("t").Fail("a time >= the previous line's " + std::to_string(last), j["t"]);
        last = t;
        s.lines_.push_back({t, line, std::move(action)});
    }
    return s;
}

InputScript InputScript::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw LoadError(file.string(), "", "an input script file that can be read");
    return Parse(in, file.string());
}

void ScriptSource::Poll(double now, InputFeed& feed) {
    const auto& lines = script_.lines();
    if (!mapping_) {
        while (next_ < lines.size() && lines[next_].t <= now) feed.Push(lines[next_++].action);
        return;
    }
    std::vector<InputAction> mapped;
    // Last poll's presses are released ahead of this frame's lines.
    for (Key k : pressed_) mapped.emplace_back(std::in_place_type<KeyAction>, KeyAction{k, false});
    pressed_.clear();
    for (; next_ < lines.size() && lines[next_].t <= now; ++next_) {
        const InputAction& a = lines[next_].action;
        if (auto* k = std::get_if<KeyAction>(&a)) {
            // A press is sent as down now and remembered, which keeps finished() false until its
            // release has gone out.
            if (!k->down) pressed_.push_back(k->key);
            mapped.emplace_back(std::in_place_type<KeyAction>,
                                KeyAction{k->key, k->down.value_or(true)});
        } else if (std::holds_alternative<MouseAction>(a)) {
            mapped.push_back(a);
        } else {
            feed.Push(a);
        }
    }
    if (!mapped.empty()) mapping_->Play(mapped, feed);
}

}  // namespace cv
