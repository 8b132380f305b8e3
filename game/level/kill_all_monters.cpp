#include "game/level/kill_all_monters.h"

namespace game {

CV_REGISTER(KillAllMonters, r) {
    r.Op("KillAllMonsters", &KillAllMonters::KillAllMonsters);
}

void KillAllMonters::KillAllMonsters() {}  // every live monster's life to 0

}  // namespace game
