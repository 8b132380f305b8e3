// Script "send" lines reach scene objects through named messages.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "tests/input/input_test_util.h"
#include "tests/support/registered.h"

using namespace cv;

namespace cvtest {
// A target whose messages leave traces a test can read: Boom counts its calls and Take keeps the
// latest argument.
class SendTarget : public Component {
    CV_COMPONENT(SendTarget)
  public:
    int booms = 0;
    int last = 0;
    void Boom() { ++booms; }
    void Take(int v) { last = v; }
};
// Adds no members of its own, so booms on a child can only rise through the inherited Boom.
class SendTargetChild : public SendTarget {
    CV_COMPONENT(SendTargetChild)
};
CVTEST_REGISTER(SendTarget, r) {
    r.Op("Boom", &SendTarget::Boom);
    r.Op("Take", &SendTarget::Take);
}
CVTEST_REGISTER(SendTargetChild, r) {
    // Names SendTarget as the base. No op is registered here, yet a send to component "SendTarget"
    // is expected to reach this class as well.
    r.Base<SendTarget>();
}
}  // namespace cvtest

using cvtest::SendTarget;
using cvtest::SendTargetChild;

namespace {
struct InputSend : ::testing::Test {
    World world;
    // Must stay declared after world: members are initialised in order, and this reference points
    // to a system that world creates.
    InputSystem& input = world.AddSystem<InputSystem>();
    void Run(const std::string& script) {
        input.AddScript(cvtest::Script(script));
        // Lines at t 0 are due in this very step, so one Run is enough to see their effect.
        world.Step(0.02f);
    }
};
}  // namespace

TEST_F(InputSend, ToTheFirstActiveObjectOfThatName) {
    // The inactive Canvas is created first, so a lookup that ignored the active state would pick
    // it and fail the check on h.
    GameObject* hidden = world.CreateObject("Canvas");
    auto* h = hidden->AddComponent<SendTarget>();
    hidden->SetActive(false);
    auto* a = world.CreateObject("Canvas")->AddComponent<SendTarget>();
    auto* b = world.CreateObject("Canvas")->AddComponent<SendTarget>();
    Run(R"({"t": 0, "send": {"object": "Canvas", "message": "Boom"}}
{"t": 0, "send": {"object": "Canvas", "message": "Take", "arg": 7}})");
    EXPECT_EQ(h->booms, 0) << "inactive objects are skipped";
    EXPECT_EQ(a->booms, 1);
    EXPECT_EQ(a->last, 7);
    EXPECT_EQ(b->booms, 0) << "only the first";
}

TEST_F(InputSend, ToEveryActiveObjectCarryingTheClassOrASubclass) {
    auto* a = world.CreateObject("A")->AddComponent<SendTarget>();
    GameObject* parent = world.CreateObject("P");
    // The child sits below a parent, so a search over root objects alone would miss it.
    auto* child = world.CreateObject("C", parent->transform())->AddComponent<SendTargetChild>();
    GameObject* off = world.CreateObject("Off");
    auto* o = off->AddComponent<SendTarget>();
    off->SetActive(false);
    Run(R"({"t": 0, "send": {"component": "SendTarget", "message": "Boom"}})");
    EXPECT_EQ(a->booms, 1);
    EXPECT_EQ(child->booms, 1);
    EXPECT_EQ(o->booms, 0);
}

TEST_F(InputSend, NoTargetLogsAndDoesNothing) {
    cvtest::LogCapture log;
    GameObject* off = world.CreateObject("Canvas");
    auto* t = off->AddComponent<SendTarget>();
    // The target exists and knows Boom; just its inactive object leaves both lines without a
    // receiver, and each way of addressing has its own log text.
    off->SetActive(false);
    Run(R"({"t": 0, "send": {"object": "Canvas", "message": "Boom"}}
{"t": 0, "send": {"component": "SendTarget", "message": "Boom"}})");
    EXPECT_EQ(t->booms, 0);
    EXPECT_TRUE(log.Has("no active object \"Canvas\""));
    EXPECT_TRUE(log.Has("no active object carries SendTarget"));
}

// Script times are unscaled: a paused game still gets its lines on time.
TEST_F(InputSend, ScriptRunsOnUnscaledTimeWhilePaused) {
    auto* a = world.CreateObject("Canvas")->AddComponent<SendTarget>();
    // A script driven by scaled time would stay at t 0 from here on. The scale is static, so the
    // test puts it back to 1 at the end.
    Time::SetTimeScale(0);
    input.AddScript(
        cvtest::Script(R"({"t": 0.05, "send": {"object": "Canvas", "message": "Boom"}})"));
    world.Step(0.02f);
    world.Step(0.02f);
    // The first two steps reach 0.02 and 0.04, both before t 0.05; the third reaches 0.06 and
    // delivers the line.
    EXPECT_EQ(a->booms, 0);
    world.Step(0.02f);
    EXPECT_EQ(a->booms, 1);
    Time::SetTimeScale(1);
}
