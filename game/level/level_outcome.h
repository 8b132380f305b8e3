#pragma once
// The level end: rating a passed level in stars, unlocking scenes, recording the best result
// and paying the money, then the finish screen. The level controller runs it once, when the
// whole schedule is spawned and cleared with the player alive and a life left.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace game {

class MonsterSource;

// Slow motion after a level end; the next scene sets it back to 1.
inline constexpr float kLevelEndTimeScale = 0.2f;
// Game seconds between two stars lighting up on the finish screen.
inline constexpr float kStarDelay = 0.1f;
// Money per build index that each star multiplies.
inline constexpr int kSceneMoneyPerStar = 2000;

// Stars of a pass: the star base (PassStarts at level start) less what the play lost.
// sceneLife is the scene's lives after the difficulty adjustment, livesLeft what is left of
// them, playerHurted 1 once the player's life (not armour) was hit. Difficulty 3 keeps the
// base (0 there); values outside 0..3 keep it too.
int PassStars(int difficulty, int starBase, int sceneLife, int livesLeft, int playerHurted);

// Scene state keys a pass of build index d opens at its difficulty with `stars` earned, in
// the order they are written. Difficulty 3 opens nothing.
std::vector<std::string> UnlockedSceneKeys(int difficulty, int d, int stars);

// Writes -1 under a scene state key when it is missing; an existing value stays.
void UnlockScene(const std::string& key);

// Keeps `result` under the scene state key when it is at least the stored value (0 when
// missing) and raises "GlobleStars" by the improvement only. Returns whether it was kept.
// The endless finish records its stages completed the same way.
bool RecordBestResult(const std::string& key, int result);

// Money carried into "GlobleMoney": the scene's start money plus, per star, this level's kill
// rewards and 2000 per build index.
int PassMoney(int startMoney, int globalMoney, int d, int stars);

// The whole level end for the scene of build index d, in this order: time scale 0.2,
// "KillMonsters", stars and unlocks, the record, "GlobleMoney", the finish screen
// (UI_Canvas::_FinishUI) and "ContinueScene" d + 1, "$: " and the money on its first text, and
// one star routine per star, owned by `src`. Reads and sets MonsterSource::PassStarts.
// Returns the money paid.
int RunLevelEnd(MonsterSource& src, int d);
// The same for the active scene.
int RunLevelEnd(MonsterSource& src);

// Enables the animation of G after t game seconds (a star of the finish screen). G may be gone
// by then (a scene change); nothing happens.
cv::Routine LightStar(cv::Ref<cv::GameObject> G, float t);

}  // namespace game
