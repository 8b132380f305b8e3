#include "game/player/ui_toggle_swith.h"

#include "engine/core/game_object.h"

namespace game {

CV_REGISTER(UI_ToggleSwith, r) {
    r.Field("_SwithObjects", &UI_ToggleSwith::_SwithObjects);
    r.Op("SwihtActive", &UI_ToggleSwith::SwihtActive);
}

void UI_ToggleSwith::SwihtActive() {
    // Each object's own flag flips, so a list holding both views swaps them.
    for (const auto& r : _SwithObjects)
        if (cv::GameObject* go = r.get()) go->SetActive(!go->activeSelf());
}

}  // namespace game
