#pragma once
// The player's desktop settings, kept in the player's settings file beside the
// key bindings:
//
//   {"audio":   {"master": 1, "music": 0.8, "effects": 1},      each 0..1
//    "display": {"fullscreen": false, "maxFps": 0,               0 (no cap) or 15..1000
//                "showFps": false, "size": [1280, 720]},         64..16384 each
//    "input":   {"desktop": {"uiScale": "auto", ...}}}           "auto" or 0.25..8
//
// One live copy for the run (Current()). A value that is wrong in the file
// keeps its default and the log names the file and the place: the player's
// own file never stops the game. Set() marks a value; Flush() writes the
// marked values into the file as it is on disk then, so whatever else the
// player keeps there (key bindings, keys of newer versions) stays as written.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflection.h"

namespace cv {

enum class Setting { Master, Music, Effects, Fullscreen, MaxFps, ShowFps, UiScale, Count };

class DesktopSettings {
  public:
    static constexpr float kAutoScale = 0;  // UiScale: follow the window

    // The run's settings; defaults until Load.
    static DesktopSettings& Current();

    DesktopSettings();
    // Defaults overlaid by `root` (the whole settings file); each bad value
    // adds one "FILE: POINTER: expected ..." line to `warnings`.
    static DesktopSettings FromJson(const Json& root, const std::string& file,
                                    std::vector<std::string>* warnings);
    // Defaults, then `file` when it exists (warnings go to the log); Flush
    // writes back to it.
    void Load(const std::filesystem::path& file);

    float Get(Setting s) const { return values_[size_t(s)]; }
    bool On(Setting s) const { return Get(s) != 0; }
    // Clamped into the setting's range (a frame cap below 15 is no cap);
    // marked for the next Flush when it changed.
    void Set(Setting s, float v);
    // For this run only (command-line flags): never written back.
    void Override(Setting s, float v);
    // Grows with every change, so appliers can tell that something moved.
    int version() const { return version_; }

    // Window size from the file; 0 when absent.
    int width() const { return width_; }
    int height() const { return height_; }

    bool dirty() const { return dirty_ != 0; }
    // Writes the marked values. A file that is not JSON is never written over
    // (the player's text would be lost): false with the reason.
    bool Flush(std::string* error = nullptr);
    const std::filesystem::path& file() const { return file_; }

    // The JSON pointer of a setting in the file, e.g. "/audio/music".
    static std::string_view Pointer(Setting s);

  private:
    std::array<float, size_t(Setting::Count)> values_{};
    unsigned dirty_ = 0;  // one bit per Setting
    int version_ = 0;
    int width_ = 0, height_ = 0;
    std::filesystem::path file_;
};

}  // namespace cv
