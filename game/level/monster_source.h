#pragma once
// The level controller, one per level scene: lives, level money and the stage and wave
// schedule; the shared fields below are the running level's state, read and changed by most
// subsystems. They outlive the scene and are set again at the start of each level scene.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/core/engine_types.h"
#include "game/core/re_put_objects.h"
#include "game/level/schedule.h"

namespace game {

class MonsterSource : public cv::Component {
    CV_COMPONENT(MonsterSource)
  public:
    // --- shared level state ---
    static inline int _Money = 0;                                  // level money
    static inline int _GlobalMoney = 0;                            // rewards of this level's kills
    static inline int _ADSMoney = 0;                               // _Money when the stage started
    static inline bool _GameStart = false;                         // a stage is running
    static inline std::vector<cv::Ref<cv::GameObject>> _Monsters;  // live monsters
    static inline std::vector<cv::Ref<cv::GameObject>> _HidMonsters;  // held back, inactive
    static inline std::vector<cv::Ref<cv::GameObject>> _Bloods;       // fading decals
    static inline std::vector<cv::Ref<cv::GameObject>> _SceneArrows;  // path guides
    static inline int PassStarts = 0;  // star base, then the stars of this play
    static inline int _KillMonsters = 0;
    static inline int _SceneStaticLife = 0;   // lives left
    static inline int _RestarStaticLife = 0;  // the scene's lives, for continue
    static inline cv::Ref<cv::Text> _UI_PassedMonster;
    static inline cv::Ref<cv::Text> _UI_Moneys;
    static inline int MonsterNum = 0;  // stages started
    static inline int _SubsetNum = 0;  // waves of the stage spawned
    static inline cv::Vec3 _EndPos;
    static inline int _PlayerHurted = 0;           // 1 once the player's life (not armour) was hit
    static inline cv::Vec4 _ReliveGunNum;          // stage start: turrets, fire units, nets, money
    static inline std::vector<RePutObjects> _RPO;  // palisades at the stage start
    // Above this many live monsters a wave's next ones wait inactive (a 51st still goes
    // live). Not scene data: benchmarks lift it to measure monsters at scale.
    static inline size_t liveCap = 50;

    // --- scene data ---
    int _SceneLife = 0;  // before the difficulty adjustment
    int _StartMoney = 0;
    Schedule SceneSet;  // one string per stage: waves "/", counts ","; checked at load
    std::vector<cv::Ref<cv::Transform>> _MonsterPos;  // spawn groups, in order
    cv::Vec3 EndPos;                                  // first target of the path guides

    // --- working state ---
    std::vector<std::string> SceneSet_L3 = EndlessSchedule();
    std::vector<std::string> _ActSceneSet;
    std::string SceneCount;                              // stages as text, "∞" in endless mode
    std::vector<std::string> SceneSubSet;                // waves of the current stage
    std::vector<std::string> SceneSubSubSet;             // counts of the wave being spawned
    std::vector<cv::Ref<cv::Transform>> _SubMonsterPos;  // spawn points of the open groups
    float _StartPosDistance = 0;
    float _InsTime = 0;         // seconds since the last path guides
    cv::Ref<cv::GameObject> G;  // the path guide spawned last
    cv::Ref<cv::GameObject> _StartButton;
    cv::Ref<cv::Text> _UI_MonserStage;

    void Start() override;
    void Update() override;

    // Button "UI_Start": begins the next stage.
    void StartGame();
    // Sets the life of every live monster to 0; held-back ones are left alone.
    void KillAllMonsters();
    // Spawns m monsters of kind i ("Prefabs/Monster/" + i).
    void InstanceMonster(int i, int m);
    // One path guide per start point whose spawn group is active.
    void InstanceSceneArrow();
    // A monster reached the end point: num lives are lost (1, or 5 above 200 life).
    static void MonsterPassed(int num);
    // Enables the animation of G after t seconds of game time (the finish screen's stars).
    cv::Routine SetStars(cv::Ref<cv::GameObject> G, float t);

    // The built-in schedule of endless mode: 39 stages over monster kinds 0..10.
    static std::vector<std::string> EndlessSchedule();

  private:
    void StageBreak();
    void LevelEnd();
    void FadeBloods(float dt);
    // The point the path guides head for before their first way point.
    cv::Vec3 GuideTarget() const;
    bool _LevelEnded = false;  // the end ran without a finish screen to show it
};

}  // namespace game
