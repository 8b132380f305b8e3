// A scene file from arbitrary bytes: parse, check, build, wake, then a few frames in a
// world with the engine's systems (no window, no sound device, no store file).
#include <cstdint>

#include "engine/animation/animation_system.h"
#include "engine/assets/scene_loader.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/navigation/nav_mesh_system.h"
#include "engine/navigation/nav_settings.h"
#include "engine/physics/physics_system.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_system.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cvfuzz::Init();
    std::optional<cv::Json> doc = cvfuzz::ReadJson(cvfuzz::Bytes(data, size));
    if (!doc) return 0;
    cv::Prefs::DeleteAll();
    cv::World world({.seed = 7, .fixedDelta = 0.02f});
    world.AddSystem<cv::InputSystem>();
    world.AddSystem<cv::PhysicsSystem>(cv::PhysicsSettings{});
    world.AddSystem<cv::NavMeshSystem>(cv::NavMeshSettings{}, std::filesystem::path());
    world.AddSystem<cv::AnimationSystem>();
    world.AddSystem<cv::AudioSystem>();
    world.AddSystem<cv::RenderSystem>();
    try {
        cv::PreparedFile prepared =
            cv::SceneLoader::PrepareScene(cv::Resources::root(), std::move(*doc), "fuzz.json");
        cv::SceneLoader::BuildScene(prepared, true);
        for (int i = 0; i < 5; ++i) world.Step(0.02f);
    } catch (const cv::LoadError&) {
    }
    return 0;
}
