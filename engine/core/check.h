#pragma once
// Engine invariants: a broken one is a bug in the engine, never bad data. Dev builds (no
// NDEBUG) throw InvariantError, so a test or a debug run stops where the state went wrong;
// optimised builds log the first failure of each check as an error and carry on.
//
//   CV_ASSERT(dying_count_ > 0, "an object was freed twice");

#include <fmt/format.h>

#include <stdexcept>
#include <string_view>

namespace cv {

class InvariantError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

// Throws in dev builds; logs once per place in optimised ones.
void InvariantFailed(const char* expr, const char* file, int line, std::string_view what);

}  // namespace cv

#define CV_ASSERT(cond, ...)                                                                     \
    do {                                                                                         \
        if (!(cond)) ::cv::InvariantFailed(#cond, __FILE__, __LINE__, fmt::format(__VA_ARGS__)); \
    } while (0)
