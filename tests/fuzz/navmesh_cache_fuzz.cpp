// The navmesh bake cache from arbitrary bytes: a damaged or foreign file under the right
// name must cost only the cache (the mesh is built again), never the game.
// Each input is tried twice: as the whole file, and as the part after the header
// sealed with this build's header and checksum, so the fuzzer reaches the layers
// without having to forge a checksum (and old inputs keep working when the format's
// version moves on).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/navigation/nav_build_input.h"
#include "engine/navigation/nav_mesh_core.h"
#include "engine/navigation/nav_settings.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr size_t kHeader = 24;  // magic, version, key, checksum

const cv::NavMeshBuildInput& Level() {
    static const cv::NavMeshBuildInput level = [] {
        cv::NavMeshBuildInput in;
        in.AddQuad(-10, -10, 10, 10);
        in.AddBox(cv::Vec3{0, 1, 0}, cv::Vec3{2, 2, 2});
        return in;
    }();
    return level;
}

std::filesystem::path CacheFile(const std::filesystem::path& dir) {
    char name[64];
    std::snprintf(name, sizeof name, "navmesh-%016llx.bin",
                  (unsigned long long)cv::NavMeshCore::CacheKey(Level(), cv::NavMeshSettings{}));
    return dir / name;
}

void MustBuild(const std::filesystem::path& dir) {
    cv::NavMeshCore core;
    std::string error;
    if (!core.BuildCached(Level(), cv::NavMeshSettings{}, dir, nullptr, &error)) {
        std::fprintf(stderr, "a bad cache file failed the build: %s\n", error.c_str());
        std::abort();
    }
    if (!core.ready() || core.polyCount() == 0) std::abort();
}

// Magic, version and key as this build writes them, taken from a file it wrote.
const std::string& OwnHeader() {
    static const std::string head = [] {
        const std::filesystem::path dir = cvfuzz::ScratchDir() / "navmesh-own";
        MustBuild(dir);
        std::ifstream in(CacheFile(dir), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        if (bytes.size() < kHeader) std::abort();
        return bytes.substr(0, 16);
    }();
    return head;
}

std::string Sealed(std::string_view body) {
    uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a, as the cache sums itself
    for (unsigned char c : body) h = (h ^ c) * 0x100000001b3ull;
    std::string out = OwnHeader();
    out.append(reinterpret_cast<const char*>(&h), sizeof h);
    out += body;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cvfuzz::Init();
    const std::filesystem::path dir = cvfuzz::ScratchDir() / "navmesh";
    const std::string_view bytes = cvfuzz::Bytes(data, size);
    cvfuzz::WriteFile(CacheFile(dir), bytes);
    MustBuild(dir);
    cvfuzz::WriteFile(CacheFile(dir), Sealed(bytes.substr(std::min(size, kHeader))));
    MustBuild(dir);
    return 0;
}
