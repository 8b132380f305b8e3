#pragma once
// The game's settings file, <root>/settings.json: an object of sections, one
// per module ("physics", "navigation", "ads", ...). Read once on first use;
// each module parses its own section.

#include <string_view>

#include "engine/core/reflection.h"

namespace cv {

class Settings {
  public:
    // The whole file; {} when there is none. A malformed file is a LoadError.
    // The reference stays valid until Reload().
    static const Json& All();
    // One section as raw JSON; {} when absent.
    static const Json& Section(std::string_view name);
    // Forgets what was read (the data root changed); the next call reads again.
    static void Reload();
};

}  // namespace cv
