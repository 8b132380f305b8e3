/*
 * Flips a bottom-up picture, encodes it as PNG in memory through stb, and returns the bytes or
 * passes them on to be written to a file. The other two functions go through the first EncodePng,
 * which makes the checks.
 */
#include "engine/render/gl/png.h"

#include <cstring>

#include <stb/stb_image_write.h>

#include "engine/core/output_file.h"

namespace cv {

bool EncodePng(int width, int height, const std::vector<uint8_t>& rgba, std::string& png,
               std::string* error) {
    size_t row = size_t(width) * 4;
    // A buffer that is too short is refused because the row copies below would read past its end;
    // surplus bytes are ignored.
    if (width <= 0 || height <= 0 || rgba.size() < row * size_t(height)) {
        if (error) *error = "no picture to write";
        return false;
    }
    std::vector<uint8_t> flipped(row * size_t(height));
    // With 3 rows, output row 0 takes input row 2, row 1 stays in place and row 2 takes row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[size_t(y) * row], &rgba[size_t(height - 1 - y) * row], row);
    png.clear();
    // The callback only appends, which is why `png` is cleared first.
    auto append = [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), size_t(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, flipped.data(), int(row))) {
        if (error) *error = "cannot encode the picture";
        return false;
    }
    return true;
}

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
    std::string png;
    if (!EncodePng(width, height, rgba, png)) return {};
    return std::vector<uint8_t>(png.begin(), png.end());
}

bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<uint8_t>& rgba, std::string* error) {
    std::string png;
    if (!EncodePng(width, height, rgba, png, error)) return false;
    return WriteUserOutput(file, png, error);
}

}  // namespace cv
