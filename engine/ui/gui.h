#pragma once
// The immediate-mode label pass: components call GUI::Label during a frame and
// the renderer draws the collected labels over everything else. Coordinates
// here have the origin at the TOP left of the screen (y grows downwards),
// unlike the canvas. The list is cleared at the start of each frame's input
// phase, so after a frame it still holds that frame's labels.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/text_anchor.h"

namespace cv {

struct GUIStyle {
    int fontSize = 14;  // pixels
    Color textColor = Color::White();
    TextAnchor alignment = TextAnchor::UpperLeft;
};

struct GuiLabel {
    Rect rect;  // pixels, origin top left
    std::string text;
    GUIStyle style;
};

class GUI {
  public:
    static void Label(Rect position, std::string_view text, const GUIStyle& style = {});
    static const std::vector<GuiLabel>& labels() { return labels_; }
    static void BeginFrame() { labels_.clear(); }
    // The same rectangle with the origin at the bottom left (canvas space).
    static Rect ToBottomLeft(Rect topLeft, float screenHeight) {
        return {topLeft.x, screenHeight - topLeft.y - topLeft.height, topLeft.width,
                topLeft.height};
    }

  private:
    static inline std::vector<GuiLabel> labels_;
};

}  // namespace cv
