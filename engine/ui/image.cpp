#include "engine/ui/image.h"

namespace cv {

CV_REGISTER(Image, r) {
    r.Base<Graphic>();
    r.Field("sprite", &Image::sprite);
    r.Field("fillAmount", &Image::fillAmount);
}

void Image::SetSprite(std::string_view path) {
    sprite = {};
    if (path.empty()) return;
    sprite.path = std::string(path);
    sprite.asset = Resources::Load<Sprite>(path);
}

}  // namespace cv
