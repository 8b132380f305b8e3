#pragma once
// Whole-file writes that never leave a half-written file: the bytes go to a temporary file
// beside the target, are synced, then renamed over it. A reader sees the old file or the new
// one, also after a crash.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cv {

// Returns false and sets `error` (naming the file) when the write fails; the target is then
// untouched and no temporary file is left behind.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         std::string* error = nullptr);

// Reads a whole regular file of at most `maxBytes`; nullopt with `error` set when it is
// missing, not a regular file, larger, or unreadable.
std::optional<std::string> ReadFileBounded(const std::filesystem::path& file, uintmax_t maxBytes,
                                           std::string* error = nullptr);

}  // namespace cv
