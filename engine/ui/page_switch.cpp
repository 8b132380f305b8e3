/*
 * Registers the page list and switches between its pages through their active flags; no index is
 * stored, so shown() works it out from the pages.
 */
#include "engine/ui/page_switch.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace cv {

CV_REGISTER(PageSwitch, r) {
    r.Field("pages", &PageSwitch::pages);
    r.Op("Show", &PageSwitch::Show);
}

void PageSwitch::Show(int index) {
    if (index < 0 || static_cast<size_t>(index) >= pages.size()) {
        Log::Warn("PageSwitch on '{}': no page {}", name(), index);
        return;
    }
    // Deactivate first, so the page shown is the last to hear about it.
    for (size_t i = 0; i < pages.size(); ++i)
        if (GameObject* p = pages[i].get(); p && static_cast<int>(i) != index) p->SetActive(false);
    // A page that is gone reads null and is skipped; the others are off by then, so none is shown.
    if (GameObject* p = pages[static_cast<size_t>(index)].get()) p->SetActive(true);
}

int PageSwitch::shown() const {
    for (size_t i = 0; i < pages.size(); ++i)
        if (const GameObject* p = pages[i].get(); p && p->activeSelf()) return static_cast<int>(i);
    return -1;
}

}  // namespace cv
