// A template (prefab) file from arbitrary bytes: parse, check, build as an asset, copy it.
#include <cstdint>

#include "engine/assets/scene_loader.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cvfuzz::Init();
    std::optional<cv::Json> doc = cvfuzz::ReadJson(cvfuzz::Bytes(data, size));
    if (!doc) return 0;
    cv::World world;
    try {
        cv::PreparedFile prepared =
            cv::SceneLoader::PrepareTemplate(cv::Resources::root(), std::move(*doc), "fuzz.json");
        cv::GameObject* root = cv::SceneLoader::BuildTemplate(prepared);
        if (root) world.Instantiate(root);
    } catch (const cv::LoadError&) {
    }
    return 0;
}
