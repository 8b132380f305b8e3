/*
 * Converts text alignments to and from their names, and also accepts an index when reading JSON.
 * Both directions rely on one table whose positions match the enum's values.
 */
#include "engine/ui/text_anchor.h"

#include <array>

namespace cv {

namespace {
// Must keep the order of TextAnchor, as the position is the enum value: MiddleCenter is 4.
constexpr std::array<std::string_view, 9> kNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                    "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                    "LowerLeft",  "LowerCenter",  "LowerRight"};
}

std::string_view TextAnchorName(TextAnchor a) {
    // The index is unchecked, so `a` must be one of the nine enumerators.
    return kNames[static_cast<size_t>(a)];
}

std::optional<TextAnchor> TextAnchorFromName(std::string_view n) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == n) return static_cast<TextAnchor>(i);
    return std::nullopt;
}

void FieldCodec<TextAnchor>::Read(const Json& j, TextAnchor& v, const LoadContext& c) {
    std::optional<TextAnchor> a;
    if (j.is_string()) a = TextAnchorFromName(j.get<std::string>());
    if (j.is_number_integer() && j.get<int>() >= 0 && j.get<int>() < int(kNames.size()))
        a = static_cast<TextAnchor>(j.get<int>());
    if (!a)
        c.Fail("an alignment such as \"UpperLeft\", \"MiddleCenter\" or \"LowerRight\" (or 0..8)",
               j);
    v = *a;
}

}  // namespace cv
