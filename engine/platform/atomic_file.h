#pragma once
// Bounded whole-file reads. Writes to a path the user chose go through UserOutput
// (engine/core/output_file.h).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cv {

// Reads a whole regular file of at most `maxBytes`; nullopt with `error` set when it is
// missing, not a regular file, larger, or unreadable.
std::optional<std::string> ReadFileBounded(const std::filesystem::path& file, uintmax_t maxBytes,
                                           std::string* error = nullptr);

}  // namespace cv
