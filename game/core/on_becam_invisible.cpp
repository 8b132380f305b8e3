/*
 * Registers the marker class with no fields or operations.
 */
#include "game/core/on_becam_invisible.h"

namespace game {

CV_REGISTER(OnBecamInvisible, r) {}

}  // namespace game
