/*
 * Gives the static play calls one shared audio source, which Awake takes from its own object.
 * Until then, or once that source is gone, the calls do nothing.
 */
#include "game/hud/ui_sounds.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"

namespace game {

namespace {
cv::Ref<cv::AudioSource> voice;  // of the latest UI_Sounds; null once its scene is gone
}

CV_REGISTER(UI_Sounds, r) {}

void UI_Sounds::Play(const cv::AssetRef<cv::AudioClip>& clip, float volume) {
    if (cv::AudioSource* s = voice.get()) s->PlayOneShot(clip.asset, volume);
}

void UI_Sounds::PlayAt(const cv::AssetRef<cv::AudioClip>& clip, cv::Vec3 at, float volume) {
    if (cv::AudioSource* s = voice.get()) s->PlayOneShotAt(clip.asset, at, volume);
}

void UI_Sounds::Awake() {
    // The latest Awake wins; on an object without an audio source it leaves the calls silent.
    voice = GetComponent<cv::AudioSource>();
}

}  // namespace game
