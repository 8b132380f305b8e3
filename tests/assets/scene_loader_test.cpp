/*
 * Checks how scene and template JSON becomes objects: copies of templates, overrides, nesting,
 * variants, references between objects, and the errors for bad data. PrepareScene turns a document
 * into a PreparedFile and BuildScene makes the objects from it, while LoadScene goes from a scene
 * path straight to the built result. The tests find objects by name and path through the fixture's
 * helpers and compare them by address with what the AssetProbe fields refer to. AssetProbe also
 * records wake-ups in a static list, which the fixture empties before each test.
 */
#include "engine/assets/scene_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/assets/resources.h"
#include "engine/core/world.h"
#include "tests/assets/asset_test_components.h"

using namespace cv;
using cvtest::AssetMarker;
using cvtest::AssetProbe;

namespace {

const std::filesystem::path kRoot = std::filesystem::path(CV_TEST_FIXTURES) / "scenes";

// Each test gets a World of its own, but the resource root and the wake-up list are static, so
// they are set up again here for every test.
struct SceneFiles : ::testing::Test {
    World world;
    void SetUp() override {
        Resources::SetRoot(kRoot);
        AssetProbe::awakened.clear();
    }
    void TearDown() override { Resources::SetRoot(CV_DEFAULT_ASSETS); }

    // Looks only at the top level of the scene and returns the first match, or null. Templates
    // never turn up here, since they are not roots of the world.
    GameObject* Root(std::string_view name) {
        for (GameObject* r : world.Roots())
            if (r->name == name) return r;
        return nullptr;
    }
    // The path starts below the given object and leaves out its own name, as in Below(turret,
    // "Barrel/Tip"). A null object gives null, so the result of Root can be passed straight in.
    static GameObject* Below(GameObject* go, std::string_view path) {
        Transform* t = go ? go->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    // An empty path means the object itself. Null stands for a missing object as well as for an
    // object without the component.
    static AssetProbe* ProbeAt(GameObject* go, std::string_view path) {
        GameObject* g = path.empty() ? go : Below(go, path);
        return g ? g->GetComponent<AssetProbe>() : nullptr;
    }
};

TEST_F(SceneFiles, EachTemplateCopyRefersInsideItself) {
    SceneLoader::LoadScene("scenes/First");
    for (const char* name : {"Left", "Right"}) {
        GameObject* turret = Root(name);
        ASSERT_NE(turret, nullptr) << name;
        ASSERT_NE(ProbeAt(turret, ""), nullptr) << name;
        // The template's root probe refers to its own Barrel/Tip. In each copy that reference has
        // to lead to the copy's tip, not to the template's or the other turret's.
        EXPECT_EQ(ProbeAt(turret, "")->target.get(), Below(turret, "Barrel/Tip")) << name;
    }
    // Two distinct tips, so the checks in the loop cannot both be met by one shared object.
    EXPECT_NE(Below(Root("Left"), "Barrel/Tip"), Below(Root("Right"), "Barrel/Tip"));

    // Copies made at run time from the template asset remap the same way.
    GameObject* tmpl = Resources::LoadTemplate("Prefabs/Turret");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_TRUE(tmpl->IsTemplate());
    // The template asset has its reference resolved as well, inside itself; this is what
    // Instantiate maps over to each copy.
    EXPECT_EQ(ProbeAt(tmpl, "")->target.get(), Below(tmpl, "Barrel/Tip"));
    GameObject* a = world.Instantiate(tmpl);
    GameObject* b = world.Instantiate(tmpl);
    // Run-time copies take the template's name with a suffix, whereas copies placed by a scene
    // file can have their own, like Left and Right.
    EXPECT_EQ(a->name, "Turret(Clone)");
    EXPECT_EQ(ProbeAt(a, "")->target.get(), Below(a, "Barrel/Tip"));
    EXPECT_EQ(ProbeAt(b, "")->target.get(), Below(b, "Barrel/Tip"));
    EXPECT_NE(ProbeAt(a, "")->target.get(), ProbeAt(b, "")->target.get());
    // The scene's {"template": ...} field holds that same asset: templates load once.
    EXPECT_EQ(ProbeAt(Root("Manager"), "")->prefab.get(), tmpl);
}

TEST_F(SceneFiles, InstanceKeysAndOverridesApplyOnTopOfTheTemplate) {
    BuiltScene s = SceneLoader::LoadScene("scenes/First");
    GameObject* right = Root("Right");
    // The instance sets a position and a rotation but no tag. A key that is left out must not
    // reset what the template gave.
    EXPECT_EQ(right->tag, "Defence") << "kept from the template";
    EXPECT_EQ(right->transform()->localPosition(), Vec3(5, 0, 0));
    EXPECT_NEAR(right->transform()->localEulerAngles().y, 90.0f, 1e-3f);

    GameObject* hud = Root("Hud");
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->tag, "HUD");
    EXPECT_EQ(hud->layer, 5);
    EXPECT_NE(hud->GetComponent<AssetMarker>(), nullptr);
    AssetProbe* text = ProbeAt(hud, "Canvas/Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->label, "lives");
    EXPECT_EQ(text->count, 1) << "fields not overridden keep the template's value";
    EXPECT_EQ(text->target.get(), Root("Manager")) << "override refs name the scene's objects";
    GameObject* health = Below(hud, "Canvas/Health");
    ASSERT_NE(health, nullptr);
    EXPECT_FALSE(health->activeSelf());
    // The override has to be applied before anything wakes. If Health were built active and
    // switched off afterwards, its entry would already be in the list.
    EXPECT_EQ(std::count(AssetProbe::awakened.begin(), AssetProbe::awakened.end(), "health-"), 0)
        << "an object switched off by an override never wakes";
    // The template brings one child, Canvas. The instance adds Extra, which goes after it and so
    // has index 1.
    ASSERT_EQ(hud->transform()->childCount(), 2);
    EXPECT_EQ(hud->transform()->GetChild(1)->gameObject()->name, "Extra");

    EXPECT_EQ(s.name, "First");
    // The scene's settings come back as plain JSON for the caller to read; the loader hands them
    // over with the built scene.
    EXPECT_FLOAT_EQ(s.settings["fog"]["density"].get<float>(), 0.02f);
}

TEST_F(SceneFiles, NestedTemplatesResolveInsideEachLevel) {
    SceneLoader::LoadScene("scenes/First");
    GameObject* fort = Root("Fort");
    ASSERT_NE(fort, nullptr);
    GameObject* gun = Below(fort, "Gun");
    ASSERT_NE(gun, nullptr);
    // The position belongs to the Gun instance inside the Base template, so it is relative to the
    // fort and not to the scene.
    EXPECT_EQ(gun->transform()->localPosition(), Vec3(3, 0, 0));
    // The inner turret's reference stays within Gun, although the turret is now part of a larger
    // template.
    EXPECT_EQ(ProbeAt(gun, "")->target.get(), Below(gun, "Barrel/Tip"));
    EXPECT_EQ(ProbeAt(gun, "Barrel/Tip")->label, "base tip");
    // The outer template can refer into the nested one: the fort's own probe reaches a component
    // on the gun's tip. That works only if the nested instance is built before the fort's
    // references are resolved.
    EXPECT_EQ(ProbeAt(fort, "")->peer.get(), ProbeAt(gun, "Barrel/Tip"));
    // The stand-alone turrets are untouched by the Base template's override.
    EXPECT_EQ(ProbeAt(Root("Left"), "Barrel/Tip")->label, "tip");
}

TEST_F(SceneFiles, ATemplateFileMayBeAVariantOfAnother) {
    GameObject* big = Resources::LoadTemplate("Prefabs/Variant/BigTurret");
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(big->IsTemplate());
    EXPECT_EQ(big->name, "BigTurret");
    EXPECT_EQ(big->transform()->localScale(), Vec3(2, 2, 2));
    // The base's own reference was resolved before the override renamed its target.
    GameObject* muzzle = Below(big, "Barrel/Muzzle");
    ASSERT_NE(muzzle, nullptr);
    // The turret's file refers to Barrel/Tip, a path that no longer exists here. The reference
    // holds because it points at the object, which keeps its identity when renamed.
    EXPECT_EQ(ProbeAt(big, "")->target.get(), muzzle);
    GameObject* copy = world.Instantiate(big);
    // Instantiate cannot look the target up by its old path either; it has to map the template's
    // object to the matching one in the copy.
    EXPECT_EQ(ProbeAt(copy, "")->target.get(), Below(copy, "Barrel/Muzzle"));
}

// The manager comes before the objects it refers to, so references cannot be resolved while
// objects are being read. They have to wait until the whole scene is built, template instances
// included.
TEST_F(SceneFiles, ReferencesResolveAcrossTheFileBeforeAnythingWakes) {
    SceneLoader::LoadScene("scenes/First");
    AssetProbe* m = ProbeAt(Root("Manager"), "");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->count, 3);
    EXPECT_FLOAT_EQ(m->speed, 1.5f);
    EXPECT_EQ(m->offset, Vec3(1, 2, 3));
    // Declared after the manager, inside template instances.
    EXPECT_EQ(m->target.get(), Below(Root("Right"), "Barrel/Tip"));
    // The field holds a component, not an object: the reference names an object and the loader
    // picks the component of the field's type on it.
    EXPECT_EQ(m->peer.get(), ProbeAt(Root("Hud"), "Canvas/Text"));
    EXPECT_NE(std::find(AssetProbe::awakened.begin(), AssetProbe::awakened.end(), "manager+"),
              AssetProbe::awakened.end());
    EXPECT_NE(std::find(AssetProbe::awakened.begin(), AssetProbe::awakened.end(), "turret+"),
              AssetProbe::awakened.end());
}

// One faulty document and the error it must give. The pointer has to match exactly, while the file
// and message are matched in part, since files on disk are reported with their full path.
struct BadCase {
    const char* what;
    const char* doc;
    const char* file;  // the end of the file the error names
    // A slash inside a key is written ~1, so the override key "Canvas/Nope" becomes Canvas~1Nope.
    // The empty key, which means the instance's root, leaves two slashes in a row, as in
    // overrides//colour.
    const char* pointer;
    const char* message;  // part of the message
};

TEST_F(SceneFiles, BadDataFailsWithFilePointerAndExpectation) {
    // The error names the file that holds the mistake. A wrong value inside a template is reported
    // in the template's file, with a pointer that starts there, but a template that does not exist
    // is reported where it was asked for. A missing key has no place of its own, so the pointer
    // names the object that lacks it. In the cycle case the scene asks for LoopA, and the error
    // falls on the child in LoopB that closes the loop.
    const BadCase cases[] = {
        {"wrong field type",
         R"({"objects": [{"name": "A", "components": [{"type": "AssetProbe", "count": "ten"}]}]})",
         "mem.json", "/objects/0/components/0/count", R"(expected an integer, got "ten")"},
        {"unknown field",
         R"({"objects": [{"name": "A", "components": [{"type": "AssetProbe", "cuont": 1}]}]})",
         "mem.json", "/objects/0/components/0/cuont", R"(did you mean "count")"},
        {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Probez"}]}]})",
         "mem.json", "/objects/0/components/0/type", "unknown component type \"Probez\""},
        {"Transform listed",
         R"({"objects": [{"name": "A", "components": [{"type": "Transform"}]}]})", "mem.json",
         "/objects/0/components/0/type", "every object has one"},
        {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})", "mem.json",
         "/objects/0/colour", "unknown key \"colour\""},
        {"unknown scene key", R"({"objects": [], "fog": {}})", "mem.json", "/fog", "unknown key"},
        {"missing name", R"({"objects": [{"tag": "x"}]})", "mem.json", "/objects/0",
         "missing key \"name\""},
        {"layer out of range", R"({"objects": [{"name": "A", "layer": 32}]})", "mem.json",
         "/objects/0/layer", "0 to 31"},
        {"short position", R"({"objects": [{"name": "A", "position": [1, 2]}]})", "mem.json",
         "/objects/0/position", "3 numbers"},
        {"dangling reference",
         R"({"objects": [{"name": "A"}, {"name": "B", "components": [
              {"type": "AssetProbe", "target": {"ref": "A/Nobody"}}]}]})",
         "mem.json", "/objects/1/components/0/target", "A/Nobody"},
        {"reference without the component",
         R"({"objects": [{"name": "A", "components": [{"type": "AssetProbe", "peer": {"ref": "B"}}]},
                         {"name": "B"}]})",
         "mem.json", "/objects/0/components/0/peer", "referenced component"},
        {"missing template file", R"({"objects": [{"template": "Prefabs/Nope"}]})", "mem.json",
         "/objects/0/template", "Prefabs/Nope.json"},
        {"missing template in a field",
         R"({"objects": [{"name": "A", "components": [
              {"type": "AssetProbe", "prefab": {"template": "Prefabs/Nope"}}]}]})",
         "mem.json", "/objects/0/components/0/prefab", "existing template"},
        {"bad field inside a template", R"({"objects": [{"template": "Prefabs/Bad/WrongType"}]})",
         "Prefabs/Bad/WrongType.json", "/components/0/count", "expected an integer"},
        {"template cycle", R"({"objects": [{"template": "Prefabs/Bad/LoopA"}]})",
         "Prefabs/Bad/LoopB.json", "/children/0/template", "cycle"},
        {"override path not in the template",
         R"({"objects": [{"template": "Prefabs/Hud", "overrides": {"Canvas/Nope": {"active": false}}}]})",
         "mem.json", "/objects/0/overrides/Canvas~1Nope", "nothing is at \"Canvas/Nope\""},
        {"override of a component the object lacks",
         R"({"objects": [{"template": "Prefabs/Hud",
              "overrides": {"Canvas": {"components": {"AssetProbe": {"label": "x"}}}}}]})",
         "mem.json", "/objects/0/overrides/Canvas/components/AssetProbe",
         "\"Canvas\" has no AssetProbe component"},
        {"unknown override key",
         R"({"objects": [{"template": "Prefabs/Hud", "overrides": {"": {"colour": 1}}}]})",
         "mem.json", "/objects/0/overrides//colour", "unknown key"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // Preparing and building share one try block, so a case passes whichever of the two
            // steps finds the mistake. The documents are in memory, but the templates they name
            // are read from kRoot.
            PreparedFile p = SceneLoader::PrepareScene(kRoot, Json::parse(c.doc), "mem.json");
            SceneLoader::BuildScene(p);
            ADD_FAILURE() << "loaded without an error";
        } catch (const LoadError& e) {
            EXPECT_TRUE(e.file().ends_with(c.file)) << e.file();
            EXPECT_EQ(e.pointer(), c.pointer) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // Valid objects must go as well: in the dangling reference case A is fine and only B is at
        // fault, yet neither may stay. A leftover would also spoil the checks of the cases after
        // it.
        EXPECT_TRUE(world.Roots().empty()) << "a failed load leaves nothing behind";
        EXPECT_TRUE(AssetProbe::awakened.empty()) << "nothing woke";
    }
}

TEST_F(SceneFiles, ErrorsFromAFileOnDiskNameIt) {
    try {
        SceneLoader::LoadScene("scenes/Broken");
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        // The whole text is compared here to fix its layout: full file path, pointer, then
        // message, separated by colons.
        EXPECT_EQ(std::string(e.what()),
                  (kRoot / "scenes/Broken.json").string() +
                      ": /objects/0/components/0/type: unknown component type \"NoSuchComponent\"");
    }
    // The scene's name must match its file, or loads by name would miss it.
    auto dir = std::filesystem::path(::testing::TempDir()) / "cv_scene_name";
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes/Level01.json") << R"({"name": "Level1", "objects": []})";
    try {
        // This form takes the root as an argument, so the current root is not changed. Preparing
        // alone must find the mismatch, before any object is built.
        SceneLoader::PrepareScene(dir, "scenes/Level01");
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.pointer(), "/name");
    }
}

}  // namespace
