#pragma once
// A still picture of a scene file, for previews (a level's card on a menu): the scene is built
// dormant beside the running one (none of its components wake, so nothing it holds runs), its
// renderers are drawn once into an offscreen target by a camera that looks down on their
// bounds, and its objects are destroyed again. Pictures are kept for the run, keyed by the
// file's content, so a changed scene is drawn anew and an unchanged one only once.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace cv {

class Texture2D;

struct ScenePictureOptions {
    int width = 352, height = 240;  // pixels
    float pitch = 58;               // degrees below the horizon the camera looks
    Color background{0.12f, 0.13f, 0.16f, 1};
};

class ScenePictures {
  public:
    // The picture of the scene at `scenePath` ("scenes/Level03") under Resources::root(). Null
    // when the running renderer cannot read pictures back (headless), the file is missing or
    // does not load (logged once per content), or it has nothing to draw.
    static std::shared_ptr<Texture2D> Get(std::string_view scenePath,
                                          const ScenePictureOptions& options = {});
    // Pictures drawn so far in this run (each new content counts once).
    static int drawn();
    static void Clear();
};

}  // namespace cv
