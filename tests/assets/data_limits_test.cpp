// Hostile or mistaken data meets a limit with the file and the place, never a
// crash, a hang or a silent wrap.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/json_text.h"
#include "engine/core/world.h"
#include "engine/input/input_source.h"
#include "tests/assets/asset_test_components.h"

using namespace cv;
namespace fs = std::filesystem;

namespace {

const fs::path kRoot = fs::path(CV_TEST_FIXTURES) / "scenes";

// Depth 2 gives `[[1]]`: the brackets balance, so depth is the only thing a parser can object to.
std::string Nested(int depth, const std::string& inner = "1") {
    return std::string(size_t(depth), '[') + inner + std::string(size_t(depth), ']');
}

// Catches LoadError only; another exception type passes through and fails the test by itself. When
// nothing is thrown the failure is recorded and an empty error returned, so the caller's checks
// can still run.
LoadError ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const LoadError& e) {
        return e;
    }
    ADD_FAILURE() << "no error";
    return LoadError("", "", "");
}

// The folder is named by process only and is shared by the tests in turn, so SetUp empties it each
// time. Write makes no folders, which is why Prefabs and scenes are created up front.
struct DataLimits : ::testing::Test {
    World world;
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("cv_limits_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "Prefabs");
        fs::create_directories(dir / "scenes");
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(dir / rel) << text;
    }
};

}  // namespace

TEST_F(DataLimits, DeepJsonStopsAtTheParserWithLineColumnAndPointer) {
    // Exactly the limit is still accepted; the next case goes over it.
    EXPECT_NO_THROW(ParseJsonText(Nested(kMaxJsonDepth), "ok.json"));

    LoadError e = ErrorOf([] { ParseJsonText(Nested(100000), "deep.json"); });
    EXPECT_EQ(e.file(), "deep.json");
    // The limit is 128 and each level adds the two characters `/0`, so the pointer is 256 long.
    EXPECT_EQ(e.pointer().size(), size_t(kMaxJsonDepth) * 2) << "/0 for each level above";
    // All brackets are on one line, so column 129 is the 129th bracket, the first one too many.
    EXPECT_NE(std::string(e.what()).find("line 1, column 129: nested deeper than 128"),
              std::string::npos)
        << e.what();

    // In a scene value, on a later line; the file on disk is named.
    Write("scenes/Deep.json",
          "{\"objects\": [\n  {\"name\": \"A\", \"tag\": " + Nested(200, "\"x\"") + "}]}\n");
    e = ErrorOf([&] { SceneLoader::PrepareScene(dir, "scenes/Deep"); });
    // The scene is asked for without an extension, while the error gives the full path of the file
    // that was read.
    EXPECT_EQ(e.file(), (dir / "scenes/Deep.json").string());
    EXPECT_TRUE(e.pointer().starts_with("/objects/0/tag/0/0")) << e.pointer();
    EXPECT_NE(std::string(e.what()).find("line 2, column"), std::string::npos) << e.what();

    // An input script line.
    std::istringstream script("{\"t\": 0, \"tap\": \"A\"}\n{\"t\": 1, \"send\": " + Nested(100000) +
                              "}\n");
    e = ErrorOf([&] { InputScript::Parse(script, "run.jsonl"); });
    // For scripts the line number is part of file(), and only the second line is too deep.
    EXPECT_EQ(e.file(), "run.jsonl:2");
    EXPECT_NE(std::string(e.what()).find("nested deeper"), std::string::npos) << e.what();
}

// nlohmann refuses these with its own range error, not a parse error.
TEST_F(DataLimits, ANumberBeyondADoubleIsABadFileWithItsPlace) {
    LoadError e = ErrorOf([] { ParseJsonText("{\"a\": [1,\n  -2e999]}", "big.json"); });
    EXPECT_EQ(e.file(), "big.json");
    EXPECT_NE(std::string(e.what()).find("line 2, column 3: a number too large to read: -2e999"),
              std::string::npos)
        << e.what();
    // The largest double is about 1.8e308, so 1e400 has no finite value.
    std::istringstream script("{\"t\": 1e400, \"tap\": \"A\"}\n");
    e = ErrorOf([&] { InputScript::Parse(script, "run.jsonl"); });
    EXPECT_EQ(e.file(), "run.jsonl:1");
}

TEST_F(DataLimits, TheSceneCheckerLimitsChildrenDepthAndTemplateFanOut) {
    // 33 levels of children: shallow enough for the parser, too deep for a scene.
    Json obj = {{"name", "Leaf"}};
    // Wraps the leaf once per allowed level, from the inside out, so the leaf ends up one level
    // below the deepest that is accepted.
    for (int i = 0; i < kMaxChildDepth; ++i)
        obj = {{"name", "N"}, {"children", Json::array({obj})}};
    LoadError e = ErrorOf([&] {
        SceneLoader::PrepareScene(kRoot, Json{{"objects", Json::array({obj})}}, "mem.json");
    });
    std::string pointer = "/objects/0";
    // One `/children/0` per wrapping: the pointer leads to the leaf, the first object past the
    // limit.
    for (int i = 0; i < kMaxChildDepth; ++i) pointer += "/children/0";
    EXPECT_EQ(e.pointer(), pointer);
    EXPECT_NE(std::string(e.what()).find("deeper than 32 levels"), std::string::npos) << e.what();

    // Each template holds 50 of the next: 50^4 objects from one line of a scene.
    for (int level = 0; level < 4; ++level) {
        // T0 holds 50 of T1, and so on down to T3, which holds 50 plain leaves. That makes 50 * 50
        // * 50 * 50 = 6250000 leaves out of four small files.
        Json children = Json::array();
        for (int i = 0; i < 50; ++i)
            children.push_back(level == 3
                                   ? Json{{"name", "Leaf"}}
                                   : Json{{"template", "Prefabs/T" + std::to_string(level + 1)}});
        Write("Prefabs/T" + std::to_string(level) + ".json",
              Json{{"name", "T"}, {"children", children}}.dump());
    }
    e = ErrorOf([&] {
        SceneLoader::PrepareScene(dir, Json{{"objects", {{{"template", "Prefabs/T0"}}}}},
                                  "mem.json");
    });
    EXPECT_NE(std::string(e.what()).find("more than 100000 objects"), std::string::npos)
        << e.what();
    // A single T1 already stands for 50 * 50 * 50 = 125000 leaves, more than the limit, so the
    // error may name either of the two upper templates.
    EXPECT_TRUE(e.file().ends_with("T0.json") || e.file().ends_with("T1.json")) << e.file();
}

TEST_F(DataLimits, NumbersOutOfTheirFieldsRangeAreRefusedNotWrapped) {
    // The root is static and outlives this test, so the last line sets it back to the default
    // assets.
    Resources::SetRoot(kRoot);
    // The values show what wrapping would hide: 4294967316 is 2^32 + 20 and would become 20 in 32
    // bits, and -2147483649 would become 2147483647. 1e10 is whole but too large, 2.5 is in range
    // but not whole, and 1e39 is above the largest float, about 3.4e38.
    struct Case {
        Json value;
        const char* field;
        const char* message;
    } cases[] = {
        {4294967316ll, "count", "from -2147483648 to 2147483647"},
        {-2147483649ll, "count", "from -2147483648 to 2147483647"},
        {1e10, "count", "from -2147483648 to 2147483647"},
        {2.5, "count", "integer"},
        {1e39, "speed", "within float range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.dump());
        Json doc = {
            {"objects",
             {{{"name", "A"}, {"components", {{{"type", "AssetProbe"}, {c.field, c.value}}}}}}}};
        // Preparing and building both happen inside the lambda, so the error is caught whichever
        // of them raises it.
        LoadError e = ErrorOf(
            [&] { SceneLoader::BuildScene(SceneLoader::PrepareScene(kRoot, doc, "mem.json")); });
        // The pointer ends at the field itself, not at its component.
        EXPECT_EQ(e.pointer(), std::string("/objects/0/components/0/") + c.field);
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    // Choice fields take only their choices (a landing type 4 once read past a table).
    struct Choice {
        const char* type;
        const char* field;
        int value;
        const char* range;
    } choices[] = {
        {"ThrowWeapons", "_Type", 4, "from 0 to 3"},
        {"ThrowWeapons", "_Type", -1, "from 0 to 3"},
        {"CapsuleCollider", "direction", 3, "from 0 to 2"},
        {"MeshCollider", "planeCells", 0, "from 1 to 1024"},
    };
    // Each value lies just outside its inclusive range: 4 and -1 around 0 to 3, 3 above 0 to 2,
    // and 0 below 1 to 1024.
    for (const Choice& c : choices) {
        SCOPED_TRACE(std::string(c.type) + "." + c.field);
        Json doc = {{"objects",
                     {{{"name", "A"}, {"components", {{{"type", c.type}, {c.field, c.value}}}}}}}};
        LoadError e = ErrorOf(
            [&] { SceneLoader::BuildScene(SceneLoader::PrepareScene(kRoot, doc, "mem.json")); });
        EXPECT_EQ(e.file(), "mem.json");
        EXPECT_EQ(e.pointer(), std::string("/objects/0/components/0/") + c.field);
        EXPECT_NE(std::string(e.what()).find(c.range), std::string::npos) << e.what();
    }
    // The accepted side of the same rules: 3.0 is written as a floating number but is whole, so an
    // integer field takes it, and 3e38 is still below the largest float.
    Json ok = {{"objects",
                {{{"name", "A"},
                  {"components", {{{"type", "AssetProbe"}, {"count", 3.0}, {"speed", 3e38}}}}}}}};
    BuiltScene b = SceneLoader::BuildScene(SceneLoader::PrepareScene(kRoot, ok, "mem.json"));
    EXPECT_EQ(b.roots.at(0)->GetComponent<cvtest::AssetProbe>()->count, 3);
    Resources::SetRoot(CV_DEFAULT_ASSETS);
}
