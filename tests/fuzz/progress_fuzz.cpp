// The progress snapshot text from arbitrary bytes. A text that parses, once applied to
// the store and written again, parses to the same values (the time within rounding).
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/prefs/prefs.h"
#include "game/core/game_progress.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cvfuzz::Init();
    const std::string text(cvfuzz::Bytes(data, size));
    game::GameProgress::Values v;
    try {
        v = game::GameProgress::Parse(text);
    } catch (const game::SnapshotError&) {
        return 0;
    }
    cv::Prefs::DeleteAll();
    game::GameProgress::Apply(v);
    game::GameProgress p;
    p.mPlayingTime = v.playingTime;
    const std::string written = p.ToString();
    game::GameProgress::Values back = game::GameProgress::Parse(written);
    if (back.values != v.values) std::abort();
    const double a = v.playingTime.count(), b = back.playingTime.count();
    if (!(std::fabs(a - b) <= 1000.0 + 1e-9 * std::fabs(a))) std::abort();
    return 0;
}
