/*
 * Turns a difficulty number into a full set of rules: For starts from the member defaults and
 * overrides what differs. Current reads the store at each call, so a changed setting shows in the
 * next result.
 */
#include "game/core/difficulty.h"

#include <algorithm>

#include "engine/prefs/prefs.h"
#include "game/core/saved_keys.h"

namespace game {

Difficulty Difficulty::For(int level) {
    Difficulty d;
    d.level = level;
    d.playerLife = level == 0 ? 20 : 10;
    d.playerDamageScale = std::clamp(level, 1, 2);
    d.playerRegenerates = level != 2;
    d.medicalAndShock = level != 2;
    switch (level) {
        case 0:
            d.livesFactor = 2;
            d.starBase = 1;
            d.starsLostOnAnyLife = true;
            d.monsterLifeScale = 0.2f;
            d.armourResetAtBreak = true;
            break;
        case 1:
            d.starBase = 3;
            d.monsterLifeScale = 0.5f;
            break;
        case 2:
            // Takes precedence over livesFactor in SceneLives: a scene with 12 lives gives 5 here,
            // but 24 at level 0.
            d.fixedLives = 5;
            d.starBase = 5;
            d.monsterRewardScale = 2;
            break;
        case 3:
            // A set 0, unlike an empty starBase.
            d.starBase = 0;
            d.monsterRewardScale = 2;
            d.endless = true;
            break;
        default:
            break;
    }
    return d;
}

Difficulty Difficulty::Current() {
    return For(cv::Prefs::GetInt(keys::Level));
}

}  // namespace game
