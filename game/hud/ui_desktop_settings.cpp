/*
 * Ties the panel's widgets to the shared DesktopSettings object in both directions. A widget
 * binding hands its value to Change, which stores it and runs Apply to push volumes and the
 * frame-rate label into the scene. Show goes the other way, copying stored values into the widgets
 * without notifying them, so a refresh does not set off the bindings again.
 */
#include "game/hud/ui_desktop_settings.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/desktop_input.h"
#include "engine/platform/desktop_settings.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/render/show_fps.h"

namespace game {

using cv::DesktopSettings;
using cv::Setting;

namespace {

// Scales this close to 1 are "auto": the slider has no notch to stop on.
constexpr float kAutoBand = 0.04f;

// Stores first, because Apply reads the values back from DesktopSettings. Apply reaches only the
// mixer and the ShowFPS labels, so full screen, UI scale and the frame cap get nothing here beyond
// the Set call.
void Change(Setting s, float v) {
    DesktopSettings::Current().Set(s, v);
    UI_DesktopSettings::Apply();
}

}  // namespace

CV_REGISTER(UI_DesktopSettings, r) {
    r.Field("_Master", &UI_DesktopSettings::_Master);
    r.Field("_Music", &UI_DesktopSettings::_Music);
    r.Field("_Effects", &UI_DesktopSettings::_Effects);
    r.Field("_UiScale", &UI_DesktopSettings::_UiScale);
    r.Field("_UiScaleText", &UI_DesktopSettings::_UiScaleText);
    r.Field("_FullScreen", &UI_DesktopSettings::_FullScreen);
    r.Field("_ShowFps", &UI_DesktopSettings::_ShowFps);
    r.Field("_FrameCapText", &UI_DesktopSettings::_FrameCapText);
    r.Field("_Rows", &UI_DesktopSettings::_Rows);
    r.Field("_Keys", &UI_DesktopSettings::_Keys);
    r.Field("_KeyNames", &UI_DesktopSettings::_KeyNames);
    r.Field("_KeyPresses", &UI_DesktopSettings::_KeyPresses);
    r.Op("MasterVolume", &UI_DesktopSettings::MasterVolume);
    r.Op("MusicVolume", &UI_DesktopSettings::MusicVolume);
    r.Op("EffectsVolume", &UI_DesktopSettings::EffectsVolume);
    r.Op("UiScale", &UI_DesktopSettings::UiScale);
    r.Op("FullScreen", &UI_DesktopSettings::FullScreen);
    r.Op("ShowFps", &UI_DesktopSettings::ShowFps);
    r.Op("FrameCap", &UI_DesktopSettings::FrameCap);
    r.Op("KeyBindings", &UI_DesktopSettings::KeyBindings);
}

// A slider at 0.5 gives a gain of 0.25, about -12 dB; 1 gives 0 dB.
float UI_DesktopSettings::VolumeDb(float v) {
    return cv::AudioMixer::GainToDb(v * v);
}

void UI_DesktopSettings::Apply() {
    const DesktopSettings& s = DesktopSettings::Current();
    std::shared_ptr<cv::AudioMixer> mixer;
    // A failed load leaves the mixer null: the volumes are skipped, but the frame-rate labels
    // below still follow their setting.
    try {
        mixer = cv::AudioMixer::Load(kMixer);
    } catch (const cv::LoadError& e) {
        cv::Log::WarnOnce("UI_DesktopSettings:mixer", e.what());
    }
    if (mixer) {
        mixer->SetFloat("MasterVolume", VolumeDb(s.Get(Setting::Master)));
        mixer->SetFloat("MusicVolume", VolumeDb(s.Get(Setting::Music)));
        mixer->SetFloat("EffectsVolume", VolumeDb(s.Get(Setting::Effects)));
    }
    if (cv::World* w = cv::World::currentOrNull())
        for (ShowFPS* fps : w->FindObjectsOfType<ShowFPS>(true))
            fps->SetEnabled(s.On(Setting::ShowFps));
}

// Each opening starts on the options page, even if the panel was closed with the key list showing.
void UI_DesktopSettings::OnEnable() {
    if (_Rows) _Rows->SetActive(true);
    if (_Keys) _Keys->SetActive(false);
    Show();
}

void UI_DesktopSettings::Show() {
    const DesktopSettings& s = DesktopSettings::Current();
    if (_Master) _Master->SetValueWithoutNotify(s.Get(Setting::Master));
    if (_Music) _Music->SetValueWithoutNotify(s.Get(Setting::Music));
    if (_Effects) _Effects->SetValueWithoutNotify(s.Get(Setting::Effects));
    const float scale = s.Get(Setting::UiScale);
    // A stored scale of 0 or less means auto and has no place on the slider, so the knob rests at
    // 1.
    if (_UiScale) _UiScale->SetValueWithoutNotify(scale > 0 ? scale : 1);
    if (_UiScaleText)
        _UiScaleText->text =
            scale > 0 ? fmt::format("{}%", int(std::lround(scale * 100))) : std::string("AUTO");
    if (_FullScreen) _FullScreen->SetIsOnWithoutNotify(s.On(Setting::Fullscreen));
    if (_ShowFps) _ShowFps->SetIsOnWithoutNotify(s.On(Setting::ShowFps));
    const int cap = int(s.Get(Setting::MaxFps));
    if (_FrameCapText) _FrameCapText->text = cap > 0 ? fmt::format("{} FPS", cap) : "OFF";
}

void UI_DesktopSettings::MasterVolume(float v) {
    Change(Setting::Master, v);
}
void UI_DesktopSettings::MusicVolume(float v) {
    Change(Setting::Music, v);
}
void UI_DesktopSettings::EffectsVolume(float v) {
    Change(Setting::Effects, v);
}

void UI_DesktopSettings::UiScale(float v) {
    // Steps of 5 %, and the band around 1 snaps to "auto".
    const float stepped = std::round(v * 20) / 20;
    // Steps are 0.05 apart, so only 1 itself falls inside the band: 1.02 rounds to 1 and is stored
    // as auto, while 1.03 rounds to 1.05 and is kept.
    Change(Setting::UiScale,
           std::abs(stepped - 1) < kAutoBand ? DesktopSettings::kAutoScale : stepped);
    Show();
}

void UI_DesktopSettings::FullScreen(float on) {
    Change(Setting::Fullscreen, on);
}

void UI_DesktopSettings::ShowFps(float on) {
    Change(Setting::ShowFps, on);
}

void UI_DesktopSettings::FrameCap() {
    const int cap = int(DesktopSettings::Current().Get(Setting::MaxFps));
    // The search relies on kFrameCaps rising: 60 gives 120, a stored 90 also gives 120, and 144
    // finds nothing larger, so it wraps to the first entry.
    int next = kFrameCaps[0];
    for (int c : kFrameCaps)
        if (c > cap) {
            next = c;
            break;
        }
    Change(Setting::MaxFps, float(next));
    Show();
}

void UI_DesktopSettings::KeyBindings() {
    // The key list's own active flag records which page shows. Without a _Keys object this is
    // false and the options stay visible.
    const bool showKeys = _Keys && !_Keys->activeSelf();
    if (showKeys) {
        std::string names, presses;
        // Both columns get one line per action, which keeps each name level with its keys.
        for (const auto& [action, keys] :
             cv::DesktopBindings::Load(DesktopSettings::Current().file()).Describe()) {
            names += action + "\n";
            presses += keys + "\n";
        }
        if (_KeyNames) _KeyNames->text = names;
        if (_KeyPresses) _KeyPresses->text = presses;
    }
    if (_Keys) _Keys->SetActive(showKeys);
    if (_Rows) _Rows->SetActive(!showKeys);
}

}  // namespace game
