#include "engine/animation/animator_runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace cv {
namespace {

std::shared_ptr<const AnimatorController> Make(const std::string& json) {
    return AnimatorController::FromJson(Json::parse(json), LoadContext("test.json"));
}

// One layer "Base" with the given parameters, states and transitions.
std::shared_ptr<const AnimatorController> OneLayer(const std::string& params,
                                                   const std::string& states,
                                                   const std::string& transitions = "") {
    return Make(R"({"parameters": [)" + params + R"(], "layers": [{"name": "Base", "states": [)" +
                states + R"(], "transitions": [)" + transitions + "]}]}");
}

// Plays a runtime and records its events as "op" or "op:arg".
struct Rig {
    AnimatorRuntime rt;
    std::vector<std::string> events;
    std::function<bool(const AnimationEvent&)> hook;  // runs after recording

    explicit Rig(std::shared_ptr<const AnimatorController> c) { rt.SetController(std::move(c)); }

    bool Step(double dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            bool go = rt.Advance(dt, [this](const AnimationEvent& e) {
                std::string s = e.op;
                if (auto* v = std::get_if<int>(&e.arg)) s.append(":").append(std::to_string(*v));
                if (auto* v = std::get_if<std::string>(&e.arg)) s.append(":").append(*v);
                events.push_back(s);
                return hook ? hook(e) : true;
            });
            if (!go) return false;
        }
        return true;
    }
    // The events since the last call, space separated.
    std::string Take() {
        std::string out;
        for (auto& e : events) out += (out.empty() ? "" : " ") + e;
        events.clear();
        return out;
    }
    std::string State(int layer = 0) const { return std::string(rt.GetCurrentStateName(layer)); }
};

// --- event timing ---

struct TimingCase {
    const char* name;
    const char* state;  // one state's JSON
    double dt;
    int frames;
    const char* expected;
};
void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.name;
}

class EventTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(EventTiming, FiresOncePerCrossingInOrder) {
    const TimingCase& c = GetParam();
    Rig rig(OneLayer("", c.state));
    rig.Step(c.dt, c.frames);
    EXPECT_EQ(rig.Take(), c.expected);
}

// A looping state of 1 s with events at its start, middle and end.
constexpr const char* kLoop3 =
    R"({"name": "S", "length": 1, "events": [
        {"time": 1, "call": "end"}, {"time": 0, "call": "start"}, {"time": 0.5, "call": "mid"}]})";

INSTANTIATE_TEST_SUITE_P(
    Animator, EventTiming,
    ::testing::Values(
        // Entering fires the event at 0 once, even when no time passes.
        TimingCase{"EntryAtZero", kLoop3, 0.0, 3, "start"},
        TimingCase{"SmallFrames", kLoop3, 0.1, 12, "start mid end start"},
        // One frame over two and a half loops: once per loop, and at each wrap
        // the end of a cycle comes before the start of the next.
        TimingCase{"LongFrame", kLoop3, 2.6, 1, "start mid end start mid end start mid"},
        // 615 frames of 1/60 s (float, as frame times are): 10.25 s.
        TimingCase{"FloatFrames",
                   R"({"name": "S", "length": 1, "events": [{"time": 0.5, "call": "m"}]})",
                   double(1.0f / 60.0f), 615, "m m m m m m m m m m"},
        TimingCase{"NonLoopHoldsAtEnd",
                   R"({"name": "S", "length": 1, "loop": false, "events": [
                       {"time": 0, "call": "a"}, {"time": 1, "call": "b"}]})",
                   7.0, 1, "a b"},
        // Events at the same moment keep their file order; arguments pass through.
        TimingCase{"SameMomentArgs",
                   R"({"name": "S", "length": 1, "loop": false, "events": [
                       {"time": 0.5, "call": "setpeedZ", "int": 1},
                       {"time": 0.5, "call": "say", "string": "hi"}]})",
                   0.5, 1, "setpeedZ:1 say:hi"},
        // State speed 2 plays two cycles per second.
        TimingCase{"StateSpeed",
                   R"({"name": "S", "length": 1, "speed": 2, "events": [
                       {"time": 0.5, "call": "m"}]})",
                   0.25, 8, "m m m m"},
        TimingCase{"SpeedZeroIsFrozen",
                   R"({"name": "S", "length": 1, "speed": 0, "events": [
                       {"time": 0, "call": "a"}, {"time": 0.1, "call": "b"}]})",
                   1.0, 5, "a"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnimatorRuntime, NegativeStepCountsAsZero) {
    Rig rig(OneLayer("", kLoop3));
    rig.Step(0.4);
    rig.Take();
    rig.Step(-5.0);
    EXPECT_EQ(rig.Take(), "");
    EXPECT_DOUBLE_EQ(rig.rt.GetStateInfo(0).time, 0.4);
}

// --- transitions ---

// The weapon pattern: hold "Fire" to loop the shot; letting go finishes the
// cycle. "Reload" plays once; its last moment re-arms the weapon.
constexpr const char* kWeaponParams =
    R"({"name": "Fire", "type": "bool"}, {"name": "Reload", "type": "bool"})";
constexpr const char* kWeaponStates = R"(
    {"name": "Idle", "length": 1},
    {"name": "Fire", "length": 0.25, "events": [{"time": 0.05, "call": "PistolFire"}]},
    {"name": "Reload", "length": 1, "loop": false,
     "events": [{"time": 1, "call": "FireEnable"}]})";
constexpr const char* kWeaponTransitions = R"(
    {"from": "any", "to": "Reload", "conditions": [{"param": "Reload", "op": "if"}]},
    {"from": "Idle", "to": "Fire", "conditions": [{"param": "Fire", "op": "if"}]},
    {"from": "Fire", "to": "Idle", "conditions": [{"param": "Fire", "op": "ifNot"}],
     "exitTime": 1, "duration": 0.1},
    {"from": "Reload", "to": "Idle", "exitTime": 1})";

TEST(AnimatorRuntime, ReleasingFireFinishesTheCycle) {
    Rig rig(OneLayer(kWeaponParams, kWeaponStates, kWeaponTransitions));
    rig.Step(0.1);
    EXPECT_EQ(rig.State(), "Idle");
    rig.rt.SetBool("Fire", true);
    rig.Step(0.1, 6);  // Fire entered at the start of the first frame: shots at 0.05, 0.3, 0.55
    EXPECT_EQ(rig.Take(), "PistolFire PistolFire PistolFire");
    rig.rt.SetBool("Fire", false);
    rig.Step(0.1);  // 0.7: the third cycle ends at 0.75
    EXPECT_EQ(rig.State(), "Fire");
    rig.Step(0.1);  // 0.8: left at 0.75, before the next shot at 0.8
    EXPECT_EQ(rig.State(), "Idle");
    EXPECT_NEAR(rig.rt.GetStateInfo(0).time, 0.05, 1e-9);  // the rest of the frame went on
    rig.Step(1.0);
    EXPECT_EQ(rig.Take(), "");
}

TEST(AnimatorRuntime, EventAtExitMomentFiresBeforeLeaving) {
    Rig rig(OneLayer(kWeaponParams, kWeaponStates, kWeaponTransitions));
    // FireEnable clears "Reload", as the weapon code does on reload completion;
    // otherwise the any-state transition would go straight back to Reload.
    rig.hook = [&](const AnimationEvent& e) {
        if (e.op == "FireEnable") rig.rt.SetBool("Reload", false);
        return true;
    };
    rig.rt.SetBool("Reload", true);
    rig.Step(0.3);
    EXPECT_EQ(rig.State(), "Reload");
    rig.Step(2.0);  // past the end in one frame
    EXPECT_EQ(rig.Take(), "FireEnable");
    EXPECT_EQ(rig.State(), "Idle");
    EXPECT_NEAR(rig.rt.GetStateInfo(0).time, 1.3, 1e-9);
}

struct ExitCase {
    const char* name;
    bool loop;
    double exitTime;  // state A is 1 s long
    double setAt;     // the condition is set before the frame starting here
    double leftAt;    // end of the first frame found in B (0.125 s frames)
    double inB;       // time B has played by then
};
void PrintTo(const ExitCase& c, std::ostream* os) {
    *os << c.name;
}

class ExitTimes : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitTimes, LeavesAtTheRightMoment) {
    const ExitCase& c = GetParam();
    Rig rig(OneLayer(R"({"name": "Go", "type": "bool"})",
                     std::string(R"({"name": "A", "length": 1, "loop": )") +
                         (c.loop ? "true" : "false") + R"(}, {"name": "B", "length": 10})",
                     R"({"from": "A", "to": "B", "exitTime": )" + std::to_string(c.exitTime) +
                         R"(, "conditions": [{"param": "Go", "op": "if"}]})"));
    double t = 0;
    while (t < 8 && rig.State() == "A") {
        if (t >= c.setAt) rig.rt.SetBool("Go", true);
        rig.Step(0.125);
        t += 0.125;
    }
    ASSERT_EQ(rig.State(), "B");
    EXPECT_DOUBLE_EQ(t, c.leftAt);
    EXPECT_NEAR(rig.rt.GetStateInfo(0).time, c.inB, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Animator, ExitTimes,
                         ::testing::Values(
                             // Looping: only as playback passes the fraction in some cycle.
                             ExitCase{"LoopWaitsForNextCycle", true, 0.4, 0.5, 1.5, 0.1},
                             ExitCase{"LoopSameCycle", true, 0.4, 0.25, 0.5, 0.1},
                             ExitCase{"LoopWholeCyclesEnd", true, 2.0, 0.0, 2.0, 0.0},
                             ExitCase{"LoopFractionAfterCycles", true, 1.3, 1.5, 2.375, 0.075},
                             // Not looping: at any check once the fraction has passed.
                             ExitCase{"OnceAfterPassing", false, 0.4, 0.75, 0.875, 0.125},
                             ExitCase{"OnceBeyondTheEnd", false, 1.5, 0.0, 1.5, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnimatorRuntime, ExitAtCycleEndDropsTheNextStartEvent) {
    // A shot at the start of every cycle: leaving at the end of a cycle must
    // not fire the start of a cycle that never plays.
    Rig rig(OneLayer(R"({"name": "Fire", "type": "bool", "default": true})",
                     R"({"name": "Fire", "length": 0.5, "events": [{"time": 0, "call": "shot"}]},
                        {"name": "Idle", "length": 1})",
                     R"({"from": "Fire", "to": "Idle", "exitTime": 1,
                         "conditions": [{"param": "Fire", "op": "ifNot"}]})"));
    rig.Step(0.4);
    rig.rt.SetBool("Fire", false);
    rig.Step(3.0);
    EXPECT_EQ(rig.Take(), "shot");
    EXPECT_EQ(rig.State(), "Idle");
}

TEST(AnimatorRuntime, StateEnteredIsNotLeftAtTheSameMoment) {
    // A -> B -> A with no time: each hop waits for the next check, so a step
    // makes at most one hop here instead of spinning.
    Rig rig(OneLayer(R"({"name": "Go", "type": "bool", "default": true})",
                     R"({"name": "A", "length": 1}, {"name": "B", "length": 1})",
                     R"({"from": "A", "to": "B", "conditions": [{"param": "Go", "op": "if"}]},
                        {"from": "B", "to": "A", "conditions": [{"param": "Go", "op": "if"}]})"));
    rig.Step(0.1);
    EXPECT_EQ(rig.State(), "B");
    rig.Step(0.1);
    EXPECT_EQ(rig.State(), "A");
}

// --- triggers ---

constexpr const char* kHurtParams =
    R"({"name": "AmorHurt", "type": "trigger"}, {"name": "Dead", "type": "int"})";
constexpr const char* kHurtStates = R"(
    {"name": "Walk", "length": 1},
    {"name": "Hurt", "length": 0.5, "loop": false, "events": [{"time": 0, "call": "flinch"}]},
    {"name": "Die", "length": 1, "loop": false})";

TEST(AnimatorRuntime, TriggerIsConsumedByTheTransitionThatUsesIt) {
    Rig rig(OneLayer(kHurtParams, kHurtStates, R"(
        {"from": "any", "to": "Hurt", "conditions": [{"param": "AmorHurt", "op": "if"}]},
        {"from": "Hurt", "to": "Walk", "exitTime": 1})"));
    rig.rt.SetTrigger("AmorHurt");
    rig.rt.SetTrigger("AmorHurt");  // set twice: still one hit
    EXPECT_TRUE(rig.rt.GetBool("AmorHurt"));
    rig.Step(0.1);
    EXPECT_EQ(rig.State(), "Hurt");
    EXPECT_FALSE(rig.rt.GetBool("AmorHurt"));
    rig.Step(0.1, 10);
    EXPECT_EQ(rig.State(), "Walk");
    EXPECT_EQ(rig.Take(), "flinch");

    // Reset before any step: nothing happens.
    rig.rt.SetTrigger("AmorHurt");
    rig.rt.ResetTrigger("AmorHurt");
    rig.Step(0.1);
    EXPECT_EQ(rig.State(), "Walk");
}

TEST(AnimatorRuntime, TriggerWaitsUntilATransitionCanUseIt) {
    // Blocked while dying (the "Dead" condition fails): the trigger stays set,
    // and a transition with an unmet second condition does not consume it.
    Rig rig(OneLayer(kHurtParams, kHurtStates, R"(
        {"from": "any", "to": "Die", "conditions": [{"param": "Dead", "op": "greater", "value": 0}]},
        {"from": "Walk", "to": "Hurt", "conditions": [
            {"param": "AmorHurt", "op": "if"}, {"param": "Dead", "op": "equals", "value": 0}]})"));
    rig.rt.SetInteger("Dead", 2);
    rig.rt.SetTrigger("AmorHurt");
    rig.Step(0.1, 3);
    EXPECT_EQ(rig.State(), "Die");
    EXPECT_TRUE(rig.rt.GetBool("AmorHurt"));
    rig.rt.SetInteger("Dead", 0);
    rig.rt.Play("Walk");
    EXPECT_EQ(rig.State(), "Walk");
    rig.Step(0.1);
    EXPECT_EQ(rig.State(), "Hurt");
    EXPECT_FALSE(rig.rt.GetBool("AmorHurt"));
}

// --- any state ---

TEST(AnimatorRuntime, AnyStateComesFirstAndRestartsOnlyWhenAllowed) {
    for (bool toSelf : {false, true}) {
        SCOPED_TRACE(toSelf ? "toSelf" : "no toSelf");
        Rig rig(OneLayer(kHurtParams, kHurtStates,
                         std::string(R"(
            {"from": "Walk", "to": "Die", "conditions": [{"param": "AmorHurt", "op": "if"}]},
            {"from": "any", "to": "Hurt", "toSelf": )") +
                             (toSelf ? "true" : "false") + R"(,
             "conditions": [{"param": "AmorHurt", "op": "if"}]})"));
        rig.rt.SetTrigger("AmorHurt");
        rig.Step(0.1);
        EXPECT_EQ(rig.State(), "Hurt");  // listed second, checked first
        rig.rt.SetTrigger("AmorHurt");
        rig.Step(0.1);
        EXPECT_EQ(rig.Take(), toSelf ? "flinch flinch" : "flinch");
        EXPECT_EQ(rig.rt.GetBool("AmorHurt"), !toSelf);
        EXPECT_NEAR(rig.rt.GetStateInfo(0).time, toSelf ? 0.1 : 0.2, 1e-9);
    }
}

// --- layers ---

constexpr const char* kTwoLayers = R"({
    "parameters": [{"name": "Walk", "type": "bool"}, {"name": "Speed", "type": "float", "default": 1.5},
                   {"name": "Attack", "type": "int", "default": 3}],
    "layers": [
      {"name": "Base", "defaultState": "Idle", "states": [
         {"name": "Walk", "length": 1}, {"name": "Idle", "length": 1, "events": [{"time": 0.5, "call": "base"}]}]},
      {"name": "Hit", "weight": 0, "states": [
         {"name": "None", "length": 1, "events": [{"time": 0.5, "call": "hit"}]},
         {"name": "Shock", "length": 0.5}]}]})";

TEST(AnimatorRuntime, LayerWeightsAreForDrawingOnly) {
    Rig rig(Make(kTwoLayers));
    ASSERT_EQ(rig.rt.layerCount(), 2);
    EXPECT_EQ(rig.rt.GetLayerIndex("Hit"), 1);
    EXPECT_EQ(rig.rt.GetLayerIndex("Nope"), -1);
    EXPECT_EQ(rig.rt.GetLayerWeight(0), 1.0f);
    EXPECT_EQ(rig.rt.GetLayerWeight(1), 0.0f);
    EXPECT_EQ(rig.State(0), "Idle");
    EXPECT_EQ(rig.State(1), "None");

    // A weightless layer still plays; base events come first in a step.
    rig.Step(1.0);
    EXPECT_EQ(rig.Take(), "base hit");

    for (auto [set, got] : {std::pair{0.4f, 0.4f}, {1.7f, 1.0f}, {-2.0f, 0.0f}}) {
        rig.rt.SetLayerWeight(1, set);
        EXPECT_EQ(rig.rt.GetLayerWeight(1), got) << set;
    }
    rig.rt.SetLayerWeight(5, 1.0f);  // no such layer: ignored
    EXPECT_EQ(rig.rt.GetLayerWeight(5), 0.0f);
}

TEST(AnimatorRuntime, PlayPicksTheLayerAndTheStartingPoint) {
    Rig rig(Make(kTwoLayers));
    EXPECT_TRUE(rig.rt.Play("Shock"));  // -1: the first layer that has it
    EXPECT_EQ(rig.State(1), "Shock");
    EXPECT_FALSE(rig.rt.Play("Shock", 0));
    EXPECT_FALSE(rig.rt.Play("Nowhere"));
    EXPECT_EQ(rig.State(0), "Idle");

    // Half way in: the event at 0.5 fires as the moment is reached, once.
    rig.rt.Play("Idle", 0, 0.5f);
    rig.rt.Play("None", 1, 0.75f);
    EXPECT_DOUBLE_EQ(rig.rt.GetStateInfo(0).normalizedTime, 0.5);
    rig.Step(0.5);
    EXPECT_EQ(rig.Take(), "base");
    // Playing the current state again restarts it.
    rig.rt.Play("Idle", 0);
    rig.Step(0.5);
    EXPECT_EQ(rig.Take(), "base hit");

    AnimatorStateInfo info = rig.rt.GetStateInfo(1);
    EXPECT_TRUE(info.IsName("None"));
    EXPECT_NEAR(info.normalizedTime, 1.75, 1e-9);
    EXPECT_NEAR(info.Phase(), 0.75, 1e-9);
    EXPECT_FALSE(rig.rt.GetStateInfo(7).state);
}

// --- controller swaps ---

TEST(AnimatorRuntime, SwappingControllersKeepsMatchingParameters) {
    Rig rig(Make(kTwoLayers));
    rig.rt.SetBool("Walk", true);
    rig.rt.SetFloat("Speed", 0.25f);
    rig.rt.SetInteger("Attack", 5);
    rig.rt.SetLayerWeight(1, 0.8f);
    rig.rt.Play("Walk");
    rig.Step(0.3);

    // "Walk" same type: kept. "Speed" now an int: default. "Attack" gone.
    rig.rt.SetController(
        OneLayer(R"({"name": "Walk", "type": "bool"},
                                     {"name": "Speed", "type": "int", "default": 7},
                                     {"name": "Reload", "type": "bool", "default": true})",
                 R"({"name": "Aim", "length": 1, "events": [{"time": 0, "call": "aim"}]})"));
    EXPECT_TRUE(rig.rt.GetBool("Walk"));
    EXPECT_EQ(rig.rt.GetInteger("Speed"), 7);
    EXPECT_TRUE(rig.rt.GetBool("Reload"));
    EXPECT_FALSE(rig.rt.HasParameter("Attack"));
    EXPECT_EQ(rig.rt.GetInteger("Attack"), 0);
    EXPECT_EQ(rig.rt.layerCount(), 1);
    EXPECT_EQ(rig.State(), "Aim");
    EXPECT_DOUBLE_EQ(rig.rt.GetStateInfo(0).time, 0);
    rig.Step(0.1);
    EXPECT_EQ(rig.Take(), "aim");

    // Swapping back restarts the layers with their data weights.
    rig.rt.SetController(Make(kTwoLayers));
    EXPECT_TRUE(rig.rt.GetBool("Walk"));
    EXPECT_EQ(rig.rt.GetFloat("Speed"), 1.5f);
    EXPECT_EQ(rig.rt.GetLayerWeight(1), 0.0f);
    EXPECT_EQ(rig.State(0), "Idle");

    rig.rt.SetController(nullptr);
    EXPECT_EQ(rig.rt.layerCount(), 0);
    EXPECT_FALSE(rig.rt.GetBool("Walk"));
    EXPECT_TRUE(rig.Step(1.0));
}

TEST(AnimatorRuntime, WrongNamesAndTypesChangeNothing) {
    Rig rig(Make(kTwoLayers));
    rig.rt.SetFloat("Walk", 1.0f);    // a bool
    rig.rt.SetTrigger("Walk");        // not a trigger
    rig.rt.SetInteger("Missing", 1);  // absent
    EXPECT_FALSE(rig.rt.GetBool("Walk"));
    EXPECT_EQ(rig.rt.GetFloat("Walk"), 0.0f);
    EXPECT_EQ(rig.rt.GetInteger("Attack"), 3);
}

// --- events that act on the animator ---

TEST(AnimatorRuntime, SinkStoppingEndsTheStepAtOnce) {
    Rig rig(OneLayer("", kLoop3));
    rig.hook = [](const AnimationEvent& e) { return e.op != "mid"; };  // the owner died at "mid"
    EXPECT_FALSE(rig.Step(5.0));
    EXPECT_EQ(rig.Take(), "start mid");
}

TEST(AnimatorRuntime, EventsMayPlayOrSwapControllers) {
    Rig rig(Make(kTwoLayers));
    auto other =
        OneLayer("", R"({"name": "Other", "length": 1, "events": [{"time": 0, "call": "o"}]})");
    rig.hook = [&](const AnimationEvent& e) {
        if (e.op == "base") rig.rt.Play("Walk", 0);  // the rest of layer 0's step is dropped
        if (e.op == "hit") rig.rt.SetController(other);
        return true;
    };
    rig.Step(0.75);
    EXPECT_EQ(rig.Take(), "base hit");  // layer 1 still ran this step
    EXPECT_EQ(rig.State(), "Other");
    rig.Step(0.1);
    EXPECT_EQ(rig.Take(), "o");
}

}  // namespace
}  // namespace cv
