#pragma once
// The debug log. Lines go to stderr (when enabled) and to any sinks added,
// such as the log file of the app or a test's capture.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace cv {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void Write(LogLevel level, std::string_view msg);
    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Warn(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Debug(fmt::format_string<A...> f, A&&... a) {
        if (min_level_ <= LogLevel::Debug)
            Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
    }
    // Logs a warning the first time `key` is seen (hazards reported per source).
    static void WarnOnce(const std::string& key, std::string_view msg);
    static void ErrorOnce(const std::string& key, std::string_view msg);
    // For a method whose behaviour is not built yet: one warning per run and per `what`
    // ("UI_Page2::Share"), so a player's log says why nothing happened without flooding.
    static void NotBuilt(std::string_view what);
    // Forgets which once-only lines were written (tests start each case afresh).
    static void ResetOnce();

    static int AddSink(Sink s);
    static void RemoveSink(int id);
    static void SetStderr(bool on);
    static void SetMinLevel(LogLevel l) { min_level_ = l; }

    static LogLevel MinLevel() { return min_level_; }

  private:
    static void WriteOnce(LogLevel level, const std::string& key, std::string_view msg);
    static inline LogLevel min_level_ = LogLevel::Info;
};

// The game's own debug log, as its developer component writes to it.
class Debug {
  public:
    static void Log(std::string_view msg) { cv::Log::Write(LogLevel::Info, msg); }
};

}  // namespace cv
