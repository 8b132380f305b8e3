#pragma once
// `--dump-state`: a JSON picture of the run at exit. Modules and the game add
// named sections; each is asked for its JSON when the dump is written.

#include <functional>
#include <string>

#include "engine/core/reflection.h"

namespace cv {

class StateDump {
  public:
    using Section = std::function<Json()>;
    // Replaces any section of the same name.
    static void Add(const std::string& name, Section s);
    static void Remove(const std::string& name);
    static Json Collect();
    // Collect() as the text written: indented JSON, bad UTF-8 as U+FFFD.
    static std::string Text();
    // Writes under UserOutput's rules; false with a log line naming the path
    // and the reason on failure.
    static bool WriteFile(const std::string& path);
};

}  // namespace cv
