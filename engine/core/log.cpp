/*
 * Filters lines by level, prints them to stderr and passes them to the added sinks. One mutex
 * guards the sink list, the stderr switch and the once-only keys. Write copies the sinks under the
 * lock and calls them after releasing it, so a sink may itself log or add and remove sinks without
 * deadlock.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <vector>

namespace cv {

namespace {
struct LogState {
    std::mutex mu;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int next = 1;
    bool to_stderr = true;
    std::set<std::string> once;
};
LogState& state() {
    // Built on first use, so logging also works from another file's static initialiser.
    static LogState s;
    return s;
}
const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view msg) {
    if (level < min_level_) return;
    LogState& s = state();
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(s.mu);
        if (s.to_stderr)
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(msg.size()),
                         msg.data());
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    for (auto& sink : sinks) sink(level, msg);
}

void Log::WriteOnce(LogLevel level, const std::string& key, std::string_view msg) {
    {
        LogState& s = state();
        std::lock_guard lock(s.mu);
        // The key is spent even if Write then drops the line for its level. The lock's scope ends
        // before Write, which takes the same non-recursive mutex.
        if (!s.once.insert(key).second) return;
    }
    Write(level, msg);
}

void Log::WarnOnce(const std::string& key, std::string_view msg) {
    WriteOnce(LogLevel::Warning, key, msg);
}

void Log::ErrorOnce(const std::string& key, std::string_view msg) {
    WriteOnce(LogLevel::Error, key, msg);
}

void Log::NotBuilt(std::string_view what) {
    WriteOnce(LogLevel::Warning, fmt::format("not built: {}", what),
              fmt::format("{} is not built yet: it does nothing", what));
}

void Log::ResetOnce() {
    LogState& s = state();
    std::lock_guard lock(s.mu);
    s.once.clear();
}

int Log::AddSink(Sink sink) {
    LogState& s = state();
    std::lock_guard lock(s.mu);
    int id = s.next++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

// A Write on another thread that has already copied the list can still call this sink after the
// removal.
void Log::RemoveSink(int id) {
    LogState& s = state();
    std::lock_guard lock(s.mu);
    std::erase_if(s.sinks, [id](auto& p) { return p.first == id; });
}

void Log::SetStderr(bool on) {
    LogState& s = state();
    std::lock_guard lock(s.mu);
    s.to_stderr = on;
}

}  // namespace cv
