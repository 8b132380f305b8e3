/*
 * Checks how JSON text becomes an animator controller. One test loads a document with parameters,
 * states, events and transitions and inspects the resulting structure; a table of broken documents
 * then checks that each is refused with the right file, place and wording; the last test loads a
 * real asset. All of them go through AnimatorController::FromJson with a LoadContext that carries
 * the file name.
 */
#include "engine/animation/animator_controller.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <variant>

namespace cv {
namespace {

// Json::parse runs first, so the text must be well-formed JSON; what the tests exercise is the
// content. The fixed file name is the one BadController expects back from the error.
std::shared_ptr<AnimatorController> Parse(const std::string& json) {
    return AnimatorController::FromJson(Json::parse(json), LoadContext("Animators/Test.json"));
}

// The document is arranged so that file order and loaded order differ: the default state is the
// second one, the latest event is listed first and the "any" transition last. State "A" gives only
// its name, which exposes the default values.
TEST(AnimatorController, ReadsEveryPart) {
    auto c = Parse(R"({
      "parameters": [{"name": "Fire", "type": "bool", "default": true},
                     {"name": "Attack", "type": "int", "default": 2},
                     {"name": "Blend", "type": "float", "default": 0.5},
                     {"name": "AmorHurt", "type": "trigger"}],
      "layers": [{"name": "Base", "weight": 0.5, "defaultState": "B",
        "states": [{"name": "A"},
                   {"name": "B", "length": 2, "loop": false, "speed": 1.5, "events": [
                     {"time": 1.5, "call": "late", "string": "x"},
                     {"time": 0.5, "call": "setpeedZ", "int": 1},
                     {"time": 0.5, "call": "blend", "float": 0.25}]}],
        "transitions": [
          {"from": "A", "to": "B", "exitTime": 0.9, "duration": 0.2,
           "conditions": [{"param": "Attack", "op": "greater", "value": 0}]},
          {"from": "any", "to": "A", "toSelf": true,
           "conditions": [{"param": "AmorHurt", "op": "if"}]}]}]})");
    // Stops the test here on a wrong count, because the lines below index up to 3.
    ASSERT_EQ(c->parameters.size(), 4u);
    EXPECT_TRUE(c->parameters[0].defaultValue.b);
    EXPECT_EQ(c->parameters[1].defaultValue.i, 2);
    // 0.5 has an exact binary form, so plain equality works; the same goes for the other floats
    // compared this way.
    EXPECT_EQ(c->parameters[2].defaultValue.f, 0.5f);
    EXPECT_EQ(c->parameters[3].type, AnimatorParamType::Trigger);
    // The result is the position in the file, 2 for the third parameter. Names are case-sensitive,
    // and -1 means not found.
    EXPECT_EQ(c->FindParameter("Blend"), 2);
    EXPECT_EQ(c->FindParameter("blend"), -1);

    const AnimatorLayerData& l = c->layers.at(0);
    EXPECT_EQ(l.weight, 0.5f);
    // The name "B" is resolved to its index among the layer's states.
    EXPECT_EQ(l.defaultState, 1);
    EXPECT_EQ(l.states[0].length, 1.0);  // defaults
    EXPECT_TRUE(l.states[0].loop);
    const AnimatorStateData& b = l.states[1];
    EXPECT_FALSE(b.loop);
    EXPECT_EQ(b.speed, 1.5f);
    // Sorted by time, file order kept among equal times.
    ASSERT_EQ(b.events.size(), 3u);
    // The file lists times 1.5, 0.5, 0.5; loaded, they run setpeedZ, blend, late. A sort that did
    // not keep equal times in order could swap the first two.
    EXPECT_EQ(b.events[0].op, "setpeedZ");
    // std::get throws if the variant holds another type, so this also proves that "int" was stored
    // as an int and not as a float.
    EXPECT_EQ(std::get<int>(b.events[0].arg), 1);
    EXPECT_EQ(std::get<float>(b.events[1].arg), 0.25f);
    EXPECT_EQ(std::get<std::string>(b.events[2].arg), "x");

    // Any-state transitions are moved first.
    ASSERT_EQ(l.transitions.size(), 2u);
    // An "any" source has no state index, so `from` holds this marker instead.
    EXPECT_EQ(l.transitions[0].from, AnimatorTransition::kAnyState);
    EXPECT_TRUE(l.transitions[0].toSelf);
    const AnimatorTransition& t = l.transitions[1];
    EXPECT_EQ(t.from, 0);
    EXPECT_EQ(t.to, 1);
    EXPECT_TRUE(t.hasExitTime);
    // Fails if the value ever passes through a float, since 0.9f differs from 0.9 by far more than
    // the few rounding steps allowed here.
    EXPECT_DOUBLE_EQ(t.exitTime, 0.9);
    ASSERT_EQ(t.conditions.size(), 1u);
    EXPECT_EQ(t.conditions[0].op, AnimatorCondition::Op::Greater);
}

// One broken document and the error it must give. `name` becomes part of the test's name, so it
// must be unique and hold only letters, digits and underscores.
struct BadCase {
    const char* name;
    const char* json;
    // A JSON Pointer, compared whole: "/layers/0/wieght" is that key in the first layer, and "" is
    // the document itself.
    const char* pointer;
    const char* says;  // part of the message
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// BadCase. Without it, failures would print the struct's raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class BadController : public ::testing::TestWithParam<BadCase> {};

// Only a LoadError is accepted: any other exception escapes the catch and GoogleTest reports it as
// a failure.
TEST_P(BadController, NamesFilePointerAndWhatWasExpected) {
    const BadCase& c = GetParam();
    try {
        Parse(c.json);
        // Reached only when the broken document was accepted.
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.file(), "Animators/Test.json");
        EXPECT_EQ(e.pointer(), c.pointer) << e.what();
        // Looks for a fragment, so the rest of the message may be reworded without touching the
        // table.
        EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
}

// A macro because adjacent string literals join at compile time, which a constant cannot do. It
// serves cases whose fault lies outside the state list; the surrounding pieces must supply the
// commas.
#define STATES R"("states": [{"name": "A"}, {"name": "B"}])"

// A missing key is reported at the object that lacks it (NoLayers at "", MissingValue at the
// condition), a bad value at the value itself. The three bad-parameter cases have no layers
// either, yet expect a pointer into "/parameters", so parameters must be checked before absent
// layers are reported. UnknownKey wants the correct spelling, "weight", in the message.
// EventPastEnd puts an event at 0.6 in a state 0.5 long.
INSTANTIATE_TEST_SUITE_P(
    Animator, BadController,
    ::testing::Values(
        BadCase{"NoLayers", R"({"parameters": []})", "", "layers"},
        BadCase{"UnknownKey", R"({"layers": [{"name": "L", )" STATES R"(, "wieght": 1}]})",
                "/layers/0/wieght", "weight"},
        BadCase{"BadParamType", R"({"parameters": [{"name": "X", "type": "double"}]})",
                "/parameters/0/type", "trigger"},
        BadCase{"DuplicateParam",
                R"({"parameters": [{"name": "X", "type": "bool"}, {"name": "X", "type": "int"}]})",
                "/parameters/1/name", "not used before"},
        BadCase{"IntDefaultNotInteger",
                R"({"parameters": [{"name": "X", "type": "int", "default": 1.5}]})",
                "/parameters/0/default", "integer"},
        BadCase{"EmptyStates", R"({"layers": [{"name": "L", "states": []}]})", "/layers/0/states",
                "non-empty"},
        BadCase{"DuplicateState",
                R"({"layers": [{"name": "L", "states": [{"name": "A"}, {"name": "A"}]}]})",
                "/layers/0/states/1/name", "not used before"},
        BadCase{"ZeroLength",
                R"({"layers": [{"name": "L", "states": [{"name": "A", "length": 0}]}]})",
                "/layers/0/states/0/length", "above 0"},
        BadCase{"EventPastEnd",
                R"({"layers": [{"name": "L", "states": [{"name": "A", "length": 0.5,
                    "events": [{"time": 0.6, "call": "x"}]}]}]})",
                "/layers/0/states/0/events/0/time", "length"},
        BadCase{"EventTwoArgs",
                R"({"layers": [{"name": "L", "states": [{"name": "A",
                    "events": [{"time": 0, "call": "x", "int": 1, "string": "y"}]}]}]})",
                "/layers/0/states/0/events/0", "at most one"},
        BadCase{"UnknownDefaultState",
                R"({"layers": [{"name": "L", "defaultState": "C", )" STATES "}]}",
                "/layers/0/defaultState", "state of this layer"},
        BadCase{"UnknownTarget",
                R"({"layers": [{"name": "L", )" STATES
                R"(, "transitions": [{"from": "A", "to": "Z", "exitTime": 1}]}]})",
                "/layers/0/transitions/0/to", "state of this layer"},
        BadCase{"UnknownParam",
                R"({"layers": [{"name": "L", )" STATES R"(, "transitions": [{"from": "A", "to": "B",
                    "conditions": [{"param": "Fire", "op": "if"}]}]}]})",
                "/layers/0/transitions/0/conditions/0/param", "parameter"},
        BadCase{
            "CompareABool",
            R"({"parameters": [{"name": "Fire", "type": "bool"}], "layers": [{"name": "L", )" STATES
            R"(, "transitions": [{"from": "A", "to": "B",
                    "conditions": [{"param": "Fire", "op": "greater", "value": 0}]}]}]})",
            "/layers/0/transitions/0/conditions/0/op", "\"if\" or \"ifNot\""},
        BadCase{"IfOnAnInt",
                R"({"parameters": [{"name": "N", "type": "int"}], "layers": [{"name": "L", )" STATES
                R"(, "transitions": [{"from": "A", "to": "B",
                    "conditions": [{"param": "N", "op": "if"}]}]}]})",
                "/layers/0/transitions/0/conditions/0/op", "greater"},
        BadCase{
            "MissingValue",
            R"({"parameters": [{"name": "N", "type": "float"}], "layers": [{"name": "L", )" STATES
            R"(, "transitions": [{"from": "A", "to": "B",
                    "conditions": [{"param": "N", "op": "less"}]}]}]})",
            "/layers/0/transitions/0/conditions/0", "value"},
        BadCase{"FractionForAnInt",
                R"({"parameters": [{"name": "N", "type": "int"}], "layers": [{"name": "L", )" STATES
                R"(, "transitions": [{"from": "A", "to": "B",
                    "conditions": [{"param": "N", "op": "equals", "value": 0.5}]}]}]})",
                "/layers/0/transitions/0/conditions/0/value", "integer"},
        BadCase{"AnyWithoutCondition",
                R"({"layers": [{"name": "L", )" STATES
                R"(, "transitions": [{"from": "any", "to": "B"}]}]})",
                "/layers/0/transitions/0", "condition or an exit time"},
        BadCase{"ToSelfOnAState",
                R"({"layers": [{"name": "L", )" STATES
                R"(, "transitions": [{"from": "A", "to": "B", "exitTime": 1, "toSelf": true}]}]})",
                "/layers/0/transitions/0/toSelf", "any"},
        BadCase{"NegativeExitTime",
                R"({"layers": [{"name": "L", )" STATES
                R"(, "transitions": [{"from": "A", "to": "B", "exitTime": -1}]}]})",
                "/layers/0/transitions/0/exitTime", "0 or more"},
        BadCase{"StateNamedAny", R"({"layers": [{"name": "L", "states": [{"name": "any"}]}]})",
                "/layers/0/states/0/name", "other than"}),
    [](const auto& info) { return std::string(info.param.name); });

#undef STATES

// The shipped example stays loadable.
TEST(AnimatorController, ExampleWeaponControllerLoads) {
    // The path starts from CV_SOURCE_DIR, which the build must define, and not from the working
    // directory.
    std::ifstream in(std::string(CV_SOURCE_DIR) + "/assets/Animators/Weapon00.json");
    // Checked before parsing, so an absent file is reported by name and not as a JSON error.
    ASSERT_TRUE(in) << "assets/Animators/Weapon00.json";
    auto c = AnimatorController::FromJson(Json::parse(in), LoadContext("Animators/Weapon00.json"));
    // Any index from 0 up will do: the asset may reorder its parameters, but dropping or renaming
    // one gives -1 and fails.
    EXPECT_GE(c->FindParameter("Fire"), 0);
    EXPECT_GE(c->FindParameter("Reload"), 0);
}

}  // namespace
}  // namespace cv
