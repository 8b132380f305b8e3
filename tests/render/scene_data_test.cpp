/*
 * Builds scenes from JSON text and checks that audio and render components take over their fields,
 * with assets found by name. Both tests set the asset root and create a World first, then hand
 * Build a list of objects, which it wraps, prepares and instantiates. The first test finds the
 * objects by name and reads their components back; the second expects a LoadError whose text tells
 * where the bad value is.
 */
#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/video_player.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

using namespace cv;

namespace {
// Objects as a scene file writes them, against the game's own data root.
BuiltScene Build(const char* objects) {
    // objects must be a complete JSON array, since it is pasted in as the value of "objects". The
    // std::string comes first because two plain C strings cannot be joined with +.
    Json doc = Json::parse(std::string(R"({"name": "T", "objects": )") + objects + "}");
    return SceneLoader::BuildScene(
        SceneLoader::PrepareScene(Resources::root(), std::move(doc), "scenes/T.json"));
}
}  // namespace

TEST(SceneData, AudioAndRenderComponentsReadTheirFieldsAndAssetsByName) {
    Resources::SetRoot(CV_DEFAULT_ASSETS);
    World world;
    world.AddSystem<AudioSystem>();
    Build(R"([
      {"name": "Speaker", "components": [
        {"type": "AudioSource", "clip": "Sound/Shot", "outputMixer": "Mixers/GolbeSound",
         "outputGroup": "Effects", "volume": 0.5, "loop": true},
        {"type": "VideoPlayer", "clip": "Videos/Weapon00", "isLooping": true}]},
      {"name": "Body", "layer": 9, "components": [
        {"type": "MeshFilter", "mesh": "capsule"},
        {"type": "MeshRenderer", "material": "Materials/Player01", "color": "#ff8000"}]},
      {"name": "Camera", "tag": "MainCamera", "components": [
        {"type": "Camera", "fieldOfView": 45, "rect": [0, 0, 0.5, 1], "clearFlags": "depth",
         "cullingMask": 768}]},
      {"name": "Sun", "components": [{"type": "Light", "lightType": "point", "shadows": "soft"}]}
    ])");

    auto* src = GameObject::Find("Speaker")->GetComponent<AudioSource>();
    ASSERT_NE(src->clip, nullptr);
    EXPECT_EQ(src->clip->path(), "Sound/Shot");
    EXPECT_TRUE(src->isPlaying()) << "playOnAwake";
    // Compares pointers: loading the same path again must give the mixer the source already holds,
    // not a second one.
    EXPECT_EQ(src->outputMixer, AudioMixer::Load("Mixers/GolbeSound")) << "one live mixer per path";
    const FieldInfo* clip = AudioSource::StaticClass().FindField("clip");
    // Writing the field turns the loaded clip back into the name it was read from, so the value
    // survives a round trip.
    EXPECT_EQ(clip->write(*src), Json("Sound/Shot"));
    EXPECT_EQ(GameObject::Find("Speaker")->GetComponent<VideoPlayer>()->clip->path(),
              "Videos/Weapon00");

    auto* body = GameObject::Find("Body")->GetComponent<MeshRenderer>();
    EXPECT_EQ(body->sharedMaterial, Material::Load("Materials/Player01"));
    EXPECT_EQ(body->GetComponent<MeshFilter>()->mesh, Mesh::Primitive(PrimitiveType::Capsule));
    // In #ff8000 the bytes are 255, 128 and 0, each divided by 255.
    EXPECT_EQ(body->color, Color(1, 128 / 255.0f, 0));

    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->fieldOfView, 45);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::Depth);
    // The rect takes half the width, 0.5 * 1280 = 640, on a screen 1280 wide.
    EXPECT_EQ(cam->pixelRect().width, 640);
    // 768 = 256 + 512, so bits 8 and 9 are set.
    EXPECT_EQ(cam->cullingMask, (1 << 8) | (1 << 9));
    Light* sun = GameObject::Find("Sun")->GetComponent<Light>();
    EXPECT_EQ(sun->type, LightType::Point);
    EXPECT_EQ(sun->shadows, LightShadows::Soft);
}

TEST(SceneData, BadAudioAndRenderFieldsFailTheLoadWithThePointer) {
    Resources::SetRoot(CV_DEFAULT_ASSETS);
    World world;
    // The second text is a fragment to look for in the error message, not the full pointer: the
    // missing asset's name in the first case, the field at fault in the others. They cover a
    // missing asset, a value of the wrong type and an unknown name.
    const std::pair<const char*, const char*> bad[] = {
        {R"([{"name": "A", "components": [{"type": "AudioSource", "clip": "Sound/NoSuch"}]}])",
         "NoSuch"},
        {R"([{"name": "A", "components": [{"type": "AudioSource", "clip": 3}]}])", "/clip"},
        {R"([{"name": "A", "components": [{"type": "MeshFilter", "mesh": "cone"}]}])", "/mesh"},
        {R"([{"name": "A", "components": [{"type": "Camera", "clearFlags": "sky"}]}])",
         "/clearFlags"},
        {R"([{"name": "A", "components": [{"type": "Light", "shadows": 7}]}])", "/shadows"},
    };
    for (auto [objects, where] : bad) {
        try {
            Build(objects);
            // Reached only if the load went through, so a bad value that is quietly accepted fails
            // the test.
            ADD_FAILURE() << "accepted " << objects;
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(where), std::string::npos) << e.what();
        }
    }
}
