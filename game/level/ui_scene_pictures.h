#pragma once
// Pictures on the level select page: each scene card of UI_Scene00 (on the same object) shows
// its level as its own scene file draws it, from above. The pictures are drawn in memory, once
// per run and per content of each scene file (cv::ScenePictures), one card a frame so the menu
// opens at once; a run with no picture-reading renderer (headless) shows none.

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace game {

class UI_ScenePictures : public cv::Component {
    CV_COMPONENT(UI_ScenePictures)
  public:
    // The card's child that holds the picture (a RawImage), by name.
    static constexpr const char* kPictureChild = "Preview";

    void Start() override;

  private:
    cv::Routine FillCards();
};

}  // namespace game
