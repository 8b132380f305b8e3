/*
 * Registers an image's fields and sets its sprite and fill share.
 */
#include "engine/ui/image.h"

#include <algorithm>

namespace cv {

CV_REGISTER(Image, r) {
    r.Base<Graphic>();
    r.Field("sprite", &Image::sprite);
    r.Field("fillAmount", &Image::fillAmount);
    r.Op("ImageFill", &Image::ImageFill);
}

void Image::ImageFill(float share) {
    fillAmount = std::clamp(share, 0.0f, 1.0f);
}

void Image::SetSprite(std::string_view path) {
    sprite = {};
    if (path.empty()) return;
    // Stored before loading, so the path stays set if Load throws.
    sprite.path = std::string(path);
    sprite.asset = Resources::Load<Sprite>(path);
}

}  // namespace cv
