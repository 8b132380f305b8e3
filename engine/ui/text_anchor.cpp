#include "engine/ui/text_anchor.h"

#include <array>

namespace cv {

namespace {
constexpr std::array<std::string_view, 9> kNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                    "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                    "LowerLeft",  "LowerCenter",  "LowerRight"};
}

std::string_view TextAnchorName(TextAnchor a) {
    return kNames[static_cast<size_t>(a)];
}

std::optional<TextAnchor> TextAnchorFromName(std::string_view n) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == n) return static_cast<TextAnchor>(i);
    return std::nullopt;
}

void FieldCodec<TextAnchor>::Read(const Json& j, TextAnchor& v, const LoadContext& c) {
    auto a = j.is_string() ? TextAnchorFromName(j.get<std::string>()) : std::nullopt;
    if (!a) c.Fail("an alignment such as \"UpperLeft\", \"MiddleCenter\" or \"LowerRight\"", j);
    v = *a;
}

}  // namespace cv
