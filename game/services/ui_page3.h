#pragma once
// The menu's services page: sign-in button, totals of stars, money and kills, save status.

#include <string>

#include "engine/core/component.h"
#include "game/core/engine_types.h"

namespace game {

class UI_page3 : public cv::Component {
    CV_COMPONENT(UI_page3)
  public:
    static inline cv::Ref<cv::Text> _AllStars;
    static inline cv::Ref<cv::Text> _AllMoneys;
    static inline cv::Ref<cv::Text> _KillMonsters;
    static inline cv::Ref<cv::Text> _LoginButton;
    static inline cv::Ref<cv::GameObject> _LoginShow;  // shown while signed in
    static inline std::string _SaveGames = "Save";     // "Save", "Saving", "Success", "Failed"

    cv::Ref<cv::Text> SaveImage;  // shows _SaveGames

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void OnSignIn();
    void OnSaveProgress();
    void OnLoadProgress();
    void OnAchievements();
    void OnHighScores();
    void ClearPlayerPrefas();
    // The three totals from the store.
    static void RefPage();
};

}  // namespace game
