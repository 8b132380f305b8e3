#pragma once
// The "physics" section of settings.json:
//
//   "physics": {
//     "gravity": [0, -9.81, 0],         // m/s^2
//     "ignore": [[9, 10], [9, 11]]      // layer pairs (0..31) that never touch
//   }
//
// Both keys are optional; any other key is an error.

#include "engine/core/reflection.h"
#include "engine/physics/layers.h"

namespace cv {

struct PhysicsSettings {
    Vec3 gravity{0, -9.81f, 0};
    LayerMatrix layers;

    // Reads the section itself; throws LoadError naming the file and pointer.
    static PhysicsSettings FromJson(const Json& section, const LoadContext& ctx);
    // The "physics" section of the game's settings.json (defaults when absent).
    static PhysicsSettings FromSettings();
};

}  // namespace cv
