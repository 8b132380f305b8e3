/*
 * Registers uvRect on top of Graphic's fields; texture is left out.
 */
#include "engine/ui/raw_image.h"

namespace cv {

CV_REGISTER(RawImage, r) {
    r.Base<Graphic>();
    r.Field("uvRect", &RawImage::uvRect);
}

}  // namespace cv
