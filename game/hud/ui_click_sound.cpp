#include "game/hud/ui_click_sound.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/ui/selectable.h"

namespace game {

CV_REGISTER(UI_ClickSound, r) {
    r.Field("_OwnSound", &UI_ClickSound::_OwnSound);
}

void UI_ClickSound::Start() {
    _Source = GetComponent<cv::AudioSource>();
    _Seen = cv::Selectable::clickCount();
}

bool UI_ClickSound::MakesOwnSound(const cv::GameObject* widget) const {
    for (const cv::Transform* t = widget->transform(); t; t = t->parent())
        for (const cv::Ref<cv::GameObject>& own : _OwnSound)
            if (own.get() == t->gameObject()) return true;
    return false;
}

void UI_ClickSound::LateUpdate() {
    const uint64_t clicks = cv::Selectable::clickCount();
    if (clicks == _Seen) return;
    _Seen = clicks;
    // Several clicks in one frame click once; a widget gone since (it closed its own panel
    // or scene) clicks all the same.
    const cv::Selectable* last = cv::Selectable::lastClicked();
    if (last && MakesOwnSound(last->gameObject())) return;
    if (cv::AudioSource* s = _Source.get()) s->PlayOneShot(s->clip);
}

}  // namespace game
