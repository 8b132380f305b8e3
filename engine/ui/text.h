#pragma once
// A text label in its rectangle (DejaVu Sans, drawn by the renderer).

#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_anchor.h"

namespace cv {

class Text : public Graphic {
    CV_COMPONENT(Text)
  public:
    std::string text;   // UTF-8
    int fontSize = 14;  // pixels at scale 1
    TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace cv
