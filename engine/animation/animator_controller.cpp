/*
 * Builds an AnimatorController from JSON and checks it along the way, so that the runtime can use
 * state and parameter indices without testing them. Control runs top down from FromJson:
 * parameters come first because conditions look them up by name, then the layers, each reading its
 * states before the transitions that refer to them. Names turn into integer indices into the
 * vectors being filled, so elements must not be reordered afterwards. The readers take a
 * LoadContext narrowed with Child to the key or index at hand. They rely on Fail not returning,
 * since they use the checked value right after it.
 */
#include "engine/animation/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace cv {

namespace {

// Has to run before CheckKeys, which asks the iterator for keys, and only objects have those.
void RequireObject(const Json& j, const LoadContext& c) {
    if (!j.is_object()) c.Fail("an object", j);
}

// Stops at the first key outside the list. Without this a misspelled optional key, such as "lop"
// for "loop", would silently leave the default in place.
void CheckKeys(const Json& j, const LoadContext& c, std::initializer_list<std::string_view> keys) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find(keys.begin(), keys.end(), it.key()) != keys.end()) continue;
        std::string list;
        for (std::string_view k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
        c.Child(it.key()).Fail("no such key; expected one of: " + list);
    }
}

// The result refers into j, so j must outlive it. The text in what serves only the error message.
const Json& Require(const Json& j, const LoadContext& c, const char* key, const char* what) {
    auto it = j.find(key);
    if (it == j.end()) c.Fail(std::string("a key \"") + key + "\" (" + what + ")");
    return *it;
}

std::string ReadName(const Json& j, const LoadContext& c, const char* key) {
    std::string s;
    ReadField(Require(j, c, key, "a name"), s, c.Child(key));
    // Indexing j directly is fine here because Require has already shown that the key exists.
    if (s.empty()) c.Child(key).Fail("a non-empty name", j[key]);
    return s;
}

// The fallback applies only when the key is absent. A key that is present, even with null, goes
// through ReadField instead.
template <class T>
T ReadOr(const Json& j, const LoadContext& c, const char* key, T fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    T v{};
    ReadField(*it, v, c.Child(key));
    return v;
}

// Matching is exact and case-sensitive. The function ends in Fail without a return value, so Fail
// must never come back.
AnimatorParamType ReadParamType(const Json& j, const LoadContext& c) {
    std::string s;
    ReadField(j, s, c);
    if (s == "bool") return AnimatorParamType::Bool;
    if (s == "int") return AnimatorParamType::Int;
    if (s == "float") return AnimatorParamType::Float;
    if (s == "trigger") return AnimatorParamType::Trigger;
    c.Fail("\"bool\", \"int\", \"float\" or \"trigger\"", j);
}

// The type is read before the default because it decides which member of defaultValue is filled.
// Without a "default" key the members keep their false or zero.
AnimatorParameter ReadParameter(const Json& j, const LoadContext& c) {
    RequireObject(j, c);
    CheckKeys(j, c, {"name", "type", "default"});
    AnimatorParameter p;
    p.name = ReadName(j, c, "name");
    p.type = ReadParamType(Require(j, c, "type", "bool, int, float or trigger"), c.Child("type"));
    if (auto it = j.find("default"); it != j.end()) {
        LoadContext dc = c.Child("default");
        switch (p.type) {
            case AnimatorParamType::Bool:
            case AnimatorParamType::Trigger:
                ReadField(*it, p.defaultValue.b, dc);
                break;
            case AnimatorParamType::Int:
                // Tested before ReadField so that a default such as 1.5 is refused for an int
                // parameter.
                if (!it->is_number_integer()) dc.Fail("an integer", *it);
                ReadField(*it, p.defaultValue.i, dc);
                break;
            case AnimatorParamType::Float:
                ReadField(*it, p.defaultValue.f, dc);
                break;
        }
    }
    return p;
}

// Needs the state's final, checked length, since that is the upper bound for the event time. Both
// ends are allowed: in a state of length 0.25, times 0 and 0.25 pass and 0.3 fails.
AnimationEvent ReadEvent(const Json& j, const LoadContext& c, double length) {
    RequireObject(j, c);
    CheckKeys(j, c, {"time", "call", "int", "float", "string"});
    AnimationEvent e;
    ReadField(Require(j, c, "time", "seconds into the state"), e.time, c.Child("time"));
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (!(e.time >= 0 && e.time <= length))
        c.Child("time").Fail("a time from 0 to the state's length " + std::to_string(length),
                             j["time"]);
    e.op = ReadName(j, c, "call");
    // Counts the argument keys found. Each one overwrites e.arg, so the count is what exposes an
    // event with two of them; with none, e.arg keeps its default.
    int args = 0;
    if (auto it = j.find("int"); it != j.end()) {
        if (!it->is_number_integer()) c.Child("int").Fail("an integer", *it);
        int v = 0;
        ReadField(*it, v, c.Child("int"));
        e.arg = v;
        ++args;
    }
    if (auto it = j.find("float"); it != j.end()) {
        float v = 0;
        ReadField(*it, v, c.Child("float"));
        e.arg = v;
        ++args;
    }
    if (auto it = j.find("string"); it != j.end()) {
        std::string v;
        ReadField(*it, v, c.Child("string"));
        e.arg = v;
        ++args;
    }
    if (args > 1) c.Fail("at most one argument: \"int\", \"float\" or \"string\"");
    return e;
}

// The order matters: length is read and checked before the events, whose times are measured
// against it.
AnimatorStateData ReadState(const Json& j, const LoadContext& c) {
    RequireObject(j, c);
    CheckKeys(j, c, {"name", "length", "loop", "speed", "events"});
    AnimatorStateData s;
    s.name = ReadName(j, c, "name");
    // ReadTransition takes "any" as a source to mean every state, so a state of that name could
    // not be picked out as a source.
    if (s.name == "any") c.Child("name").Fail("a state name other than \"any\"", j["name"]);
    s.length = ReadOr<double>(j, c, "length", 1.0);
    // The runtime divides by the length to find cycles, so zero must not get through; the negated
    // test also catches NaN. The default of 1 passes, so j["length"] is only read when the key
    // exists.
    if (!(s.length > 0) || !std::isfinite(s.length))
        c.Child("length").Fail("a length in seconds above 0", j["length"]);
    s.loop = ReadOr<bool>(j, c, "loop", true);
    s.speed = ReadOr<float>(j, c, "speed", 1.0f);
    // Zero is allowed and holds the state at its position, while transitions without an exit time
    // can still leave it.
    if (!(s.speed >= 0) || !std::isfinite(s.speed))
        c.Child("speed").Fail("a speed of 0 or more", j["speed"]);
    if (auto it = j.find("events"); it != j.end()) {
        LoadContext ec = c.Child("events");
        if (!it->is_array()) ec.Fail("an array of events", *it);
        for (size_t i = 0; i < it->size(); ++i)
            s.events.push_back(ReadEvent((*it)[i], ec.Child(i), s.length));
        // The runtime fires events of the same moment in index order, so this sort must stay
        // stable to keep the file's order among equal times.
        std::stable_sort(
            s.events.begin(), s.events.end(),
            [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    return s;
}

// The controller passed in is still being built, but its parameters must already be complete, as
// the name is resolved to an index here.
AnimatorCondition ReadCondition(const Json& j, const LoadContext& c,
                                const AnimatorController& ctrl) {
    using Op = AnimatorCondition::Op;
    RequireObject(j, c);
    CheckKeys(j, c, {"param", "op", "value"});
    AnimatorCondition cond;
    std::string name = ReadName(j, c, "param");
    cond.param = ctrl.FindParameter(name);
    if (cond.param < 0)
        c.Child("param").Fail("the name of a parameter of this controller", j["param"]);
    AnimatorParamType type = ctrl.parameters[cond.param].type;
    bool flag = type == AnimatorParamType::Bool || type == AnimatorParamType::Trigger;

    std::string op;
    ReadField(Require(j, c, "op", "the condition"), op, c.Child("op"));
    if (op == "if")
        cond.op = Op::If;
    else if (op == "ifNot")
        cond.op = Op::IfNot;
    else if (op == "greater")
        cond.op = Op::Greater;
    else if (op == "less")
        cond.op = Op::Less;
    else if (op == "equals")
        cond.op = Op::Equals;
    else if (op == "notEqual")
        cond.op = Op::NotEqual;
    else
        c.Child("op").Fail("\"if\", \"ifNot\", \"greater\", \"less\", \"equals\" or \"notEqual\"",
                           j["op"]);
    // The op must suit the parameter type because ConditionsHold does not check it: "if" and
    // "ifNot" read the bool member, the others read the int or float member.
    bool isFlagOp = cond.op == Op::If || cond.op == Op::IfNot;
    if (flag && !isFlagOp)
        c.Child("op").Fail("\"if\" or \"ifNot\" for the bool or trigger \"" + name + "\"", j["op"]);
    if (!flag && isFlagOp)
        c.Child("op").Fail(
            "\"greater\", \"less\", \"equals\" or \"notEqual\" for the number \"" + name + "\"",
            j["op"]);

    auto vit = j.find("value");
    if (isFlagOp) {
        if (vit != j.end()) c.Child("value").Fail("no value with \"" + op + "\"");
    } else {
        if (vit == j.end()) c.Fail("a key \"value\" to compare \"" + name + "\" with");
        // Only int parameters insist on an integer here. The threshold is stored as a double in
        // either case.
        if (type == AnimatorParamType::Int && !vit->is_number_integer())
            c.Child("value").Fail("an integer, as \"" + name + "\" is an int", *vit);
        ReadField(*vit, cond.value, c.Child("value"));
    }
    return cond;
}

// The layer must already hold its full list of states, since both ends are resolved to indices
// here.
AnimatorTransition ReadTransition(const Json& j, const LoadContext& c,
                                  const AnimatorController& ctrl, const AnimatorLayerData& layer) {
    RequireObject(j, c);
    CheckKeys(j, c, {"from", "to", "conditions", "exitTime", "toSelf", "duration"});
    AnimatorTransition t;
    std::string from = ReadName(j, c, "from");
    if (from != "any") {
        t.from = layer.FindState(from);
        // FindState returns -1 for an unknown name, which equals kAnyState. Without this check a
        // misspelled source would turn into a transition from every state.
        if (t.from < 0) c.Child("from").Fail("\"any\" or a state of this layer", j["from"]);
    }
    std::string to = ReadName(j, c, "to");
    t.to = layer.FindState(to);
    if (t.to < 0) c.Child("to").Fail("a state of this layer", j["to"]);

    if (auto it = j.find("conditions"); it != j.end()) {
        LoadContext cc = c.Child("conditions");
        if (!it->is_array()) cc.Fail("an array of conditions", *it);
        for (size_t i = 0; i < it->size(); ++i)
            t.conditions.push_back(ReadCondition((*it)[i], cc.Child(i), ctrl));
    }
    if (auto it = j.find("exitTime"); it != j.end()) {
        ReadField(*it, t.exitTime, c.Child("exitTime"));
        // Values above 1 count whole cycles: on a looping state 2.5 is the middle of the third
        // cycle.
        if (!(t.exitTime >= 0) || !std::isfinite(t.exitTime))
            c.Child("exitTime").Fail("a fraction of the state's length, 0 or more", *it);
        t.hasExitTime = true;
    }
    t.toSelf = ReadOr<bool>(j, c, "toSelf", false);
    // A transition that names the same state as source and target needs no flag, because
    // PickTransition applies the self test only to "any".
    if (t.toSelf && t.from != AnimatorTransition::kAnyState)
        c.Child("toSelf").Fail("\"toSelf\" only on transitions from \"any\"");
    // The value is only validated; it is not stored in t.
    float duration = ReadOr<float>(j, c, "duration", 0.0f);
    if (!(duration >= 0))
        c.Child("duration").Fail("a duration of 0 or more seconds", j["duration"]);
    // Taken at every check otherwise, restarting or bouncing between states.
    if (t.from == AnimatorTransition::kAnyState && t.conditions.empty() && !t.hasExitTime)
        c.Fail("a condition or an exit time on a transition from \"any\"");
    return t;
}

// States are read first, then the default state and the transitions, because both of those look
// states up by name in this layer.
AnimatorLayerData ReadLayer(const Json& j, const LoadContext& c, const AnimatorController& ctrl) {
    RequireObject(j, c);
    CheckKeys(j, c, {"name", "weight", "defaultState", "states", "transitions"});
    AnimatorLayerData layer;
    layer.name = ReadName(j, c, "name");
    layer.weight = ReadOr<float>(j, c, "weight", 1.0f);
    if (!(layer.weight >= 0 && layer.weight <= 1))
        c.Child("weight").Fail("a weight from 0 to 1", j["weight"]);

    const Json& states = Require(j, c, "states", "an array of states");
    LoadContext sc = c.Child("states");
    if (!states.is_array() || states.empty()) sc.Fail("a non-empty array of states", states);
    for (size_t i = 0; i < states.size(); ++i) {
        AnimatorStateData s = ReadState(states[i], sc.Child(i));
        // FindState sees only the states added so far, so a duplicate is reported at its second
        // occurrence.
        if (layer.FindState(s.name) >= 0)
            sc.Child(i).Child("name").Fail("a state name not used before in this layer",
                                           states[i]["name"]);
        layer.states.push_back(std::move(s));
    }
    if (auto it = j.find("defaultState"); it != j.end()) {
        std::string d;
        ReadField(*it, d, c.Child("defaultState"));
        // Without the key, defaultState stays 0, which is valid because an empty state list was
        // refused above.
        layer.defaultState = layer.FindState(d);
        if (layer.defaultState < 0) c.Child("defaultState").Fail("a state of this layer", *it);
    }
    if (auto it = j.find("transitions"); it != j.end()) {
        LoadContext tc = c.Child("transitions");
        if (!it->is_array()) tc.Fail("an array of transitions", *it);
        // Splits the transitions so that those from "any" are tried first. File order Idle to
        // Fire, any to Hit, Fire to Idle, any to Die becomes any to Hit, any to Die, Idle to Fire,
        // Fire to Idle.
        std::vector<AnimatorTransition> any, own;
        for (size_t i = 0; i < it->size(); ++i) {
            AnimatorTransition t = ReadTransition((*it)[i], tc.Child(i), ctrl, layer);
            (t.from == AnimatorTransition::kAnyState ? any : own).push_back(std::move(t));
        }
        layer.transitions = std::move(any);
        for (auto& t : own) layer.transitions.push_back(std::move(t));
    }
    return layer;
}

}  // namespace

int AnimatorLayerData::FindState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

// The map's transparent comparator, std::less<>, lets a string_view be looked up without building
// a string.
int AnimatorController::FindParameter(std::string_view name) const {
    auto it = param_index_.find(name);
    return it == param_index_.end() ? -1 : it->second;
}

int AnimatorController::FindLayer(std::string_view name) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == name) return static_cast<int>(i);
    return -1;
}

// Parameters are finished before any layer is read, because ReadLayer hands the controller down to
// ReadCondition for name lookup.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& j,
                                                                 const LoadContext& ctx) {
    RequireObject(j, ctx);
    CheckKeys(j, ctx, {"parameters", "layers"});
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->path = ctx.file();

    if (auto it = j.find("parameters"); it != j.end()) {
        LoadContext pc = ctx.Child("parameters");
        if (!it->is_array()) pc.Fail("an array of parameters", *it);
        for (size_t i = 0; i < it->size(); ++i) {
            AnimatorParameter p = ReadParameter((*it)[i], pc.Child(i));
            if (ctrl->FindParameter(p.name) >= 0)
                pc.Child(i).Child("name").Fail("a parameter name not used before",
                                               (*it)[i]["name"]);
            // The size before push_back is the index the parameter is about to get. The name is
            // copied into the map here, before p is moved away on the next line.
            ctrl->param_index_.emplace(p.name, static_cast<int>(ctrl->parameters.size()));
            ctrl->parameters.push_back(std::move(p));
        }
    }

    const Json& layers = Require(j, ctx, "layers", "an array of layers");
    LoadContext lc = ctx.Child("layers");
    if (!layers.is_array() || layers.empty()) lc.Fail("a non-empty array of layers", layers);
    for (size_t i = 0; i < layers.size(); ++i) {
        AnimatorLayerData layer = ReadLayer(layers[i], lc.Child(i), *ctrl);
        // Checked before the layer is added, as it would otherwise find itself.
        if (ctrl->FindLayer(layer.name) >= 0)
            lc.Child(i).Child("name").Fail("a layer name not used before", layers[i]["name"]);
        ctrl->layers.push_back(std::move(layer));
    }
    return ctrl;
}

}  // namespace cv
