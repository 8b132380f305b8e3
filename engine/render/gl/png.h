#pragma once
// PNG files from RGBA8 pixels.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace cv {

// `rgba` has rows from the bottom up (as OpenGL reads them); the PNG is top
// down. False, with the reason in `error`, when there is no picture.
bool EncodePng(int width, int height, const std::vector<uint8_t>& rgba, std::string& png,
               std::string* error = nullptr);

// EncodePng, then the file under UserOutput's rules (a path the user chose).
bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<uint8_t>& rgba, std::string* error = nullptr);
// The same picture as PNG bytes; empty when there is no picture.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace cv
