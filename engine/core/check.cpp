/*
 * Formats a failed check with its place, then throws it, or under NDEBUG logs it once per file and
 * line.
 */
#include "engine/core/check.h"

#include "engine/core/log.h"

namespace cv {

void InvariantFailed(const char* expr, const char* file, int line, std::string_view what) {
    std::string msg =
        fmt::format("engine invariant broken at {}:{}: {} ({})", file, line, what, expr);
#ifdef NDEBUG
    Log::ErrorOnce(fmt::format("{}:{}", file, line), msg);
#else
    throw InvariantError(msg);
#endif
}

}  // namespace cv
