/*
 * Checks how paths under a data root become files, parsed JSON, cached assets, inert templates,
 * settings sections and the list of scenes. Resources holds its root and cache in static state, so
 * the fixture points the root at the test scenes before each test and puts the default back
 * afterwards. Cases that need special files write a scratch root with MakeRoot and read it
 * directly or make it the current root. Failures arrive as LoadError, whose file, JSON pointer and
 * message must lead to the offending spot.
 */
#include "engine/assets/resources.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/build_list.h"
#include "engine/assets/settings.h"
#include "engine/core/world.h"
#include "tests/assets/asset_test_components.h"

using namespace cv;
using cvtest::AssetProbe;

namespace {

const std::filesystem::path kRoot = std::filesystem::path(CV_TEST_FIXTURES) / "scenes";

// A scratch data root with the given files (path relative to the root, contents).
std::filesystem::path MakeRoot(const std::string& name,
                               std::vector<std::pair<std::string, std::string>> files) {
    auto dir = std::filesystem::path(::testing::TempDir()) / ("cv_assets_" + name);
    // The directory name depends only on the given name, so files from an earlier run or call
    // would still be there. The bad build lists below reuse "list" five times.
    std::filesystem::remove_all(dir);
    for (auto& [path, text] : files) {
        std::filesystem::create_directories((dir / path).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test reads it.
        std::ofstream(dir / path) << text;
    }
    // With no files the loop creates nothing, yet "nosettings" and "nolist" need a root that
    // exists.
    std::filesystem::create_directories(dir);
    return dir;
}

// An asset type with just what Resources::Load needs here: a static FromJson. The static counter
// shows whether a load parsed the file or came from the cache.
struct Recipe {
    static inline int made = 0;
    float gravity = 0;
    static std::shared_ptr<Recipe> FromJson(const Json& j, const LoadContext& ctx) {
        ++made;
        auto r = std::make_shared<Recipe>();
        // The context follows the same two keys as the lookup, so ReadField is told the place the
        // value really came from.
        ReadField(j.at("physics").at("gravity"), r->gravity, ctx.Child("physics").Child("gravity"));
        return r;
    }
};

struct ResourceFiles : ::testing::Test {
    World world;
    void SetUp() override {
        Resources::SetRoot(kRoot);
        // The list is static and would carry wake-ups of an earlier test into checks such as
        // awakened.empty().
        AssetProbe::awakened.clear();
    }
    void TearDown() override { Resources::SetRoot(CV_DEFAULT_ASSETS); }
};

// A path without an extension gets ".json", one that already ends in ".json" is left as it is, and
// a second argument takes the place of the default.
TEST_F(ResourceFiles, ResourcePathsMapToJsonFilesUnderTheRoot) {
    EXPECT_EQ(Resources::FileOf("Prefabs/GFX/Blood"), kRoot / "Prefabs/GFX/Blood.json");
    EXPECT_EQ(Resources::FileOf("scenes/build.json"), kRoot / "scenes/build.json");
    EXPECT_EQ(Resources::FileOf("Sound/Shot", ".wav"), kRoot / "Sound/Shot.wav");
    EXPECT_TRUE(Resources::Exists("Prefabs/Turret"));
    EXPECT_FALSE(Resources::Exists("Prefabs/Nope"));
    EXPECT_FALSE(Resources::Exists("Prefabs")) << "a folder is not a resource";
}

TEST_F(ResourceFiles, UnreadableJsonNamesTheFileAndTheLine) {
    auto dir =
        MakeRoot("parse", {{"bad.json", "{\n  \"a\": 1,\n  \"b\": ]\n}\n"},
                           {"empty.json", ""},
                           {"twice.json", R"({"objects": [{}, {"name": "A", "name": "B"}]})"}});
    try {
        Resources::ReadJsonFile(dir / "bad.json");
        FAIL();
    } catch (const LoadError& e) {
        EXPECT_EQ(e.file(), (dir / "bad.json").string());
        // Both numbers count from 1: the stray bracket is the eighth character of the third line,
        // after two spaces, the quoted key, the colon and a space.
        EXPECT_NE(std::string(e.what()).find("line 3, column 8"), std::string::npos) << e.what();
    }
    try {
        Resources::ReadJsonFile(dir / "empty.json");
        FAIL();
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("line 1"), std::string::npos) << e.what();
    }
    try {
        Resources::ReadJsonFile(dir / "twice.json");
        FAIL() << "the second name would silently win";
    } catch (const LoadError& e) {
        // The pointer counts from 0, so the object with the doubled key is number 1, after the
        // empty one.
        EXPECT_EQ(e.pointer(), "/objects/1/name") << e.what();
    }
    try {
        Resources::ReadJsonFile(dir / "missing.json");
        FAIL();
    } catch (const LoadError& e) {
        EXPECT_EQ(e.file(), (dir / "missing.json").string());
        EXPECT_NE(std::string(e.what()).find("cannot open"), std::string::npos) << e.what();
    }
}

TEST_F(ResourceFiles, TemplatesLoadOnceAsInertAssets) {
    GameObject* t = Resources::LoadTemplate("Prefabs/Turret");
    ASSERT_NE(t, nullptr);
    // The same pointer, not an equal copy: the second call is answered from the cache.
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Turret"), t);
    EXPECT_TRUE(t->IsTemplate());
    EXPECT_FALSE(t->activeInHierarchy());
    EXPECT_EQ(GameObject::Find("Turret"), nullptr);
    EXPECT_TRUE(world.Roots().empty());
    EXPECT_TRUE(AssetProbe::awakened.empty());
    // A missing template gives null, whereas Load of a missing asset throws, as tested further
    // down.
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Nope"), nullptr);
    // A scene load keeps templates.
    Ref<GameObject> kept = t;
    world.UnloadScene();
    EXPECT_TRUE(kept);
}

TEST_F(ResourceFiles, FolderLoadsAreInNameOrderAndNotRecursive) {
    std::vector<std::string> names;
    for (GameObject* g : Resources::LoadAllTemplates("Prefabs")) names.push_back(g->name);
    // Templates also exist in the subfolders Variant and Bad; none of them may turn up here.
    EXPECT_EQ(names, (std::vector<std::string>{"Base", "Hud", "Turret"}));
    EXPECT_TRUE(Resources::LoadAllTemplates("NoSuchFolder").empty());
}

TEST_F(ResourceFiles, AssetsAreCachedByPathUntilCleared) {
    // The counter outlives a test, so it starts from zero here.
    Recipe::made = 0;
    auto a = Resources::Load<Recipe>("settings");
    auto b = Resources::Load<Recipe>("settings");
    EXPECT_EQ(a, b);
    EXPECT_EQ(Recipe::made, 1);
    EXPECT_FLOAT_EQ(a->gravity, -9.81f);
    Resources::ClearCache();
    // The old asset is still held by a, so the new one cannot reuse its address and the comparison
    // is reliable.
    EXPECT_NE(Resources::Load<Recipe>("settings"), a);
    EXPECT_EQ(Recipe::made, 2);
    EXPECT_THROW(Resources::Load<Recipe>("scenes/Nope"), LoadError);
}

TEST_F(ResourceFiles, SettingsSectionsAreRawJson) {
    EXPECT_DOUBLE_EQ(Settings::Section("physics")["gravity"].get<double>(), -9.81);
    EXPECT_EQ(Settings::Section("ads")["unit"], "test-unit");
    // An absent section reads as an empty object, so callers need no check of their own before
    // looking up keys.
    EXPECT_EQ(Settings::Section("navigation"), Json::object());
    Resources::SetRoot(MakeRoot("nosettings", {}));
    // The fixture's settings were read just above, so an empty result also shows that settings
    // follow a change of root.
    EXPECT_EQ(Settings::All(), Json::object());
    Resources::SetRoot(MakeRoot("badsettings", {{"settings.json", "[1, 2]"}}));
    EXPECT_THROW(Settings::All(), LoadError);
}

TEST_F(ResourceFiles, BuildListGivesIndicesAndRejectsBadLists) {
    BuildList list = BuildList::Load(kRoot);
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.path(1), "scenes/Second");
    // Valid indices are 0 to 3; one past the end gives an empty path instead of an error.
    EXPECT_EQ(list.path(4), "");
    EXPECT_EQ(list.IndexOf("Second"), 1);
    EXPECT_EQ(list.IndexOf("scenes/Second"), 1);
    EXPECT_EQ(list.IndexOf("Nope"), -1);
    EXPECT_EQ(BuildList::Load(MakeRoot("nolist", {})).count(), 0);

    const std::string scene = R"({"objects": []})";
    // An empty pointer means the document as a whole is at fault. The last case lists two files
    // that both exist; it fails because they share the bare name A, which IndexOf could not tell
    // apart.
    struct Case {
        const char* what;
        const char* list;
        const char* pointer;
    } cases[] = {
        {"not an object", R"(["scenes/A"])", ""},
        {"unknown key", R"({"scenes": [], "start": 0})", "/start"},
        {"not a path", R"({"scenes": ["scenes/A", 3]})", "/scenes/1"},
        {"no such file", R"({"scenes": ["scenes/A", "scenes/B"]})", "/scenes/1"},
        {"same name twice", R"({"scenes": ["scenes/A", "other/A"]})", "/scenes/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both A files exist in each case, so only the defect in the list itself can cause the
        // error.
        auto dir = MakeRoot(
            "list",
            {{"scenes/build.json", c.list}, {"scenes/A.json", scene}, {"other/A.json", scene}});
        try {
            BuildList::Load(dir);
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const LoadError& e) {
            EXPECT_TRUE(e.file().ends_with("scenes/build.json")) << e.file();
            EXPECT_EQ(e.pointer(), c.pointer) << e.what();
        }
    }
}

}  // namespace

// Preparing a folder reads its templates and leaves no object; the load that follows builds
// them with the very ids the load alone would have given them (ids order contact events).
TEST_F(ResourceFiles, PreparedTemplatesBuildLaterWithTheIdsTheyWouldHaveHad) {
    auto dir = MakeRoot("prepare", {{"Prefabs/M/A.json", R"({"name": "A", "children": [
        {"name": "Arm", "components": [{"type": "AssetProbe", "label": "a"}]}]})"},
                                    {"Prefabs/M/B.json", R"({"name": "B", "components": [
        {"type": "AssetProbe", "label": "b"}]})"}});
    Resources::SetRoot(dir);
    auto ids = [](const std::vector<GameObject*>& roots) {
        std::vector<uint32_t> out;
        for (GameObject* r : roots)
            r->Walk(true, [&](const GameObject& g) {
                for (auto& c : g.components()) out.push_back(c->id().index);
                out.push_back(g.id().index);
                return true;
            });
        // One more object puts the next free id into the list too. A load that used up more or
        // fewer ids would show here even if its own objects matched.
        out.push_back(World::current().CreateObject("After")->id().index);
        return out;
    };
    const size_t objects = world.ObjectCount();
    // Both runs must start from the same id state: mark it, load once for reference, destroy all
    // of it, then go back to the mark.
    const Object::IdMark mark = Object::MarkIds();
    const std::vector<uint32_t> alone = ids(Resources::LoadAllTemplates("Prefabs/M"));
    for (GameObject* r : world.Roots()) world.DestroyImmediate(r);
    // Templates are not among the world's roots, so they are fetched from the cache and destroyed
    // one by one. The cache is cleared afterwards because it still refers to them.
    for (GameObject* t : Resources::LoadAllTemplates("Prefabs/M")) world.DestroyImmediate(t);
    Resources::ClearCache();
    ASSERT_EQ(world.ObjectCount(), objects);
    ASSERT_TRUE(Object::RestoreIds(mark));

    Resources::PrepareAllTemplates("Prefabs/M");
    EXPECT_EQ(world.ObjectCount(), objects) << "no object is left";
    // Read when prepared: a later change of the file is not seen until the cache is cleared.
    std::ofstream(dir / "Prefabs/M/B.json") << R"({"name": "Changed"})";
    std::vector<GameObject*> built = Resources::LoadAllTemplates("Prefabs/M");
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built[1]->name, "B");
    EXPECT_EQ(ids(built), alone);
}
