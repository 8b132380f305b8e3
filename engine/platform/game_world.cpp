/*
 * Registers the engine's systems on a world, moving the render backend and the cache path out of
 * the services argument. The default audio output belongs to AudioSource and not to the world, so
 * it is set afresh on every call.
 */
#include "engine/platform/game_world.h"

#include "engine/animation/animation_system.h"
#include "engine/assets/settings.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input_system.h"
#include "engine/navigation/nav_mesh_system.h"
#include "engine/physics/physics_system.h"
#include "engine/prefs/prefs_system.h"
#include "engine/render/asset_json.h"
#include "engine/render/render_system.h"
#include "engine/ui/event_system.h"

namespace cv {

namespace {

// "audio": {"mixer": "Mixers/X", "group": "Effects"}: where sources that name
// no mixer go, so the game's volumes reach every sound.
void SetDefaultAudioOutput() {
    const Json& a = Settings::Section("audio");
    // Cleared before the early returns, so settings without a mixer do not leave an earlier
    // world's output in place.
    AudioSource::SetDefaultOutput(nullptr, "");
    if (a.empty()) return;
    const LoadContext ctx((Resources::root() / "settings.json").string(), "/audio");
    asset_json::RequireObject(a, ctx, {"mixer", "group"});
    const std::string path = asset_json::String(a, "mixer", ctx, "");
    if (path.empty()) return;
    auto mixer = AudioMixer::Load(path);
    std::string group = asset_json::String(a, "group", ctx, "");
    // An empty group passes unchecked; a named one has to exist in the mixer, so a misspelling is
    // reported against its settings entry.
    if (!group.empty() && !mixer->HasGroup(group))
        ctx.Child("group").Fail("a group of " + path, a["group"]);
    AudioSource::SetDefaultOutput(std::move(mixer), std::move(group));
}

}  // namespace

void AddGameServices(World& world, GameServices services) {
    world.AddSystem<PrefsSystem>();
    world.AddSystem<InputSystem>();
    world.AddSystem<EventSystem>();
    // Calling an empty std::function throws, so a caller without platform systems skips this step.
    if (services.platform) services.platform(world);
    world.AddSystem<PhysicsSystem>(PhysicsSettings::FromSettings());
    world.AddSystem<NavMeshSystem>(NavMeshSettings::FromSettings(), std::move(services.navCache));
    world.AddSystem<AnimationSystem>();
    auto& audio = world.AddSystem<AudioSystem>();
    if (services.soundDevice) audio.OpenDevice();
    SetDefaultAudioOutput();
    if (!services.render) services.render = std::make_unique<NullRenderBackend>(false);
    world.AddSystem<RenderSystem>(std::move(services.render));
}

}  // namespace cv
