/*
 * Turns binding data into calls on game objects. Read checks a JSON binding and fills a UiBinding,
 * Write gives back the same form, and Invoke finds the target and runs the operation when the
 * event fires. UiEvent::Invoke hands one value first to the bindings, then to the listeners. Bad
 * data is reported while loading, but a target missing at run time only logs a warning.
 */
#include "engine/ui/ui_event.h"

#include "engine/core/log.h"

namespace cv {

namespace {

const char* ArgKindName(OpInfo::Arg a) {
    switch (a) {
        case OpInfo::Arg::None:
            return "no argument";
        case OpInfo::Arg::Int:
            return "an int";
        case OpInfo::Arg::Float:
            return "a float";
        case OpInfo::Arg::String:
            return "a string";
    }
    return "?";
}

}  // namespace

// The steps rely on Fail not returning: later lines dereference obj and call without testing them
// again.
void FieldCodec<UiBinding>::Read(const Json& j, UiBinding& v, const LoadContext& c) {
    v = {};
    if (!j.is_object()) c.Fail("a binding {\"object\", \"component\", \"call\"}", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k != "object" && k != "component" && k != "call" && k != "arg" && k != "dynamic")
            c.Child(k).Fail("unknown key \"" + k + "\" in a binding");
    }
    auto obj = j.find("object");
    if (obj == j.end())
        c.Child("object").Fail("missing the target object: a name or {\"ref\": path}");
    // An empty name is refused because Invoke and Write take an empty object to mean that ref
    // holds the target.
    if (obj->is_string() && !obj->get<std::string>().empty())
        v.object = obj->get<std::string>();
    else if (obj->is_object() && obj->contains("ref"))
        ReadField(*obj, v.ref, c.Child("object"));
    else
        c.Child("object").Fail("an object name or {\"ref\": path}", *obj);

    auto call = j.find("call");
    if (call == j.end() || !call->is_string() || call->get<std::string>().empty())
        c.Child("call").Fail("the name of the operation to call", call == j.end() ? Json() : *call);
    v.call = call->get<std::string>();

    if (auto d = j.find("dynamic"); d != j.end()) {
        if (!d->is_boolean()) c.Child("dynamic").Fail("true or false", *d);
        v.dynamic = d->get<bool>();
    }
    bool has_arg = false;
    if (auto a = j.find("arg"); a != j.end()) {
        has_arg = true;
        // The integer test comes first because is_number also accepts integers: 3 is stored as an
        // int, 3.0 as a float.
        if (a->is_number_integer())
            v.arg = a->get<int>();
        else if (a->is_number())
            v.arg = a->get<float>();
        else if (a->is_string())
            v.arg = a->get<std::string>();
        else
            c.Child("arg").Fail("an int, a float or a string", *a);
        // Needs "dynamic" to have been read already. Writing "dynamic": false beside an argument
        // is accepted.
        if (v.dynamic) c.Child("arg").Fail("either \"arg\" or \"dynamic\": true, not both");
    }

    auto comp = j.find("component");
    // Without a class there is no operation to check against, so a wrong call name shows up only
    // as a warning from Invoke.
    if (comp == j.end()) return;
    if (!comp->is_string() || comp->get<std::string>().empty())
        c.Child("component").Fail("a component class name", *comp);
    v.component = comp->get<std::string>();
    const ClassInfo* cls = ClassRegistry::Find(v.component);
    if (!cls) c.Child("component").Fail("the name of a component class", *comp);
    const OpInfo* op = cls->FindOp(v.call);
    if (!op) c.Child("call").Fail("an operation of " + v.component, *call);
    bool takes = op->arg != OpInfo::Arg::None;
    // At most one of has_arg and dynamic is true here, so the error can point at the key that is
    // present.
    if (!takes && (has_arg || v.dynamic))
        c.Child(has_arg ? "arg" : "dynamic")
            .Fail(v.component + "." + v.call + " takes no argument");
    if (takes && !has_arg && !v.dynamic)
        c.Child("arg").Fail(v.component + "." + v.call + " needs " + ArgKindName(op->arg) +
                            " (\"arg\") or \"dynamic\": true");
    // These two checks only keep strings and numbers apart. A float given to an int operation, or
    // an int to a float one, passes.
    if (has_arg && op->arg == OpInfo::Arg::String && !std::holds_alternative<std::string>(v.arg))
        c.Child("arg").Fail("a string for " + v.component + "." + v.call, j["arg"]);
    if (has_arg && op->arg != OpInfo::Arg::String && std::holds_alternative<std::string>(v.arg))
        c.Child("arg").Fail(
            std::string(ArgKindName(op->arg)) + " for " + v.component + "." + v.call, j["arg"]);
}

Json FieldCodec<UiBinding>::Write(const UiBinding& v) {
    Json j = Json::object();
    if (!v.object.empty())
        j["object"] = v.object;
    else
        j["object"] = WriteField(v.ref);
    if (!v.component.empty()) j["component"] = v.component;
    j["call"] = v.call;
    // At most one of these matches. An argument holding none of the three types writes no "arg"
    // key.
    if (auto* i = std::get_if<int>(&v.arg)) j["arg"] = *i;
    if (auto* f = std::get_if<float>(&v.arg)) j["arg"] = *f;
    if (auto* s = std::get_if<std::string>(&v.arg)) j["arg"] = *s;
    if (v.dynamic) j["dynamic"] = true;
    return j;
}

void UiBinding::Invoke(const OpArg& value) const {
    GameObject* go = nullptr;
    if (!object.empty()) {
        go = GameObject::Find(object);
        if (!go) {
            Log::Warn("ui: binding {}: no active object \"{}\"", call, object);
            return;
        }
    } else {
        go = ref.get();
        if (!go) {
            Log::Warn("ui: binding {}: its object is gone", call);
            return;
        }
    }
    // A fixed binding ignores the widget's value: with arg 5, a slider moved to 0.3 still passes
    // 5.
    const OpArg& a = dynamic ? value : arg;
    if (component.empty()) {
        if (go->SendMessage(call, a) == 0)
            Log::Warn("ui: binding {}: \"{}\" has no such operation", call, go->name);
        return;
    }
    const ClassInfo* cls = ClassRegistry::Find(component);
    // Only the first live component of the class, or of a class derived from it, gets the call.
    // Returning at once also avoids walking a component list that the call may have changed. An
    // unknown class ends in the same warning as an absent component.
    if (cls)
        for (auto& c : go->components())
            if (!c->IsDestroyed() && c->GetClass().IsA(*cls)) {
                InvokeOp(*c, call, a);
                return;
            }
    Log::Warn("ui: binding {}: \"{}\" has no {}", call, go->name, component);
}

void UiEvent::Invoke(const OpArg& value) const {
    // Copies: a call may rebind or destroy this widget.
    std::vector<UiBinding> bs = bindings;
    // Copies the inner vector, because copying listeners_ itself gives an empty list. A listener
    // added by a binding during this event first runs at the next one.
    std::vector<Listener> ls = listeners_.list;
    for (const UiBinding& b : bs) b.Invoke(value);
    for (const Listener& l : ls) l(value);
}

}  // namespace cv
