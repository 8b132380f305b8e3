#pragma once
// Hooks the preference store into the frame loop: one flush at the end of each
// frame (one transaction, only when something was written), one before a scene
// unloads, and one when the world goes away.

#include "engine/core/world.h"

namespace cv {

class PrefsSystem : public WorldSystem {
  public:
    ~PrefsSystem() override;
    void OnEndFrame() override;
    void OnSceneUnload() override;
};

}  // namespace cv
