/*
 * Declares the text alignments and their JSON codec, which writes names.
 */
#pragma once
// Where text sits in its rectangle. In data: "UpperLeft", "MiddleCenter", ...

#include <optional>
#include <string_view>

#include "engine/core/reflection.h"

namespace cv {

// Values run row by row from the top: value / 3 is the row and value % 3 the column, so
// MiddleRight, 5, is row 1, column 2.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

std::string_view TextAnchorName(TextAnchor a);
std::optional<TextAnchor> TextAnchorFromName(std::string_view n);

template <>
struct FieldCodec<TextAnchor> {
    static void Read(const Json& j, TextAnchor& v, const LoadContext& c);
    static Json Write(TextAnchor v) { return std::string(TextAnchorName(v)); }
};

}  // namespace cv
