#pragma once
// What the difficulty ("Level" in the store) changes. Values outside 0..3 are not offered by
// the menu; each rule then behaves as its reader does for an unmatched value (no scaling,
// player life 10, hits scaled by the value clamped to 1..2).

#include <optional>

namespace game {

struct Difficulty {
    int level = 1;
    int livesFactor = 1;              // scene lives multiplied at level start
    std::optional<int> fixedLives;    // scene lives replaced at level start
    std::optional<int> starBase;      // PassStarts at level start; none keeps the old value
    bool starsLostOnAnyLife = false;  // the single star goes when any life is lost
    float monsterLifeScale = 1.0f;
    int monsterRewardScale = 1;
    int playerLife = 10;
    bool playerRegenerates = true;
    int playerDamageScale = 1;
    bool medicalAndShock = true;      // the medical kit and shock buttons are offered
    bool armourResetAtBreak = false;  // RestArmor runs at each stage break
    bool endless = false;             // built-in endless schedule, stage count "∞"

    int SceneLives(int sceneLife) const {
        return fixedLives ? *fixedLives : sceneLife * livesFactor;
    }

    static Difficulty For(int level);
    // The stored difficulty.
    static Difficulty Current();
};

}  // namespace game
