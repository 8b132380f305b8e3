#pragma once
// The heads-up display of a level scene: radar, medical kit, settings, pause; the dead, failed
// and finish screens, continue and the scene changes.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/core/engine_types.h"

namespace game {

class UI_Canvas : public cv::Component {
    CV_COMPONENT(UI_Canvas)
  public:
    static inline cv::Ref<cv::Image> _UI_Ladar;                          // the radar image
    static inline std::vector<cv::Ref<cv::GameObject>> _StaticStartPos;  // = StartPos
    static inline std::vector<cv::Ref<cv::GameObject>> StartRect;        // start-point markers
    static inline cv::Ref<cv::GameObject> _FinishUI;                     // the child "UI_Finish"

    // Radar reach: monsters and points farther than this from the player get no mark.
    static constexpr float kRadarRange = 60;
    // Mixer volume of "GolbeVolume" while muted, dB.
    static constexpr float kMutedDb = -80;
    // Money added to the stage's start money by a continue.
    static constexpr int kContinueMoney = 1500;

    // --- scene data ---
    cv::Ref<cv::GameObject> _UI_Left;   // holds "UI_Health"; moved by the safe-screen offset
    cv::Ref<cv::GameObject> _UI_Right;  // holds "UI_Radar" and "UI_Auto_Sight"
    cv::Ref<cv::GameObject> _UI_Dead;
    cv::Ref<cv::GameObject> _UI_Failed;
    cv::Ref<cv::Slider> _TouchCamera;
    cv::Ref<cv::Slider> _GyroCamera;
    cv::Ref<cv::Toggle> _SafeScreen;
    cv::Ref<cv::Toggle> _VibrateMode;
    cv::Ref<cv::Button> _UI_MedicalButton;
    cv::Ref<cv::GameObject> _UI_Shock;
    std::vector<cv::Ref<cv::GameObject>> StartPos;
    std::vector<cv::Ref<cv::GameObject>> EndPos;
    cv::Ref<cv::GameObject> UI_L3Stars;  // the endless result line
    cv::Ref<cv::GameObject> UI_Mute;

    void Start() override;
    void Update() override;

    // Widget bindings.
    void UsedMedical();
    void GamePush();  // pause: time scale 1 - time scale
    void SetScreenSafe();
    void SetVibrate();
    void TouchCamera();
    void GyroCamera();
    void ReSet();
    void Mute();
    // Level end and scene changes.
    void Continue();  // replays the interrupted stage
    void Restart();
    void Nextscene();
    void Scene00();
    void KillAllMonsters();
    void Level3PAssed();  // the endless finish

    // Seconds of medical cooldown a use starts, and what is left of it.
    int medicalCooldown() const { return _SetMedicalTime; }
    float medicalTimeLeft() const { return _MedicalActTime; }

  private:
    // Start, in its order.
    void StartSound();
    void MakeMarkers();
    void LoadSettingsWidgets();
    void PlaceDisplayGroups();
    void ResetDeadScreen();
    void ResetMedicalKit();
    // Continue, in its order.
    void RestoreDefences();
    void RevivePlayer();
    void StepStageBack();
    void RestoreStock();
    void PlacePlayerAtStart();

    void DeathAndFailureChecks();
    void LeaveSightView();
    cv::Routine FlipBackToNormalView();
    // The radar image position plus the world offset from the player, x to x and z to y.
    cv::Vec3 OnRadar(cv::Vec3 world) const;
    void ShowMarkers(const std::vector<cv::Ref<cv::GameObject>>& markers,
                     const std::vector<cv::Ref<cv::GameObject>>& points);
    void PlaceLeftGroup(bool safe);
    void ShowMuteButton(bool sound, cv::Color muted);

    std::shared_ptr<cv::Material> _DeadM;            // "_DissolveFloat"
    std::shared_ptr<cv::Material> _MedicalMaterial;  // "_MedicalUseColor", "_MedicalTime"
    int _SetMedicalTime = 0;                         // cooldown seconds
    float _MedicalActTime = 0;                       // cooldown left
    std::vector<cv::Ref<cv::Image>> _MonsterPoint;   // [0] the radar, then the dots
    std::vector<cv::Ref<cv::GameObject>> EndRect;    // end-point markers
    std::shared_ptr<cv::AudioMixer> _GlobeAudio;     // "GolbeSound"
    bool _EndlessDone = false;  // the endless finish ran without a finish screen to show it
};

}  // namespace game
