/*
 * Appends labels to the frame's list, copying the text.
 */
#include "engine/ui/gui.h"

namespace cv {

void GUI::Label(Rect position, std::string_view text, const GUIStyle& style) {
    labels_.push_back({position, std::string(text), style});
}

}  // namespace cv
