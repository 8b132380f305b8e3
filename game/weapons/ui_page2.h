#pragma once
// The menu's upgrade page: stars unlock items, money buys the next level of each upgrade
// kind; prices and levels are the names and texts of the page's buttons.

#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "game/core/engine_types.h"

namespace game {

class UI_Parmater;

class UI_Page2 : public cv::Component {
    CV_COMPONENT(UI_Page2)
  public:
    std::vector<cv::Ref<cv::Button>> _AllButtons;  // scene data: the item buttons, page order

    cv::Ref<cv::VideoPlayer> videoPlayer;
    cv::Ref<cv::RawImage> rawImage;
    cv::Ref<cv::GameObject> UI_ParameterPage;
    cv::Ref<cv::GameObject> ActiveWeaponParam;  // the open parameter panel
    cv::Ref<cv::Button> _SelectButton;          // the item selected last
    std::vector<cv::Ref<UI_Parmater>> ParamWeapons;
    cv::Ref<cv::Animator> UI_ParameterPageAni;  // bool "Scale": the page is open
    cv::Ref<cv::Text> _GlobeMoney;
    cv::Ref<cv::Text> _GlobeStars;
    std::array<std::string, 4> _WeaponPrefsSetname = {"HitPower", "Clips", "Ammo", "Times"};
    cv::Ref<cv::AudioSource> _Buttonsound;
    cv::Ref<cv::AudioSource> _SetParameter;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void RefrancePage();
    void SelectObject(const std::string& S);
    void SetProgram();
    void SetWeaponHitPower(int h);
    void SetWeaponCLipss(int c);
    void SetWeaponAmmo(int a);
    void SetWeaponTimes(int t);

    // "Scale": the parameter page is open.
    bool PageOpen() const;
    // The sound of the last purchase ("Sound/UPSucc" or "Sound/UPFailed"), for the state dump.
    std::string lastSound;
    // The selected item, whether the parameter page is open, the item's stored levels by kind.
    cv::Json StateJson() const;

  private:
    void SetScale(bool open);
    // Colours and enables the level buttons of one kind group of a panel.
    void LayOut(cv::GameObject* panel, cv::Transform* kind);
    void setWeaponprefs(const std::string& key, int t);
    cv::Routine SetMoney();
};

}  // namespace game
