// Every engine component class, by the name data files use, and the data folders
// cv-validate checks. One line per class, in alphabetical order; a test checks that
// every CV_REGISTER in the tree has its line.

#include "engine/register_engine_types.h"

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets/asset_kinds.h"
#include "engine/assets/resources.h"
#include "engine/assets/spinner.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/video_clip.h"
#include "engine/audio/video_player.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/prefs/pref_writer.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/page_switch.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace cv {

namespace {

// Registers base classes as well as those built on them: Component has its own line although
// PrefWriter and Camera derive from it. The order compares letter by letter, so SphereCollider
// stands before Spinner because h sorts before i.
void RegisterEngineClasses() {
    RegisterClass<Animator>();
    RegisterClass<AudioListener>();
    RegisterClass<AudioSource>();
    RegisterClass<BoxCollider>();
    RegisterClass<Button>();
    RegisterClass<Camera>();
    RegisterClass<Canvas>();
    RegisterClass<CapsuleCollider>();
    RegisterClass<Collider>();
    RegisterClass<Component>();
    RegisterClass<Graphic>();
    RegisterClass<Image>();
    RegisterClass<Light>();
    RegisterClass<LineRenderer>();
    RegisterClass<MeshCollider>();
    RegisterClass<MeshFilter>();
    RegisterClass<MeshRenderer>();
    RegisterClass<NavMeshAgent>();
    RegisterClass<NavMeshObstacle>();
    RegisterClass<PageSwitch>();
    RegisterClass<ParticleSystem>();
    RegisterClass<PrefWriter>();
    RegisterClass<RawImage>();
    RegisterClass<RectTransform>();
    RegisterClass<Renderer>();
    RegisterClass<Rigidbody>();
    RegisterClass<Scrollbar>();
    RegisterClass<Selectable>();
    RegisterClass<Slider>();
    RegisterClass<SphereCollider>();
    RegisterClass<Spinner>();
    RegisterClass<Text>();
    RegisterClass<Toggle>();
    RegisterClass<Transform>();
    RegisterClass<VideoPlayer>();
}

// Ties each data folder to the type its files load as. The folder name need not match the type:
// files in Animators load as AnimatorController and those in Sound as AudioClip, so a new kind
// needs both the right folder string and the right Load type.
void RegisterEngineAssetKinds() {
    // The lambda drops what Load returns; it runs the load for path p and hands no asset on. It
    // captures nothing, so it can be kept after this function returns.
    AssetKinds::Add("Animators",
                    [](const std::string& p) { Resources::Load<AnimatorController>(p); });
    AssetKinds::Add("Materials", [](const std::string& p) { Resources::Load<Material>(p); });
    AssetKinds::Add("Mixers", [](const std::string& p) { Resources::Load<AudioMixer>(p); });
    AssetKinds::Add("Sound", [](const std::string& p) { Resources::Load<AudioClip>(p); });
    // "Prefabs/" holds templates only; sprite files live under Sprites/.
    AssetKinds::Add("Sprites", [](const std::string& p) { Resources::Load<Sprite>(p); });
    AssetKinds::Add("Videos", [](const std::string& p) { Resources::Load<VideoClip>(p); });
}

}  // namespace

void RegisterEngineTypes() {
    // The initialiser of a function-local static runs on the first call only, and a second thread
    // arriving meanwhile waits for it. If something inside throws, done stays uninitialised and
    // the next call starts again from the class list, repeating steps that had succeeded. Nothing
    // called from inside may call RegisterEngineTypes, since re-entering the initialisation is
    // undefined behaviour.
    static const bool done = [] {
        RegisterEngineClasses();
        RegisterEngineAssetKinds();
        // {"template": "Prefabs/X"} in a reference field: the template root, loaded once.
        detail::SetTemplateHook([](const std::string& path, const LoadContext&) {
            // The load context goes unused, so nothing about the file holding the reference
            // reaches LoadTemplate.
            return Resources::LoadTemplate(path);
        });
        // The value carries no result; it only gives the static something to be initialised with.
        return true;
    }();
    (void)done;
}

}  // namespace cv
