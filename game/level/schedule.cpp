/*
 * Checks the wave text of each stage when scene data is loaded. The codec reads the strings, then
 * hands each to StageError, which splits it into waves and counts and stops at the first count
 * that ParseCount rejects or the range excludes. The strings themselves are kept as written.
 */
#include "game/level/schedule.h"

#include <charconv>

namespace game {

// Returns at least one part: "" gives one empty string, and "40,10/" split at "/" gives "40,10"
// and "". StageError reports such an empty part as a bad count.
std::vector<std::string> SplitSchedule(std::string_view s, char sep) {
    std::vector<std::string> out;
    size_t from = 0;
    for (;;) {
        size_t at = s.find(sep, from);
        out.emplace_back(s.substr(from, at == std::string_view::npos ? s.npos : at - from));
        if (at == std::string_view::npos) return out;
        from = at + 1;
    }
}

std::optional<int> ParseCount(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    // from_chars takes a minus sign but no plus, so a plus is dropped first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Both tests are needed: "12x" parses as 12 but stops before the end, and a number too large
    // for int sets ec.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::string StageError(std::string_view stage) {
    std::vector<std::string> waves = SplitSchedule(stage, '/');
    for (size_t w = 0; w < waves.size(); ++w) {
        std::vector<std::string> counts = SplitSchedule(waves[w], ',');
        for (size_t i = 0; i < counts.size(); ++i) {
            std::string at = "wave " + std::to_string(w + 1) + ", count " + std::to_string(i + 1);
            std::optional<int> n = ParseCount(counts[i]);
            if (!n) return at + ": \"" + counts[i] + "\" is not a whole number";
            // A negative count once cleared a level with no kills.
            if (*n < 0 || *n > kMaxScheduleCount)
                return at + ": " + std::to_string(*n) + " is not from 0 to " +
                       std::to_string(kMaxScheduleCount);
        }
    }
    return {};
}

}  // namespace game

void cv::FieldCodec<game::Schedule>::Read(const Json& j, game::Schedule& v, const LoadContext& c) {
    ReadField(j, static_cast<std::vector<std::string>&>(v), c);
    if (v.empty()) c.Fail("at least one stage", j);
    for (size_t i = 0; i < v.size(); ++i) {
        std::string why = game::StageError(v[i]);
        if (!why.empty())
            c.Child(i).Fail("a stage of waves \"/\" and counts \",\" such as \"40,10/30,10,2\" (" +
                            why + ")");
    }
}
