/*
 * Places the content from the scroll bar's value in each late update, measured from the position
 * Awake recorded, so repeated moves cannot add up.
 */
#include "game/level/ui_scroll_list.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"

namespace game {

CV_REGISTER(UI_ScrollList, r) {
    r.Field("_Scrollbar", &UI_ScrollList::_Scrollbar);
    r.Field("_Content", &UI_ScrollList::_Content);
    r.Field("_Travel", &UI_ScrollList::_Travel);
}

void UI_ScrollList::Awake() {
    if (_Content) home_ = _Content->anchoredPosition();
}

void UI_ScrollList::LateUpdate() {
    cv::Scrollbar* bar = _Scrollbar.get();
    cv::RectTransform* content = _Content.get();
    if (!bar || !content) return;
    // With _Travel (0, 400) and the bar at 0.25, the content sits at home_ minus (0, 300).
    const cv::Vec2 at = home_ - _Travel * (1.0f - bar->value);
    if (at.x != content->anchoredPosition().x || at.y != content->anchoredPosition().y)
        content->SetAnchoredPosition(at);
}

}  // namespace game
