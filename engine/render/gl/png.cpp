#include "engine/render/gl/png.h"

#include <cerrno>
#include <cstring>

#include <stb/stb_image_write.h>

namespace cv {

bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<uint8_t>& rgba, std::string* error) {
    size_t row = size_t(width) * 4;
    if (width <= 0 || height <= 0 || rgba.size() < row * size_t(height)) {
        if (error) *error = "no picture to write";
        return false;
    }
    std::vector<uint8_t> flipped(row * size_t(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[size_t(y) * row], &rgba[size_t(height - 1 - y) * row], row);
    errno = 0;
    if (!stbi_write_png(file.string().c_str(), width, height, 4, flipped.data(), int(row))) {
        if (error) *error = file.string() + ": " + (errno ? std::strerror(errno) : "cannot write");
        return false;
    }
    return true;
}

}  // namespace cv
