/*
 * Turns script text into an InputScript, the current static Input state into one line of text, and
 * log output into a searchable list. Frame builds on Touches and adds keys, mouse and gyro, so
 * whole runs can be compared as plain strings.
 */
#pragma once
// Helpers for the input and UI tests: scripts from text, frames as readable
// strings, and a log capture.

#include <fmt/format.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_source.h"

namespace cvtest {

inline cv::InputScript Script(const std::string& text) {
    std::istringstream in(text);
    return cv::InputScript::Parse(in, "test.jsonl");
}

// "1:began(100,100)" per touch, "+(20,5)" for a movement, in list order.
inline std::string Touches() {
    std::string out;
    for (const cv::Touch& t : cv::Input::touches()) {
        if (!out.empty()) out += ' ';
        out += fmt::format("{}:{}({},{})", t.fingerId, cv::TouchPhaseName(t.phase), t.position.x,
                           t.position.y);
        // A touch that did not move prints its position alone.
        if (!(t.deltaPosition == cv::Vec2{}))
            out += fmt::format("+({},{})", t.deltaPosition.x, t.deltaPosition.y);
    }
    return out;
}

// Everything Input reports this frame, for comparing runs.
inline std::string Frame() {
    const cv::InputState& s = cv::Input::state();
    std::string out = Touches() + " |";
    // Walks the keys from value 1 up. The mark v means pressed this frame, ^ released and _ held,
    // and one key can print more than once: a fresh press gives " 1v 1_".
    for (int k = 1; k < cv::kKeyCount; ++k) {
        auto key = static_cast<cv::Key>(k);
        if (cv::Input::GetKeyDown(key)) out += fmt::format(" {}v", cv::KeyName(key));
        if (cv::Input::GetKeyUp(key)) out += fmt::format(" {}^", cv::KeyName(key));
        if (cv::Input::GetKey(key)) out += fmt::format(" {}_", cv::KeyName(key));
    }
    out += fmt::format(" | mouse({},{})", s.mouse.x, s.mouse.y);
    for (int b = 0; b < cv::kMouseButtons; ++b)
        out += fmt::format("{}{}{}", cv::Input::GetMouseButtonDown(b) ? "v" : "",
                           cv::Input::GetMouseButton(b) ? "_" : "",
                           cv::Input::GetMouseButtonUp(b) ? "^" : "");
    // The copy is switched on so that the stored readings print even while the gyro is off, when
    // it would report zeros. The real flag is printed beside them and stays unchanged.
    cv::Gyroscope g = cv::Input::gyro();
    g.enabled = true;
    out += fmt::format(" | gyro {} ({},{},{}) ({},{},{})", cv::Input::gyro().enabled,
                       g.rotationRateUnbiased().x, g.rotationRateUnbiased().y,
                       g.rotationRateUnbiased().z, g.gravity().x, g.gravity().y, g.gravity().z);
    return out;
}

// Collects log messages of every level from construction to destruction. The sink captures this,
// so the object must not be copied or moved; the destructor removes the sink before lines is
// destroyed.
class LogCapture {
  public:
    LogCapture() {
        id_ = cv::Log::AddSink([this](cv::LogLevel, std::string_view m) { lines.emplace_back(m); });
    }
    ~LogCapture() { cv::Log::RemoveSink(id_); }
    bool Has(std::string_view part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

  private:
    int id_;
};

}  // namespace cvtest
