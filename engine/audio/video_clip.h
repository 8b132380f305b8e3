#pragma once
// A video: a named sequence of pictures generated frame by frame, so nothing
// binary is checked in. "Videos/Weapon03" is assets/Videos/Weapon03.json:
//
//   {"pattern": "sweep", "width": 160, "height": 90, "frameRate": 15,
//    "length": 3, "colors": ["#1b2838", "#e8a33d"], "seed": 3}
//
// Patterns: "stripes" (diagonal bands of the colours, scrolling), "pulse" (the
// whole picture breathes between the first two colours), "sweep" (a bar of the
// second colour crossing the first), "checker" (cells that swap every half
// second), "noise" (seeded static between the first two colours).

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_json.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace cv {

class Texture2D;

enum class VideoPattern { Stripes, Pulse, Sweep, Checker, Noise };

class VideoClip {
  public:
    static std::shared_ptr<VideoClip> FromJson(const Json& j, const LoadContext& ctx);
    VideoClip(std::string name, VideoPattern pattern, int width, int height, float frameRate,
              double length, std::vector<Color> colors, uint32_t seed = 1);

    const std::string& name() const { return name_; }
    // The resource path it was loaded from ("Videos/Weapon03"); the name otherwise.
    const std::string& path() const { return path_; }
    VideoPattern pattern() const { return pattern_; }
    int width() const { return width_; }
    int height() const { return height_; }
    float frameRate() const { return frame_rate_; }
    double length() const { return length_; }
    // At least 1.
    long frameCount() const { return frame_count_; }
    // Draws frame `frame` (clamped to the clip) into `into`, which must be of
    // the clip's size, and marks it changed.
    void RenderFrame(long frame, Texture2D& into) const;

  private:
    std::string name_, path_;
    VideoPattern pattern_;
    int width_, height_;
    float frame_rate_;
    double length_;
    long frame_count_;
    std::vector<Color> colors_;
    uint32_t seed_;
};

// A video field in data: its resource path ("Videos/Weapon03") or null.
template <>
struct FieldCodec<std::shared_ptr<const VideoClip>> : SharedAssetCodec<VideoClip> {};

}  // namespace cv
