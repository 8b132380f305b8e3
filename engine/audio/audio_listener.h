#pragma once
// The ears of the scene: sounds from spatial sources are heard as from here,
// turned with this object. With several enabled, the one enabled last hears
// (a view switched on takes the ears, switched off gives them back); with none,
// spatial sources are heard as if at the ears.

#include <optional>

#include "engine/audio/spatial.h"
#include "engine/core/component.h"

namespace cv {

class AudioListener : public Component {
    CV_COMPONENT(AudioListener)
  public:
    ~AudioListener() override;

    // The ears of the listener that hears now; nothing when none is enabled.
    static std::optional<AudioEars> Current();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace cv
