// The navmesh bake cache from arbitrary bytes: a damaged or foreign file under the right
// name must cost only the cache (the mesh is built again), never the game.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/navigation/nav_build_input.h"
#include "engine/navigation/nav_mesh_core.h"
#include "engine/navigation/nav_settings.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cvfuzz::Init();
    static const cv::NavMeshBuildInput level = [] {
        cv::NavMeshBuildInput in;
        in.AddQuad(-10, -10, 10, 10);
        in.AddBox(cv::Vec3{0, 1, 0}, cv::Vec3{2, 2, 2});
        return in;
    }();
    const cv::NavMeshSettings settings;
    const std::filesystem::path dir = cvfuzz::ScratchDir() / "navmesh";
    char name[64];
    std::snprintf(name, sizeof name, "navmesh-%016llx.bin",
                  (unsigned long long)cv::NavMeshCore::CacheKey(level, settings));
    cvfuzz::WriteFile(dir / name, cvfuzz::Bytes(data, size));
    cv::NavMeshCore core;
    std::string error;
    if (!core.BuildCached(level, settings, dir, nullptr, &error)) {
        std::fprintf(stderr, "a bad cache file failed the build: %s\n", error.c_str());
        std::abort();
    }
    if (!core.ready() || core.polyCount() == 0) std::abort();
    return 0;
}
