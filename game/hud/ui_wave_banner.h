#pragma once
// The banner across the play area that names each stage and wave as it begins
// ("STAGE 2 / 3", "WAVE 3 / 4") and each cleared stage, shown for a moment and faded out; the
// count of foes left in the wave, which is what the next wave waits for; the stage the start
// button begins; and the cues heard with them (stage, wave, clear, a life lost). It reads the level
// controller's counters and changes nothing, so a run plays the same with or without it.

#include <string>

#include "engine/assets/resources.h"
#include "engine/core/component.h"
#include "engine/ui/text.h"
#include "game/core/engine_types.h"

namespace game {

class MonsterSource;

class UI_WaveBanner : public cv::Component {
    CV_COMPONENT(UI_WaveBanner)
  public:
    float _ShowTime = 2.5f;         // seconds a line stays, the last half second fading
    cv::Ref<cv::Text> _FoesLeft;    // "12 FOES LEFT" while a stage runs
    cv::Ref<cv::Text> _StartLabel;  // the start button's: "START STAGE 2"
    // Cues, played on this object's audio source.
    cv::AssetRef<cv::AudioClip> _StageSound, _WaveSound, _ClearSound, _LifeLostSound;

    void Start() override;
    void Update() override;

  private:
    void Show(const std::string& line);
    void Cue(const cv::AssetRef<cv::AudioClip>& clip);
    void ShowFoesLeft();

    cv::Ref<cv::Text> _Text;
    cv::Ref<MonsterSource> _Source;
    cv::Ref<cv::AudioSource> _Audio;
    int _Stage = 0;
    int _Wave = 0;
    bool _Running = false;
    bool _Finished = false;
    int _Lives = 0;
    float _Left = 0;
};

}  // namespace game
