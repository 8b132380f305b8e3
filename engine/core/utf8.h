#pragma once
// UTF-8 checks for text that crosses into files and JSON (which must hold
// valid text).

#include <string>
#include <string_view>

namespace cv {

// Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates
// or code points past U+10FFFF.
bool IsValidUtf8(std::string_view s);
// `s` with each ill-formed sequence replaced by U+FFFD.
std::string ToValidUtf8(std::string_view s);

}  // namespace cv
