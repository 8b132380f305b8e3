/*
 * Steps a real World by hand-picked frame times and compares the animation events that fire with
 * an expected text log. A controller's events name operations, which reach the probe component
 * sitting on the same object as the animator; the probe appends to one static log, and reading
 * that log through the fixture empties it, so a check sees just what happened since the last read.
 * The first tests build their objects in code around one shared looping controller. The later ones
 * build them from scene JSON and controller files under a fixture root, to cover loading, cloning
 * and load errors.
 */
#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "tests/support/registered.h"

namespace cv {

// Receives animation events and writes "object.op[:arg]" to a shared log.
class AnimEventProbe : public Component {
    CV_COMPONENT(AnimEventProbe)
  public:
    // Static, so events of different objects land in one sequence and their relative order can be
    // checked. It outlives the world of a test, which is why SetUp clears it.
    static inline std::vector<std::string> log;
    // What "Act" does: 0 nothing, 1 destroy own object, 2 destroy it now,
    // 3 disable own animator, 4 disable the animator of `other`.
    int act = 0;
    // Has to be set before an Act with `act` 4 fires, since it is used there without a null check.
    Animator* other = nullptr;

    void Note(const std::string& s) { log.push_back(gameObject()->name + "." + s); }
    void Shot() { Note("Shot"); }
    void setpeedZ(int i) { Note("setpeedZ:" + std::to_string(i)); }
    // The note comes first because it reads the object's name, which may be gone after cases 1 and
    // 2. After the switch nothing touches the probe again, as case 2 destroys it while this call
    // is still running.
    void Act() {
        Note("Act");
        switch (act) {
            case 1:
                World::current().Destroy(gameObject());
                break;
            case 2:
                World::current().DestroyImmediate(gameObject());
                break;
            case 3:
                GetComponent<Animator>()->SetEnabled(false);
                break;
            case 4:
                other->SetEnabled(false);
                break;
        }
    }
};

// The strings are what a controller's "call" is matched against. NoSuchOp in the loop below is
// left out here on purpose, to give an event without a receiver.
CVTEST_REGISTER(AnimEventProbe, r) {
    r.Op("Shot", &AnimEventProbe::Shot);
    r.Op("setpeedZ", &AnimEventProbe::setpeedZ);
    r.Op("Act", &AnimEventProbe::Act);
}

namespace {

// A 1 s loop: Shot at 0.25, Act at 0.5, setpeedZ(1) at 0.75.
std::shared_ptr<const AnimatorController> Loop() {
    // Static, so repeated calls hand out the same controller; the swap test relies on that to set
    // the one already playing.
    static auto c = AnimatorController::FromJson(Json::parse(R"({
      "parameters": [{"name": "Fire", "type": "bool"}],
      "layers": [{"name": "Base", "states": [{"name": "Loop", "length": 1, "events": [
        {"time": 0.25, "call": "Shot"}, {"time": 0.5, "call": "Act"},
        {"time": 0.75, "call": "setpeedZ", "int": 1}, {"time": 0.9, "call": "NoSuchOp"}]}]}]})"),
                                                 LoadContext("loop.json"));
    return c;
}

class AnimatorWorld : public ::testing::Test {
  protected:
    // Long frames are the point here; the default cap on frame time would cut them.
    World world{WorldOptions{.maxFrameDelta = 10}};
    AnimationSystem& system = world.AddSystem<AnimationSystem>();

    void SetUp() override { AnimEventProbe::log.clear(); }
    // The time scale is global and one test leaves it at 0, which would freeze the tests after it.
    void TearDown() override { Time::SetTimeScale(1); }

    // Plain pointers to things living in the world. Once an Act has destroyed the object, none of
    // the three may be used.
    struct Rig {
        GameObject* go;
        AnimEventProbe* probe;
        Animator* animator;
    };
    // The order of the calls matters to tests with two rigs, because events are expected in
    // creation order.
    Rig Make(const std::string& name, int act = 0) {
        GameObject* go = world.CreateObject(name);
        auto* probe = go->AddComponent<AnimEventProbe>();
        probe->act = act;
        auto* a = go->AddComponent<Animator>();
        a->SetController(Loop());
        return {go, probe, a};
    }
    std::string Log() {
        std::string out;
        for (auto& s : AnimEventProbe::log) out += (out.empty() ? "" : " ") + s;
        AnimEventProbe::log.clear();
        return out;
    }
};

TEST_F(AnimatorWorld, EventsCallOperationsByNameWithGameTime) {
    Rig r = Make("Body");
    // 0.6 s passes 0.25 and 0.5 but stops short of 0.75, which the next step reaches at 0.8.
    world.Step(0.6f);
    EXPECT_EQ(Log(), "Body.Shot Body.Act");
    world.Step(0.2f);
    EXPECT_EQ(Log(), "Body.setpeedZ:1");  // and NoSuchOp later reaches nobody, harmlessly

    // Animator speed and the time scale both stretch playback.
    r.animator->speed = 0.5f;
    Time::SetTimeScale(0.5f);
    world.Step(1.0f);  // 0.25 s of state time: 0.8 -> 1.05
    EXPECT_EQ(Log(), "");
    // The normalized time keeps counting past 1 instead of wrapping. The step also crossed 0.9,
    // where NoSuchOp logs nothing, and ended before the next Shot at 1.25.
    EXPECT_NEAR(r.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.05, 1e-5);
    Time::SetTimeScale(0);
    world.Step(1.0f);
    EXPECT_EQ(Log(), "");
}

TEST_F(AnimatorWorld, FrozenWhileDisabledOrInactive) {
    Rig r = Make("Body");
    world.Step(0.4f);
    Log();
    // Both passes use the same rig, so the second one also shows that freezing and thawing the
    // first time moved the clock by nothing.
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "disabled" : "inactive");
        if (way == 0)
            r.animator->SetEnabled(false);
        else
            r.go->SetActive(false);
        // Running, this step would cover three whole loops and log nine events.
        world.Step(3.0f);
        EXPECT_EQ(Log(), "");
        EXPECT_NEAR(r.animator->GetCurrentAnimatorStateInfo(0).time, 0.4, 1e-5);
        // Parameters can still be set while frozen.
        r.animator->SetBool("Fire", true);
        EXPECT_TRUE(r.animator->GetBool("Fire"));
        if (way == 0)
            r.animator->SetEnabled(true);
        else
            r.go->SetActive(true);
    }
    world.Step(0.2f);  // resumes where it stopped
    EXPECT_EQ(Log(), "Body.Act");
}

struct DestroyCase {
    const char* name;
    int act;
};
// GoogleTest finds this by its signature and prints the case name in failures instead of the raw
// bytes of the struct.
void PrintTo(const DestroyCase& c, std::ostream* os) {
    *os << c.name;
}

class EventEndsItsAnimator : public AnimatorWorld,
                             public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(EventEndsItsAnimator, NoMoreEventsAndOthersPlayOn) {
    // A long frame: the loop would fire Act and its followers three times over.
    Rig first = Make("A", GetParam().act);
    Rig second = Make("B");
    // B passes 0.25, 0.5 and 0.75 in each of three loops, up to 2.75. A must stop at its first
    // Act, in the middle of the frame, whichever way it was ended. The next step takes B from 2.9
    // to 3.9, one more round.
    world.Step(2.9f);
    EXPECT_EQ(Log(),
              "A.Shot A.Act "
              "B.Shot B.Act B.setpeedZ:1 B.Shot B.Act B.setpeedZ:1 B.Shot B.Act B.setpeedZ:1");
    world.Step(1.0f);
    EXPECT_EQ(Log(), "B.Shot B.Act B.setpeedZ:1");
    (void)first;
    (void)second;
}

INSTANTIATE_TEST_SUITE_P(Animator, EventEndsItsAnimator,
                         ::testing::Values(DestroyCase{"DestroysItsObject", 1},
                                           DestroyCase{"DestroysItsObjectNow", 2},
                                           DestroyCase{"DisablesItsAnimator", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorWorld, CreationOrderSurvivesReenablingAndSkipsDisabledPeers) {
    Rig a = Make("A", 4);
    Rig b = Make("B");
    a.probe->other = b.animator;
    a.animator->SetEnabled(false);
    a.animator->SetEnabled(true);  // registered again, still first
    world.Step(0.6f);
    EXPECT_EQ(Log(), "A.Shot A.Act");  // A's Act froze B before its turn
    b.animator->SetEnabled(true);
    a.probe->act = 0;
    world.Step(0.3f);  // B missed the last frame: it starts from 0
    EXPECT_EQ(Log(), "A.setpeedZ:1 B.Shot");
    // Disabling and enabling again must neither leave a second entry behind nor lose one.
    EXPECT_EQ(system.size(), 2u);
}

TEST_F(AnimatorWorld, ControllerSwapAtRunTimeKeepsValues) {
    Rig r = Make("Body");
    r.animator->SetBool("Fire", true);
    auto other = AnimatorController::FromJson(Json::parse(R"({
      "parameters": [{"name": "Fire", "type": "bool"}],
      "layers": [{"name": "Base", "states": [{"name": "Aim", "length": 1,
        "events": [{"time": 0, "call": "Shot"}]}]}]})"),
                                              LoadContext("other.json"));
    world.Step(0.3f);
    Log();
    r.animator->SetController(Loop());  // the one it plays: nothing restarts
    EXPECT_NEAR(r.animator->GetCurrentAnimatorStateInfo(0).time, 0.3, 1e-5);
    r.animator->SetController(other);
    // Both controllers declare Fire as a bool, so the value carries over while the state changes
    // to that of the new controller.
    EXPECT_TRUE(r.animator->GetBool("Fire"));
    EXPECT_TRUE(r.animator->IsInState("Aim"));
    // The event at time 0 has to fire on the first step after the swap, though playback starts
    // exactly on it.
    world.Step(0.1f);
    EXPECT_EQ(Log(), "Body.Shot");
}

// --- from data ---

const std::filesystem::path kRoot = std::filesystem::path(CV_TEST_FIXTURES) / "animation";

class AnimatorData : public AnimatorWorld {
  protected:
    void SetUp() override {
        AnimatorWorld::SetUp();
        Resources::SetRoot(kRoot);
    }
    void TearDown() override {
        // The asset root is shared by the whole process, so later tests need the default back.
        Resources::SetRoot(CV_DEFAULT_ASSETS);
        AnimatorWorld::TearDown();
    }
    // `animator` is a piece of JSON, fields without braces, pasted into the Animator component.
    // The probe comes first, which puts the animator at /objects/0/components/1 in error pointers.
    GameObject* Build(const std::string& animator) {
        Json doc = Json::parse(R"({"name": "T", "objects": [{"name": "Body", "components": [
            {"type": "AnimEventProbe"}, {"type": "Animator", )" +
                               animator + "}]}]}");
        return SceneLoader::BuildScene(SceneLoader::PrepareScene(kRoot, doc, "mem.json"))
            .roots.at(0);
    }
};

TEST_F(AnimatorData, AnimatorNamesItsControllerByPathAndClonesKeepIt) {
    GameObject* body = Build(R"("controller": "Animators/Probe", "speed": 2)");
    Animator* a = body->GetComponent<Animator>();
    ASSERT_TRUE(a->controller);
    EXPECT_EQ(a->controller.path, "Animators/Probe");
    // The copy must take over the speed as well: at speed 1 it would be at 0.2 s after the step,
    // short of the Shot at 0.25.
    GameObject* copy = world.Instantiate(body);
    world.Step(0.2f);  // speed 2: 0.4 s in, past the shot at 0.25
    EXPECT_EQ(Log(), "Body.Shot Body(Clone).Shot");
    EXPECT_EQ(copy->GetComponent<Animator>()->controller.get(), a->controller.get());  // cached
}

TEST_F(AnimatorData, BadControllerStopsTheLoadNamingItsFile) {
    // Expected is the file that holds the fault: the controller file when its content is wrong,
    // but the scene document when the reference itself has the wrong type.
    struct {
        const char* animator;
        const char* file;
        const char* pointer;
    } cases[] = {
        {R"("controller": "Animators/Bad")", "Animators/Bad.json", "/layers/0/states/0/length"},
        {R"("controller": "Animators/Missing")", "Animators/Missing.json", ""},
        {R"("controller": 3)", "mem.json", "/objects/0/components/1/controller"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.animator);
        try {
            Build(c.animator);
            // Reached only if Build returns normally. An exception other than LoadError is not
            // caught here and fails the test by itself.
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            EXPECT_TRUE(e.file().ends_with(c.file)) << e.what();
            EXPECT_EQ(e.pointer(), c.pointer) << e.what();
        }
    }
}

}  // namespace
}  // namespace cv
