#include "game/hud/ui_wave_banner.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/level/monster_source.h"

namespace game {

namespace {
constexpr float kFade = 0.5f;
}

CV_REGISTER(UI_WaveBanner, r) {
    r.Field("_ShowTime", &UI_WaveBanner::_ShowTime);
}

void UI_WaveBanner::Start() {
    _Text = GetComponent<cv::Text>();
    _Source = cv::World::current().FindObjectOfType<MonsterSource>();
    _Stage = MonsterSource::MonsterNum;
    _Wave = MonsterSource::_SubsetNum;
    if (cv::Text* t = _Text.get()) t->SetEnabled(false);
}

void UI_WaveBanner::Show(const std::string& line) {
    cv::Text* t = _Text.get();
    if (!t) return;
    t->text = line;
    t->SetEnabled(true);
    _Left = _ShowTime;
}

void UI_WaveBanner::Update() {
    const int stage = MonsterSource::MonsterNum;
    const int wave = MonsterSource::_SubsetNum;
    const MonsterSource* src = _Source.get();
    if (stage > _Stage) {
        Show("STAGE " + std::to_string(stage) + (src ? " / " + src->SceneCount : ""));
    } else if (stage == _Stage && wave > _Wave && wave > 1) {
        // The first wave comes with the stage line.
        std::string of =
            src && !src->SceneSubSet.empty() ? " / " + std::to_string(src->SceneSubSet.size()) : "";
        Show("WAVE " + std::to_string(wave) + of);
    }
    _Stage = stage;
    _Wave = wave;

    cv::Text* t = _Text.get();
    if (!t || _Left <= 0) return;
    _Left -= cv::Time::deltaTime();
    t->color.a = std::clamp(_Left / kFade, 0.0f, 1.0f);
    if (_Left <= 0) t->SetEnabled(false);
}

}  // namespace game
