#pragma once
// JSON text as the game reads it (data files, input scripts, the player's
// settings): strict about what hand-written data gets wrong, and bounded so a
// hostile file cannot exhaust the stack of anything that walks the value.

#include <string>
#include <string_view>

#include "engine/core/reflection.h"

namespace cv {

// Arrays and objects nested deeper than this are refused. Real data nests
// fewer than 20 levels.
inline constexpr int kMaxJsonDepth = 128;

// Parses `text`, named `file` in errors. Throws LoadError for malformed JSON
// (with the line and column), a key given twice in one object (with its
// pointer) and nesting deeper than kMaxJsonDepth (line, column and pointer).
Json ParseJsonText(std::string_view text, const std::string& file);

}  // namespace cv
