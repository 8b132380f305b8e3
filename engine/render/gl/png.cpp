#include "engine/render/gl/png.h"

#include <cerrno>
#include <cstring>

#include <stb/stb_image_write.h>

namespace cv {

namespace {
// Rows top down, as PNG wants them.
std::vector<uint8_t> TopDown(int width, int height, const std::vector<uint8_t>& rgba) {
    size_t row = size_t(width) * 4;
    std::vector<uint8_t> flipped(row * size_t(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[size_t(y) * row], &rgba[size_t(height - 1 - y) * row], row);
    return flipped;
}
}  // namespace

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> out;
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * 4 * size_t(height)) return out;
    std::vector<uint8_t> flipped = TopDown(width, height, rgba);
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* o = static_cast<std::vector<uint8_t>*>(ctx);
            o->insert(o->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, width, height, 4, flipped.data(), width * 4);
    return out;
}

bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<uint8_t>& rgba, std::string* error) {
    size_t row = size_t(width) * 4;
    if (width <= 0 || height <= 0 || rgba.size() < row * size_t(height)) {
        if (error) *error = "no picture to write";
        return false;
    }
    std::vector<uint8_t> flipped = TopDown(width, height, rgba);
    errno = 0;
    if (!stbi_write_png(file.string().c_str(), width, height, 4, flipped.data(), int(row))) {
        if (error) *error = file.string() + ": " + (errno ? std::strerror(errno) : "cannot write");
        return false;
    }
    return true;
}

}  // namespace cv
