/*
 * Announces level progress by comparing the level controller's static counters with the values
 * remembered from the frame before. Start takes the first set of values, and Update turns each
 * change into a line, a cue or both, then stores the new values for the next frame. Show sets the
 * text and its timer, which Update runs down and fades. The foe count and the start button's label
 * are rewritten from the current counters instead of waiting for a change.
 */
#include "game/hud/ui_wave_banner.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/hud/ui_canvas.h"
#include "game/level/monster_source.h"
#include "game/player/player_controller.h"

namespace game {

namespace {
// The fade covers the last half second: with 0.25 s left the alpha is 0.25 / 0.5 = 0.5, and above
// 0.5 s it is clamped to 1.
constexpr float kFade = 0.5f;

// A reference to a destroyed object tests false, so dead entries still in the list aren't counted.
int Alive(const std::vector<cv::Ref<cv::GameObject>>& list) {
    return static_cast<int>(
        std::count_if(list.begin(), list.end(), [](const auto& m) { return bool(m); }));
}

bool Finished() {
    const cv::GameObject* f = UI_Canvas::_FinishUI.get();
    return f && f->activeInHierarchy();
}
}  // namespace

CV_REGISTER(UI_WaveBanner, r) {
    r.Field("_ShowTime", &UI_WaveBanner::_ShowTime);
    r.Field("_FoesLeft", &UI_WaveBanner::_FoesLeft);
    r.Field("_StartLabel", &UI_WaveBanner::_StartLabel);
    r.Field("_StageSound", &UI_WaveBanner::_StageSound);
    r.Field("_WaveSound", &UI_WaveBanner::_WaveSound);
    r.Field("_ClearSound", &UI_WaveBanner::_ClearSound);
    r.Field("_LifeLostSound", &UI_WaveBanner::_LifeLostSound);
}

void UI_WaveBanner::Start() {
    _Text = GetComponent<cv::Text>();
    _Audio = GetComponent<cv::AudioSource>();
    _Source = cv::World::current().FindObjectOfType<MonsterSource>();
    // Taking the counters as they stand keeps a stage already under way from being announced as
    // new.
    _Stage = MonsterSource::MonsterNum;
    _Wave = MonsterSource::_SubsetNum;
    _Running = MonsterSource::_GameStart;
    _Lives = MonsterSource::_SceneStaticLife;
    _Finished = Finished();
    if (cv::Text* t = _Text.get()) t->SetEnabled(false);
    if (cv::Text* t = _FoesLeft.get()) t->SetEnabled(false);
}

// A new line replaces the one on show and restarts the timer. The alpha left by an earlier fade
// needs no reset here, because Update sets it after calling this.
void UI_WaveBanner::Show(const std::string& line) {
    cv::Text* t = _Text.get();
    if (!t) return;
    t->text = line;
    t->SetEnabled(true);
    _Left = _ShowTime;
}

void UI_WaveBanner::Cue(const cv::AssetRef<cv::AudioClip>& clip) {
    if (cv::AudioSource* a = _Audio.get()) a->PlayOneShot(clip.asset);
}

void UI_WaveBanner::ShowFoesLeft() {
    cv::Text* t = _FoesLeft.get();
    if (!t) return;
    const bool on = MonsterSource::_GameStart && !Finished();
    t->SetEnabled(on);
    if (!on) return;
    // Held-back monsters count too, so the number can be higher than what is on the field.
    const int left = Alive(MonsterSource::_Monsters) + Alive(MonsterSource::_HidMonsters);
    t->text = std::to_string(left) + (left == 1 ? " FOE LEFT" : " FOES LEFT");
}

void UI_WaveBanner::Update() {
    const int stage = MonsterSource::MonsterNum;
    const int wave = MonsterSource::_SubsetNum;
    const bool running = MonsterSource::_GameStart;
    const bool finished = Finished();
    const MonsterSource* src = _Source.get();
    // At most one line comes out of this chain per frame, with a new stage going first. A stage
    // count that drops, as after a continue, matches no branch and is just remembered below.
    if (stage > _Stage) {
        Show("STAGE " + std::to_string(stage) + (src ? " / " + src->SceneCount : ""));
        Cue(_StageSound);
    } else if (stage == _Stage && wave > _Wave && wave > 1) {
        // The first wave comes with the stage line.
        std::string of =
            src && !src->SceneSubSet.empty() ? " / " + std::to_string(src->SceneSubSet.size()) : "";
        Show("WAVE " + std::to_string(wave) + of);
        Cue(_WaveSound);
    } else if (_Running && !running && stage == _Stage && PlayerController::_PlayerStaticLife > 0) {
        // A stage break; a continue also stops the stage, but steps the stage count back.
        Show("STAGE " + std::to_string(stage) + " CLEAR");
        Cue(_ClearSound);
    }
    // The last stage ends with the finish screen and leaves _GameStart set, so the clear branch
    // above doesn't see it; the screen's opening gives the cue instead.
    if (finished && !_Finished) Cue(_ClearSound);
    if (MonsterSource::_SceneStaticLife < _Lives) Cue(_LifeLostSound);
    // Stored after all the comparisons; any earlier and a change would compare equal and go
    // unannounced.
    _Stage = stage;
    _Wave = wave;
    _Running = running;
    _Finished = finished;
    _Lives = MonsterSource::_SceneStaticLife;
    ShowFoesLeft();
    // The stage count goes up when a stage starts, so during the wait after stage 1 the button
    // reads "START STAGE 2".
    if (cv::Text* s = _StartLabel.get(); s && !running)
        s->text = "START STAGE " + std::to_string(stage + 1);

    cv::Text* t = _Text.get();
    // This return has to stay behind the counter and label updates, which must run even with no
    // line on show.
    if (!t || _Left <= 0) return;
    _Left -= cv::Time::deltaTime();
    t->color.a = std::clamp(_Left / kFade, 0.0f, 1.0f);
    if (_Left <= 0) t->SetEnabled(false);
}

}  // namespace game
