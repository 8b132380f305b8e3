/*
 * Moves the progress snapshot between a text file and the open preference store, prints the
 * outcome and returns 0 or 1 as the exit code. Export hands the snapshot text to the output
 * writer. Import reads a bounded amount, strips trailing line breaks, parses the whole text and
 * only then applies the values.
 */
#include "apps/cindervault/progress_file.h"

#include <cstdio>
#include <string>

#include "engine/core/output_file.h"
#include "engine/platform/read_file.h"
#include "engine/prefs/prefs.h"
#include "game/core/game_progress.h"

namespace {
// A snapshot is about 600 bytes; anything far larger is not one.
constexpr uintmax_t kMaxSnapshotBytes = 64 * 1024;
}  // namespace

int ExportProgress(const std::filesystem::path& file) {
    const std::string text = game::GameProgress().ToString();
    std::string err;
    if (!cv::WriteUserOutput(file, text, &err)) {
        std::fprintf(stderr, "cindervault: %s\n", err.c_str());
        return 1;
    }
    std::printf("cindervault: progress written to %s\n", file.c_str());
    return 0;
}

int ImportProgress(const std::filesystem::path& file) {
    std::string err;
    std::optional<std::string> text = cv::ReadFileBounded(file, kMaxSnapshotBytes, &err);
    if (!text) {
        std::fprintf(stderr, "cindervault: %s\n", err.c_str());
        return 1;
    }
    // A file saved by an editor may end with a line break; the snapshot itself holds none.
    while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
    try {
        // Parse finishes before Apply starts, so a SnapshotError thrown by it leaves the store as
        // it was. A PrefsError is reported without that promise.
        const game::GameProgress::Values v = game::GameProgress::Parse(*text);
        const int n = game::GameProgress::Apply(v);
        std::printf("cindervault: progress read from %s (%d values)\n", file.c_str(), n);
        return 0;
    } catch (const game::SnapshotError& e) {
        std::fprintf(stderr, "cindervault: %s: %s; nothing changed\n", file.c_str(), e.what());
    } catch (const cv::PrefsError& e) {
        std::fprintf(stderr, "cindervault: %s\n", e.what());
    }
    return 1;
}
