#pragma once
// Menu pages: exactly one of `pages` is shown at a time. Buttons bind to Show with the page's
// index (for example a "Back" button to Show 0).

#include <vector>

#include "engine/core/component.h"

namespace cv {

class PageSwitch : public Component {
    CV_COMPONENT(PageSwitch)
  public:
    std::vector<Ref<GameObject>> pages;

    // Activates page `index` and deactivates the others; an index out of range changes nothing.
    void Show(int index);
    // The index of the first active page, -1 when none is.
    int shown() const;
};

}  // namespace cv
