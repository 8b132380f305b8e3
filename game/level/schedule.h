#pragma once
// Wave schedules as the scene data writes them: one string per stage, waves separated by "/",
// counts by ",". The count at position i is the number of monsters of kind i (the resource
// folder "Prefabs/Monster/" + i), 0 to kMaxScheduleCount; 0 spawns nothing. "40,10/30,10,2,8"
// is two waves.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflection.h"

namespace game {

// "a/b/c" -> {"a", "b", "c"}; empty parts are kept, as the schedule splits them.
std::vector<std::string> SplitSchedule(std::string_view s, char sep);

// The most monsters of one kind in one wave a schedule may ask for (docs/data-format.md).
inline constexpr int kMaxScheduleCount = 1000;

// One decimal count, optionally signed and padded with spaces; none when it is not one.
std::optional<int> ParseCount(std::string_view s);

// Why a stage string breaks the grammar ("wave 2, count 3: \"x\" is not a whole number"), or
// empty when it is good.
std::string StageError(std::string_view stage);

// A schedule field: a list of stage strings, checked at load so a bad count is a data error
// naming the file and the stage's JSON pointer instead of a surprise mid-level.
struct Schedule : std::vector<std::string> {
    using std::vector<std::string>::vector;
    Schedule(std::vector<std::string> v) : std::vector<std::string>(std::move(v)) {}
};

}  // namespace game

template <>
struct cv::FieldCodec<game::Schedule> {
    static void Read(const Json& j, game::Schedule& v, const LoadContext& c);
    static Json Write(const game::Schedule& v) {
        return WriteField(static_cast<const std::vector<std::string>&>(v));
    }
};
