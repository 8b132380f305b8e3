#pragma once
// Reading a whole file someone else handed in (an imported snapshot), with a size bound so a
// wrong or huge file is refused instead of read into memory.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace cv {

// Reads a whole regular file of at most `maxBytes`; nullopt with `error` set ("PATH: reason")
// when it is missing, not a regular file, larger, or unreadable.
std::optional<std::string> ReadFileBounded(const std::filesystem::path& file, uintmax_t maxBytes,
                                           std::string* error = nullptr);

}  // namespace cv
