#include "engine/platform/game_world.h"

#include "engine/animation/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input_system.h"
#include "engine/navigation/nav_mesh_system.h"
#include "engine/physics/physics_system.h"
#include "engine/prefs/prefs_system.h"
#include "engine/render/render_system.h"
#include "engine/ui/event_system.h"

namespace cv {

void AddGameServices(World& world, GameServices services) {
    world.AddSystem<PrefsSystem>();
    world.AddSystem<InputSystem>();
    world.AddSystem<EventSystem>();
    if (services.platform) services.platform(world);
    world.AddSystem<PhysicsSystem>(PhysicsSettings::FromSettings());
    world.AddSystem<NavMeshSystem>(NavMeshSettings::FromSettings(), std::move(services.navCache));
    world.AddSystem<AnimationSystem>();
    auto& audio = world.AddSystem<AudioSystem>();
    if (services.soundDevice) audio.OpenDevice();
    if (!services.render) services.render = std::make_unique<NullRenderBackend>(false);
    world.AddSystem<RenderSystem>(std::move(services.render));
}

}  // namespace cv
