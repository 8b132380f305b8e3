#pragma once
// A sprite drawn in its rectangle, tinted by the colour.

#include <string>
#include <string_view>

#include "engine/assets/resources.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace cv {

class Image : public Graphic {
    CV_COMPONENT(Image)
  public:
    AssetRef<Sprite> sprite;  // none: a plain rectangle in the colour
    float fillAmount = 1;     // 0..1 share drawn (bars, cooldown dials)

    // By resource path ("Sprites/UI/UI_Scene"); "" clears. Throws LoadError
    // when the sprite file is bad.
    void SetSprite(std::string_view path);
    // The sprite's name ("UI_Scene"), "" without one.
    std::string spriteName() const { return sprite ? sprite->name : std::string(); }
    // For animation events: the share drawn, kept in 0..1.
    void ImageFill(float share);
};

}  // namespace cv
