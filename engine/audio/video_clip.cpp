/*
 * Generates video pictures from a pattern, a few colours and a frame number. FromJson checks the
 * data and builds the clip; RenderFrame then computes each pixel from the frame number and the
 * clip's fixed settings alone, so frames can be drawn in any order and repeat exactly.
 */
#include "engine/audio/video_clip.h"

#include <cmath>

#include "engine/assets/asset_json.h"
#include "engine/render/texture.h"

namespace cv {

namespace {
// Scrambles four values into one, the same for the same inputs. Unsigned arithmetic wraps, so the
// overflowing products are well defined.
uint32_t Hash(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    uint32_t h = a * 0x9E3779B1u ^ b * 0x85EBCA77u ^ c * 0xC2B2AE3Du ^ d * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}
}  // namespace

// length_ falls back to one frame's duration, which needs frame_rate_ set first; members are
// initialised in declaration order, so that order matters.
VideoClip::VideoClip(std::string name, VideoPattern pattern, int width, int height, float frameRate,
                     double length, std::vector<Color> colors, uint32_t seed)
    : name_(std::move(name)),
      path_(name_),
      pattern_(pattern),
      width_(ClampInt(width, 1, 1024)),
      height_(ClampInt(height, 1, 1024)),
      frame_rate_(Clamp(frameRate, 1.0f, 60.0f)),
      length_(length > 0 ? length : 1.0 / frame_rate_),
      colors_(std::move(colors)),
      seed_(seed) {
    // 3 s at 15 frames per second gives 45. The minimum of 1 covers a length that rounds to no
    // frames, such as 0.05 s at 1 per second.
    frame_count_ = std::max(1L, std::lround(length_ * frame_rate_));
    while (colors_.size() < 2) colors_.push_back(colors_.empty() ? Color::Black() : Color::White());
}

std::shared_ptr<VideoClip> VideoClip::FromJson(const Json& j, const LoadContext& ctx) {
    using namespace asset_json;
    RequireObject(j, ctx, {"pattern", "width", "height", "frameRate", "length", "colors", "seed"});
    // The names must stay in the order of VideoPattern, because the result is cast straight to it.
    auto pattern = static_cast<VideoPattern>(
        OneOf(j, "pattern", ctx, {"stripes", "pulse", "sweep", "checker", "noise"}, -1));
    int w = Integer(j, "width", ctx, 160, 1, 1024);
    int h = Integer(j, "height", ctx, 90, 1, 1024);
    float rate = Number(j, "frameRate", ctx, 15, 1, 60);
    float length = RequiredNumber(j, "length", ctx, 0.05f, 600);
    auto seed = static_cast<uint32_t>(Integer(j, "seed", ctx, 1, 0, INT32_MAX));
    std::vector<Color> colors = {Color::Black(), Color::White()};
    if (auto it = j.find("colors"); it != j.end()) {
        LoadContext at = ctx.Child("colors");
        if (!it->is_array() || it->size() < 2 || it->size() > 4)
            at.Fail("an array of 2 to 4 colours", *it);
        ReadField(*it, colors, at);
    }
    auto clip = std::make_shared<VideoClip>(StemOf(ctx), pattern, w, h, rate, length, colors, seed);
    clip->path_ = ResourcePathOf(ctx);
    return clip;
}

void VideoClip::RenderFrame(long frame, Texture2D& into) const {
    if (into.width() != width_ || into.height() != height_) return;
    frame = std::clamp(frame, 0L, frame_count_ - 1);
    const Color a = colors_[0], b = colors_[1];
    const float t = static_cast<float>(frame) / frame_rate_;  // seconds into the clip
    const int n = static_cast<int>(colors_.size());
    auto pixel = [&](int x, int y) -> Color {
        switch (pattern_) {
            case VideoPattern::Stripes: {
                // Bands are 12 pixels wide along x + y and shift by 2 each frame. At x 5, y 4,
                // frame 3 the sum is 15, which falls in band 1.
                int band = ((x + y + static_cast<int>(frame) * 2) / 12) % n;
                return colors_[band];
            }
            case VideoPattern::Pulse:
                // One full breath takes 2 s: the first colour at 0, the second at 1 s, the first
                // again at 2 s.
                return Color::Lerp(a, b, 0.5f - 0.5f * std::cos(t * 2.0f * kPi * 0.5f));
            case VideoPattern::Sweep: {
                float at = static_cast<float>(frame) / static_cast<float>(frame_count_);
                // The bar starts just off the left edge. At width 160 it is 20 wide, and a third
                // of the way through it begins at 180 / 3 - 20 = 40.
                int barX =
                    static_cast<int>(at * static_cast<float>(width_ + width_ / 8)) - width_ / 8;
                return x >= barX && x < barX + std::max(1, width_ / 8) ? b : a;
            }
            case VideoPattern::Checker: {
                int swap = static_cast<int>(t * 2.0f) & 1;
                return ((x / 8 + y / 8 + swap) & 1) ? b : a;
            }
            case VideoPattern::Noise: {
                // Hashing the frame along with the position gives fresh static each frame; the low
                // 16 bits become a blend from 0 to 1.
                uint32_t r = Hash(seed_, static_cast<uint32_t>(frame), static_cast<uint32_t>(x),
                                  static_cast<uint32_t>(y));
                return Color::Lerp(a, b, static_cast<float>(r & 0xFFFF) / 65535.0f);
            }
        }
        return a;
    };
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) into.SetPixel(x, y, pixel(x, y));
    into.Apply();
}

}  // namespace cv
