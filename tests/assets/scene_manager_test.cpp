/*
 * Checks when a scene change happens and what it leaves alone. Loads by index, by name or
 * asynchronous are requests that wait for the end of a world step and run in the order they were
 * made; one that fails logs an error and keeps the current scene. The fixture watches this from
 * two sides: a Recorder system notes the unload and loaded calls, and a log sink collects the
 * errors. Asynchronous loads run in deterministic mode except in the worker thread test. The last
 * test steps the bundled demo scene from a root of its own.
 */
#include "engine/assets/scene_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "tests/assets/asset_test_components.h"

using namespace cv;
using cvtest::AssetProbe;

namespace {

const std::filesystem::path kRoot = std::filesystem::path(CV_TEST_FIXTURES) / "scenes";
constexpr float kDt = 0.02f;

// Each entry holds the active scene's name at the moment of the call. An unload must still see the
// old scene and a loaded call the new one, so the record also shows that the active scene changes
// between the two.
struct Recorder : WorldSystem {
    std::vector<std::string> calls;
    void OnSceneUnload() override { calls.push_back("unload " + Active()); }
    void OnSceneLoaded() override { calls.push_back("loaded " + Active()); }
    static std::string Active() { return SceneManager::GetActiveScene().name; }
};

struct SceneLoads : ::testing::Test {
    World world;
    // The initialiser uses world, so world has to stay declared above this member.
    Recorder& recorder = world.AddSystem<Recorder>();
    std::vector<std::string> errors;
    int sink = 0;

    void SetUp() override {
        Resources::SetRoot(kRoot);
        // Progress must not depend on thread timing, because the tests expect exact values after a
        // given number of steps.
        SceneManager::SetDeterministicAsync(true);
        AssetProbe::awakened.clear();
        // Only errors are kept, so messages of other levels do not upset the tests that count
        // them.
        sink = Log::AddSink([this](LogLevel l, std::string_view m) {
            if (l == LogLevel::Error) errors.emplace_back(m);
        });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to go before the fixture does; otherwise a
        // later log message would call into a destroyed object.
        Log::RemoveSink(sink);
        SceneManager::SetDeterministicAsync(false);
        Resources::SetRoot(CV_DEFAULT_ASSETS);
    }
    void Open(int index) {
        // LoadScene only files the request. The step carries it out at its end, so the active
        // scene can be checked only after that.
        SceneManager::LoadScene(index);
        world.Step(kDt);
        ASSERT_EQ(SceneManager::GetActiveScene().buildIndex, index);
    }
};

TEST_F(SceneLoads, LoadByIndexReplacesTheSceneButNotSharedState) {
    EXPECT_FALSE(SceneManager::GetActiveScene().IsValid());
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 4);
    Open(0);
    Ref<GameObject> manager = GameObject::Find("Manager");
    ASSERT_TRUE(manager);
    Ref<AssetProbe> probe = manager->GetComponent<AssetProbe>();
    // Taken from the probe now, because the probe is destroyed with its scene and could not be
    // asked afterwards.
    Ref<GameObject> prefab = probe->prefab;
    ASSERT_TRUE(prefab);
    Ref<GameObject> keeper = world.CreateObject("Keeper");
    world.DontDestroyOnLoad(keeper);
    // Static data belongs to no scene, so changing scenes must not reset it.
    AssetProbe::_Shared = 42;

    SceneManager::LoadScene(1);
    EXPECT_TRUE(manager) << "a load waits for the end of the frame";
    world.Step(kDt);
    EXPECT_FALSE(manager);
    EXPECT_FALSE(probe);
    EXPECT_EQ(AssetProbe::_Shared, 42);
    EXPECT_TRUE(keeper);
    EXPECT_TRUE(prefab) << "templates outlive scenes";
    EXPECT_NE(GameObject::Find("Spinner"), nullptr);
    Scene s = SceneManager::GetActiveScene();
    EXPECT_EQ(s.buildIndex, 1);
    EXPECT_EQ(s.name, "Second");
    EXPECT_EQ(s.path, "scenes/Second");
    // The very first load also tells systems to drop scene state, with no scene yet.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"unload ", "loaded First", "unload First",
                                                        "loaded Second"}));

    SceneManager::LoadScene("First");
    world.Step(kDt);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    EXPECT_FLOAT_EQ(SceneManager::GetActiveScene().settings["fog"]["density"].get<float>(), 0.02f);
    EXPECT_EQ(GameObject::Find("Spinner"), nullptr);
}

TEST_F(SceneLoads, AMissingOrBrokenSceneLeavesTheCurrentOne) {
    Open(0);
    Ref<GameObject> manager = GameObject::Find("Manager");
    // Requests for scenes that are not in the list and files that fail to load must end alike. An
    // unknown index gives no operation at all when asked for asynchronously, hence the null check
    // inside that case.
    struct Case {
        const char* what;
        std::function<void()> ask;
        const char* logged;
    } cases[] = {
        {"index past the end", [] { SceneManager::LoadScene(4); }, "build index 4"},
        {"negative index", [] { SceneManager::LoadScene(-1); }, "build index -1"},
        {"unknown name", [] { SceneManager::LoadScene("Nowhere"); }, "no scene \"Nowhere\""},
        {"async unknown index", [] { EXPECT_EQ(SceneManager::LoadSceneAsync(9), nullptr); },
         "build index 9"},
        {"bad value", [] { SceneManager::LoadScene("BadValue"); }, "/objects/0/components/0/count"},
        {"bad file", [] { SceneManager::LoadScene("Broken"); }, "Broken.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        c.ask();
        // All cases are stepped, so an error logged at the request and one logged during the load
        // are both seen, and one logged twice would break the count below.
        world.Step(kDt);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.logged), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("\"First\""), std::string::npos) << "names where it stays";
        EXPECT_TRUE(manager);
        EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
        EXPECT_EQ(GameObject::Find("Probe"), nullptr) << "nothing of the bad scene is left";
    }
    // Still holds the error of the last case, the broken file.
    EXPECT_NE(SceneManager::lastError().find("/objects/0/components/0/type"), std::string::npos);
}

TEST_F(SceneLoads, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    Open(0);
    Ref<GameObject> manager = GameObject::Find("Manager");
    std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync("Second");
    ASSERT_NE(op, nullptr);
    // Set before the first step, so that no end of frame can activate the scene.
    op->allowSceneActivation = false;
    EXPECT_EQ(op->progress(), 0.0f);
    for (int frame = 0; frame < 3; ++frame) {
        world.Step(kDt);
        EXPECT_FLOAT_EQ(op->progress(), 0.9f);
        EXPECT_FALSE(op->isDone());
        EXPECT_TRUE(manager);
        EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
        EXPECT_EQ(GameObject::Find("Probe"), nullptr) << "nothing of the bad scene is left";
    }
    // A load asked for meanwhile queues behind the held one.
    SceneManager::LoadScene(0);
    world.Step(kDt);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
    // The queued load is for First as well, so the name alone would not reveal a reload. That the
    // old manager is still alive does.
    EXPECT_TRUE(manager);

    op->allowSceneActivation = true;
    world.Step(kDt);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_TRUE(op->error().empty());
    EXPECT_FALSE(manager);
    // The queued plain load ran right after, in the same end of frame.
    EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
    // Second was active only within that one step, so this record is the only trace of it: both
    // loads ran in full, one after the other.
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"unload ", "loaded First", "unload First", "loaded Second",
                                        "unload Second", "loaded First"}));
}

TEST_F(SceneLoads, AsyncLoadOnARealWorkerThread) {
    SceneManager::SetDeterministicAsync(false);
    Open(0);
    std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(1);
    ASSERT_NE(op, nullptr);
    float last = 0;
    // How many frames the worker needs is not known, so the loop steps until the load is done.
    // Progress may stand still between frames but must not fall.
    while (!op->isDone()) {
        world.Step(kDt);
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");

    // Broken is in the build list, so an operation is returned and the failure shows up in it
    // later. It must count as done even then, or the loop below would not end.
    std::shared_ptr<AsyncOperation> bad = SceneManager::LoadSceneAsync("Broken");
    while (!bad->isDone()) world.Step(kDt);
    EXPECT_NE(bad->error().find("Broken.json"), std::string::npos) << bad->error();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
    EXPECT_NE(GameObject::Find("Spinner"), nullptr);
}

// The bundled demo scene, alone in a build list of its own (the game's list starts with the
// loading scene).
TEST(BundledDemo, LoadsAtIndexZeroAndSteps) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that go on at the same time out of each other's files.
    const fs::path root = fs::temp_directory_path() / ("cv_demo_" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    fs::copy_file(fs::path(CV_DEFAULT_ASSETS) / "scenes/Demo.json", root / "scenes/Demo.json",
                  fs::copy_options::overwrite_existing);
    std::ofstream(root / "scenes/build.json") << R"({"scenes": ["scenes/Demo"]})";
    World world;
    Resources::SetRoot(root);
    SceneManager::LoadScene(0);
    // Runs the waiting load without a step, so no time has passed in the scene before the ten
    // steps below.
    world.GetSystem<SceneSystem>()->ProcessPending();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Demo");
    GameObject* pivot = GameObject::Find("Pivot");
    ASSERT_NE(pivot, nullptr);
    for (int i = 0; i < 10; ++i) world.Step(0.02f);
    // Ten steps of 0.02 make 0.2 seconds; at 45 degrees a second the pivot has turned by 9
    // degrees.
    EXPECT_NEAR(pivot->transform()->localEulerAngles().y, 45.0f * 0.2f, 1e-3f);
    fs::remove_all(root);
}

}  // namespace
