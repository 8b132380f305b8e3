#pragma once
// The desktop options panel of the menu and the in-level settings: master,
// music and effects volume, full screen, UI scale, frame cap, the frame-rate
// label and a view of the key bindings. Each change takes effect at once and
// is kept in the player's settings file (cv::DesktopSettings).

#include <memory>

#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"
#include "game/core/engine_types.h"

namespace game {

class UI_DesktopSettings : public cv::Component {
    CV_COMPONENT(UI_DesktopSettings)
  public:
    // The mixer whose exposed volumes the sliders drive.
    static constexpr const char* kMixer = "Mixers/GolbeSound";
    // The frame caps the cap button steps through (0: none).
    static constexpr int kFrameCaps[] = {0, 30, 60, 120, 144};

    // --- scene data ---
    cv::Ref<cv::Slider> _Master;
    cv::Ref<cv::Slider> _Music;
    cv::Ref<cv::Slider> _Effects;
    cv::Ref<cv::Slider> _UiScale;  // 0.5..2; 1 is "auto"
    cv::Ref<cv::Text> _UiScaleText;
    cv::Ref<cv::Toggle> _FullScreen;
    cv::Ref<cv::Toggle> _ShowFps;
    cv::Ref<cv::Text> _FrameCapText;
    cv::Ref<cv::GameObject> _Rows;  // the options, hidden while the key list shows
    cv::Ref<cv::GameObject> _Keys;  // the key list
    cv::Ref<cv::Text> _KeyNames;
    cv::Ref<cv::Text> _KeyPresses;

    void OnEnable() override;

    // Widget bindings (sliders and toggles pass their value).
    void MasterVolume(float v);
    void MusicVolume(float v);
    void EffectsVolume(float v);
    void UiScale(float v);
    void FullScreen(float on);
    void ShowFps(float on);
    void FrameCap();     // the next cap of kFrameCaps
    void KeyBindings();  // switches between the options and the key list

    // Puts the settings into the scene: mixer volumes and the frame-rate label.
    // Run by each scene's display at start and after every change here.
    static void Apply();
    // The mixer level of a volume setting 0..1 (a square law, as ears hear it), dB.
    static float VolumeDb(float v);

  private:
    void Show();
};

}  // namespace game
