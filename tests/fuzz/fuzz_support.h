#pragma once
// Shared by the fuzz targets: quiet logs, a scratch folder per process, and JSON
// read the way the game reads its files (through a file, so the size and depth
// limits on the real path are the ones exercised).

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "game/register_game_types.h"

namespace cvfuzz {

inline std::string_view Bytes(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Once per process: the classes known by name, as in the game, and no log on stderr
// (a fuzzer runs millions of inputs).
inline void Init() {
    static const bool once = [] {
        game::RegisterGameTypes();
        cv::Log::SetStderr(false);
        return true;
    }();
    (void)once;
}

// A folder of this process's own, emptied on first use.
inline const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        std::filesystem::path d =
            std::filesystem::temp_directory_path() / ("cv-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The bytes as a JSON file read by the game's reader; nullopt when it refuses them.
inline std::optional<cv::Json> ReadJson(std::string_view bytes) {
    const std::filesystem::path file = ScratchDir() / "input.json";
    WriteFile(file, bytes);
    try {
        return cv::Resources::ReadJsonFile(file);
    } catch (const cv::LoadError&) {
        return std::nullopt;
    }
}

}  // namespace cvfuzz
