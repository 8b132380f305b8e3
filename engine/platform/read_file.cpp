/*
 * Loads a file whole in two stages: its kind and size are checked by path, then the bytes read are
 * checked against that size. The second check is needed because the file may change in between.
 */
#include "engine/platform/read_file.h"

#include <fstream>

namespace cv {

namespace {

bool Fail(std::string* error, const std::filesystem::path& file, const std::string& what) {
    if (error) *error = file.string() + ": " + what;
    return false;
}

}  // namespace

std::optional<std::string> ReadFileBounded(const std::filesystem::path& file, uintmax_t maxBytes,
                                           std::string* error) {
    std::error_code ec;
    auto st = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(st)) {
        Fail(error, file, "no such file");
        return std::nullopt;
    }
    // Refused before opening, since opening a pipe could block and a device has no meaningful
    // size.
    if (!std::filesystem::is_regular_file(st)) {
        Fail(error, file, "not a regular file");
        return std::nullopt;
    }
    uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > maxBytes) {
        Fail(error, file, "larger than " + std::to_string(maxBytes) + " bytes");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string s(static_cast<size_t>(size), '\0');
    // A file that shrank since the size was taken gives a short read and fails here. An empty file
    // passes and yields an empty string.
    if (!in || !in.read(s.data(), static_cast<std::streamsize>(s.size()))) {
        Fail(error, file, "cannot read");
        return std::nullopt;
    }
    // Grew while being read: refuse rather than trust half of it.
    if (in.peek() != std::char_traits<char>::eof()) {
        Fail(error, file, "larger than " + std::to_string(maxBytes) + " bytes");
        return std::nullopt;
    }
    return s;
}

}  // namespace cv
