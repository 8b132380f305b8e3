/*
 * Turns timed input actions into JSON and back, one action per record. Writing visits the action
 * variant and puts its fields under a key named for the action, beside the time in "t"; the line
 * form then reorders the keys for reading. Reading finds the one action key present and hands its
 * value to that action's parser. The parsers refuse unknown keys, half-given pairs and
 * out-of-range values through the LoadContext, whose Child calls name the spot in the record. They
 * carry on after Fail as if the value were good, so they count on Fail not returning.
 */
#include "engine/input/input_action.h"

#include <fmt/format.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>

namespace cv {

namespace {

// The shortest decimal that reads back as the same float, so a record stays
// exact and readable (0.1, not 0.10000000149011612).
double Short(float f) {
    // The float is formatted as a float; widening it to double before formatting would bring the
    // extra digits back.
    return std::stod(fmt::format("{}", f));
}

Json Vec3Json(Vec3 v) {
    return Json::array({Short(v.x), Short(v.y), Short(v.z)});
}

// Null stands for an empty argument; the send branch of InputActionToJson leaves "arg" out in that
// case and doesn't call this.
Json ArgJson(const OpArg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return Short(*f);
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    return nullptr;
}

// Makes a misspelt optional key an error, where it would otherwise be ignored and the action would
// quietly lose a field.
void OnlyKeys(const Json& j, const LoadContext& ctx, std::initializer_list<const char*> allowed) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* k : allowed) ok = ok || it.key() == k;
        if (!ok) ctx.Child(it.key()).Fail("unknown key \"" + it.key() + "\"");
    }
}

// Returns a reference into `j`, so `j` must outlive the result. `what` only describes the expected
// value in the message.
const Json& Need(const Json& j, const char* key, const LoadContext& ctx, const char* what) {
    auto it = j.find(key);
    if (it == j.end()) ctx.Child(key).Fail(std::string("missing \"") + key + "\" (" + what + ")");
    return *it;
}

// Everything read here is a float: a value past float's range would become
// infinity and be recorded as null.
float Number(const Json& j, const LoadContext& ctx) {
    if (!j.is_number()) ctx.Fail("a number", j);
    double d = j.get<double>();
    // Checked as a double, before the cast: 1e39 is finite here but above the float maximum of
    // about 3.4e38, and casting such a value is undefined.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        ctx.Fail("a finite number within float range", j);
    return static_cast<float>(d);
}

bool Bool(const Json& j, const LoadContext& ctx) {
    if (!j.is_boolean()) ctx.Fail("true or false", j);
    return j.get<bool>();
}

std::string String(const Json& j, const LoadContext& ctx) {
    // The type is tested first, since get on a non-string would throw the library's own error
    // without the place in the record.
    if (!j.is_string() || j.get<std::string>().empty()) ctx.Fail("a non-empty string", j);
    return j.get<std::string>();
}

Vec3 Vec3Of(const Json& j, const LoadContext& ctx) {
    if (!j.is_array() || j.size() != 3) ctx.Fail("an array of three numbers", j);
    return {Number(j[0], ctx.Child(size_t(0))), Number(j[1], ctx.Child(size_t(1))),
            Number(j[2], ctx.Child(size_t(2)))};
}

// x and y together, or neither.
std::optional<Vec2> PositionOf(const Json& j, const LoadContext& ctx, const char* x = "x",
                               const char* y = "y") {
    bool hx = j.contains(x), hy = j.contains(y);
    // The failure is placed at the absent key: with only "x" given, it is reported at "y".
    if (hx != hy)
        ctx.Child(hx ? y : x).Fail(fmt::format("give both \"{}\" and \"{}\" or neither", x, y));
    if (!hx) return std::nullopt;
    return Vec2{Number(j[x], ctx.Child(x)), Number(j[y], ctx.Child(y))};
}

OpArg ArgOf(const Json& j, const LoadContext& ctx) {
    // Integers go first because is_number is true for them too. So 3 becomes an int and 3.0 a
    // float, and the two stay distinct when the argument is written and read again.
    if (j.is_number_integer()) {
        int v = 0;
        ReadField(j, v, ctx);  // in int range
        return v;
    }
    if (j.is_number()) return Number(j, ctx);
    if (j.is_string()) return j.get<std::string>();
    ctx.Fail("an int, a float or a string", j);
}

std::optional<TouchPhase> PhaseOf(std::string_view s) {
    if (s == "began") return TouchPhase::Began;
    if (s == "moved") return TouchPhase::Moved;
    if (s == "stationary") return TouchPhase::Stationary;
    if (s == "ended") return TouchPhase::Ended;
    // Both spellings are read; TouchPhaseName writes "cancelled".
    if (s == "cancelled" || s == "canceled") return TouchPhase::Canceled;
    return std::nullopt;
}

TouchAction TouchOf(const Json& j, const LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("an object with finger, phase, x and y", j);
    OnlyKeys(j, ctx, {"finger", "phase", "x", "y"});
    TouchAction a;
    const Json& f = Need(j, "finger", ctx, "an int >= 0");
    // Compared as long long so that a huge id can't be narrowed into range first: 4294967297 cut
    // to a 32-bit int would pass as 1.
    if (!f.is_number_integer() || f.get<long long>() < 0 || f.get<long long>() > 1000)
        ctx.Child("finger").Fail("an int in 0..1000", f);
    a.finger = f.get<int>();
    const Json& p = Need(j, "phase", ctx, "began, moved, stationary, ended or cancelled");
    // A phase that isn't a string becomes nullopt as well, so one message covers a wrong type and
    // an unknown word.
    auto phase = p.is_string() ? PhaseOf(p.get<std::string>()) : std::nullopt;
    if (!phase) ctx.Child("phase").Fail("began, moved, stationary, ended or cancelled", p);
    a.phase = *phase;
    a.position = PositionOf(j, ctx);
    // The other phases may come without a position, which then stays empty for whoever applies the
    // action.
    if (!a.position && (a.phase == TouchPhase::Began || a.phase == TouchPhase::Moved))
        ctx.Child("x").Fail("a began or moved touch needs \"x\" and \"y\"");
    return a;
}

MouseAction MouseOf(const Json& j, const LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("an object with button, down, x and y", j);
    OnlyKeys(j, ctx, {"button", "down", "x", "y", "dx", "dy"});
    MouseAction a;
    a.position = PositionOf(j, ctx);
    // Same pair rule as the position, under other key names. Position, motion and button are
    // independent, and one action may carry all three.
    a.motion = PositionOf(j, ctx, "dx", "dy");
    bool hb = j.contains("button"), hd = j.contains("down");
    if (hb != hd)
        ctx.Child(hb ? "down" : "button").Fail("give both \"button\" and \"down\" or neither");
    if (hb) {
        const Json& b = j["button"];
        if (!b.is_number_integer() || b.get<int>() < 0 || b.get<int>() >= kMouseButtons)
            ctx.Child("button").Fail("0 (left), 1 (right) or 2 (middle)", b);
        a.button = b.get<int>();
        a.down = Bool(j["down"], ctx.Child("down"));
    } else if (!a.position && !a.motion) {
        ctx.Fail("a button with down, a position, a motion, or more of them", j);
    }
    return a;
}

GyroAction GyroOf(const Json& j, const LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("an object with rate, gravity or enabled", j);
    OnlyKeys(j, ctx, {"rate", "gravity", "enabled"});
    GyroAction a;
    if (j.contains("rate")) a.rate = Vec3Of(j["rate"], ctx.Child("rate"));
    if (j.contains("gravity")) a.gravity = Vec3Of(j["gravity"], ctx.Child("gravity"));
    if (j.contains("enabled")) a.enabled = Bool(j["enabled"], ctx.Child("enabled"));
    // Tests whether "enabled" was given, not its value: {"enabled": false} alone is a valid action
    // that switches the gyroscope off.
    if (!a.rate && !a.gravity && !a.enabled) ctx.Fail("at least one of rate, gravity, enabled", j);
    return a;
}

SendAction SendOf(const Json& j, const LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("an object with message and object or component", j);
    OnlyKeys(j, ctx, {"object", "component", "message", "arg"});
    SendAction a;
    a.message = String(Need(j, "message", ctx, "the message name"), ctx.Child("message"));
    bool ho = j.contains("object"), hc = j.contains("component");
    // Equal flags mean both keys or neither, and each is refused, so a send has exactly one kind
    // of target.
    if (ho == hc) ctx.Fail("exactly one of \"object\" and \"component\"", j);
    if (ho) a.object = String(j["object"], ctx.Child("object"));
    if (hc) {
        a.component = String(j["component"], ctx.Child("component"));
        // An unknown class fails while the record is read. Object names get no such check here.
        if (!ClassRegistry::Find(a.component))
            ctx.Child("component").Fail("the name of a component class", j["component"]);
    }
    if (j.contains("arg")) a.arg = ArgOf(j["arg"], ctx.Child("arg"));
    return a;
}

}  // namespace

Json InputActionToJson(double t, const InputAction& action) {
    Json j = Json::object();
    // The time is already a double, so it is stored as it is and needs no Short.
    j["t"] = t;
    std::visit(
        [&](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, TouchAction>) {
                Json o = {{"finger", a.finger}, {"phase", TouchPhaseName(a.phase)}};
                if (a.position) o["x"] = Short(a.position->x), o["y"] = Short(a.position->y);
                j["touch"] = o;
            } else if constexpr (std::is_same_v<A, TapAction>) {
                j["tap"] = a.widget;
            } else if constexpr (std::is_same_v<A, KeyAction>) {
                j["key"] = std::string(KeyName(a.key));
                // Sits beside "key" at the top level, not inside a nested object, and is written
                // only if set: a key action without "down" differs from one with false.
                if (a.down) j["down"] = *a.down;
            } else if constexpr (std::is_same_v<A, MouseAction>) {
                Json o = Json::object();
                // A negative button means the action has no button part. "down" is then left out
                // too, as MouseOf accepts the two only together.
                if (a.button >= 0) o["button"] = a.button, o["down"] = a.down;
                if (a.position) o["x"] = Short(a.position->x), o["y"] = Short(a.position->y);
                if (a.motion) o["dx"] = Short(a.motion->x), o["dy"] = Short(a.motion->y);
                j["mouse"] = o;
            } else if constexpr (std::is_same_v<A, GyroAction>) {
                Json o = Json::object();
                if (a.rate) o["rate"] = Vec3Json(*a.rate);
                if (a.gravity) o["gravity"] = Vec3Json(*a.gravity);
                if (a.enabled) o["enabled"] = *a.enabled;
                j["gyro"] = o;
            } else {
                // Last branch, taken by whatever the tests above don't match, here SendAction. A
                // new action type needs its own branch before this one.
                Json o = {{"message", a.message}};
                if (!a.object.empty()) o["object"] = a.object;
                if (!a.component.empty()) o["component"] = a.component;
                if (!std::holds_alternative<std::monostate>(a.arg)) o["arg"] = ArgJson(a.arg);
                j["send"] = o;
            }
        },
        action);
    return j;
}

std::string InputActionToLine(double t, const InputAction& a) {
    Json j = InputActionToJson(t, a);
    // ordered_json keeps insertion order, so the time comes first and "down" last, as in
    // {"t":1.5,"key":"a","down":true}. Only the top-level keys are rearranged.
    nlohmann::ordered_json o;
    o["t"] = j["t"];
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "t" && it.key() != "down") o[it.key()] = it.value();
    if (j.contains("down")) o["down"] = j["down"];
    return o.dump();
}

std::pair<double, InputAction> InputActionFromJson(const Json& j, const LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("an object with \"t\" and one action", j);
    const Json& tj = Need(j, "t", ctx, "unscaled seconds since the run started");
    if (!tj.is_number() || !std::isfinite(tj.get<double>()) || tj.get<double>() < 0)
        ctx.Child("t").Fail("a number of seconds >= 0", tj);
    double t = tj.get<double>();

    static constexpr const char* kActions[] = {"touch", "tap", "key", "mouse", "gyro", "send"};
    const char* action = nullptr;
    // The loop goes on after a match so that a second action key is noticed: a record with both
    // "touch" and "tap" fails and the message names both.
    for (const char* k : kActions)
        if (j.contains(k)) {
            if (action)
                ctx.Fail(std::string("one action per line, not both \"") + action + "\" and \"" +
                         k + "\"");
            action = k;
        }
    if (!action) ctx.Fail("one of the actions touch, tap, key, mouse, gyro, send", j);
    // A std::string, so that the comparisons below compare text and not pointers.
    std::string a = action;
    // "down" is allowed at the top level for a key action only; next to "tap", for example, it is
    // an unknown key. A mouse action has its "down" inside its own object.
    if (a == "key")
        OnlyKeys(j, ctx, {"t", "key", "down"});
    else
        OnlyKeys(j, ctx, {"t", action});

    LoadContext at = ctx.Child(a);
    const Json& body = j[a];
    if (a == "touch") return {t, TouchOf(body, at)};
    if (a == "tap") return {t, TapAction{String(body, at)}};
    if (a == "key") {
        KeyAction k;
        auto key = body.is_string() ? KeyFromName(body.get<std::string>()) : std::nullopt;
        if (!key) at.Fail("a key name such as \"1\", \"a\", \"up\", \"escape\" or \"f11\"", body);
        k.key = *key;
        // Uses `ctx` and not `at`, because "down" belongs to the record itself. Without it
        // `k.down` keeps its default.
        if (j.contains("down")) k.down = Bool(j["down"], ctx.Child("down"));
        return {t, k};
    }
    if (a == "mouse") return {t, MouseOf(body, at)};
    if (a == "gyro") return {t, GyroOf(body, at)};
    return {t, SendOf(body, at)};
}

}  // namespace cv
