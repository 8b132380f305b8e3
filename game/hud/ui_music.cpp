/*
 * Swaps the endless loop into the object's own audio source at start when the level is played in
 * endless mode, and otherwise leaves the source as it is.
 */
#include "game/hud/ui_music.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "game/core/difficulty.h"

namespace game {

CV_REGISTER(UI_Music, r) {
    r.Field("_EndlessClip", &UI_Music::_EndlessClip);
}

void UI_Music::Start() {
    cv::AudioSource* s = GetComponent<cv::AudioSource>();
    // A source that already holds the endless clip is left alone, so its loop isn't started over.
    if (!s || !_EndlessClip || !Difficulty::Current().endless || s->clip == _EndlessClip.asset)
        return;
    s->clip = _EndlessClip.asset;
    s->Play();
}

}  // namespace game
