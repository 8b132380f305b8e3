/*
 * Registers a label's text, font size and alignment as data fields.
 */
#include "engine/ui/text.h"

namespace cv {

CV_REGISTER(Text, r) {
    r.Base<Graphic>();
    r.Field("text", &Text::text);
    r.Field("fontSize", &Text::fontSize);
    r.Field("alignment", &Text::alignment);
}

}  // namespace cv
