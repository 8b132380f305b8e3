#pragma once
// The menu's level select page: difficulty and scene buttons with locks and stars; opens,
// continues and unlocks scenes through the loading scene.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/core/engine_types.h"

namespace game {

class UI_Scene00 : public cv::Component {
    CV_COMPONENT(UI_Scene00)
  public:
    static inline int _ADSSceneNum = 0;           // the scene button waiting for an ad unlock
    static inline bool sAutoAuthenticate = true;  // sign in at the first menu start only

    // Pictures of a scene button: locked (a padlock), and open or passed (the play badge).
    static constexpr const char* kLockedSprite = "Sprites/UI/UI_SceneLocked";
    static constexpr const char* kOpenSprite = "Sprites/UI/UI_Scene";
    // Tints of a card, chosen to read on the dark card: the picture per state, the star slots
    // unearned and earned, the number at the story difficulties and in endless mode.
    static constexpr cv::Color kLockedTint{0.80f, 0.82f, 0.88f, 1};
    static constexpr cv::Color kOpenTint{0.35f, 0.75f, 1.0f, 1};
    static constexpr cv::Color kPassedTint{0.40f, 0.88f, 0.45f, 1};
    static constexpr cv::Color kStarUnearned{0.40f, 0.43f, 0.50f, 1};
    static constexpr cv::Color kStarEarned{1.0f, 0.80f, 0.20f, 1};
    static constexpr cv::Color kNameColor{1, 1, 1, 1};
    static constexpr cv::Color kEndlessNameColor{0.50f, 0.75f, 1.0f, 1};
    static constexpr cv::Color kLevelButtonColor{0.192f, 0.216f, 0.275f, 1};
    static constexpr cv::Color kChosenLevelButtonColor{0.498f, 0.533f, 0.616f, 1};

    // Scene data. Scene button n stands for build index n + 2; images and texts are read in
    // hierarchy order below each button.
    std::vector<cv::Ref<cv::Button>> _SceneButtons;
    std::vector<cv::Ref<cv::Button>> _LevelButtons;  // index = difficulty
    cv::Ref<cv::GameObject> _ADSSceneUnLock;         // offers an ad to unlock a locked scene

    void Start() override;
    void OnEnable() override;

    void SetLevel(int L);
    void RefPage();
    void Loadscene(int n);
    void LoadScene00(int n);
    void ContinueScene();
    void UnLockScene();
    void QuitGame();
};

}  // namespace game
