/*
 * Moves values from JSON into typed fields and calls component operations by name. A codec checks
 * the JSON value before assigning it; a mismatch throws LoadError through LoadContext, whose
 * pointer grows by one token per nesting level. ClassInfo lookups walk from a class up through its
 * bases, and the registry maps names to those tables. Object references go through the shared
 * context's resolver or the template hook, which must be set before such values are read.
 */
#include "engine/core/reflection.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace cv {

namespace {
std::string Describe(const Json& j) {
    std::string s = j.dump();
    // 57 characters plus the dots make 60, so a large value cannot flood the message.
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}
// JSON Pointer reserves both characters: key "a/b~c" becomes "a~1b~0c". A single pass over the
// input keeps the added tildes from being escaped again.
std::string EscapePointerToken(std::string_view key) {
    std::string out;
    for (char ch : key) {
        if (ch == '~')
            out += "~0";
        else if (ch == '/')
            out += "~1";
        else
            out += ch;
    }
    return out;
}
}  // namespace

// The pointer to a whole document is empty; the message shows it as "/", while pointer() still
// returns the empty string.
LoadError::LoadError(const std::string& file, const std::string& pointer, const std::string& what)
    : std::runtime_error(file + ": " + (pointer.empty() ? std::string("/") : pointer) + ": " +
                         what),
      file_(file),
      pointer_(pointer) {}

// The child keeps the shared block, so a reference nested in arrays or objects can still be
// resolved or deferred. Key "a" under "/x" gives "/x/a".
LoadContext LoadContext::Child(std::string_view key) const {
    LoadContext c(file_, pointer_ + "/" + EscapePointerToken(key));
    c.shared_ = shared_;
    return c;
}

LoadContext LoadContext::Child(size_t index) const {
    LoadContext c(file_, pointer_ + "/" + std::to_string(index));
    c.shared_ = shared_;
    return c;
}

void LoadContext::Fail(const std::string& expected, const Json& got) const {
    throw LoadError(file_, pointer_, "expected " + expected + ", got " + Describe(got));
}

void LoadContext::Fail(const std::string& message) const {
    throw LoadError(file_, pointer_, message);
}

// Without a shared block there is no queue to hold the work, so it runs at once. Queued work
// outlives the current read, so whatever it captures must still be alive when it runs.
void LoadContext::Defer(Deferred d) const {
    if (shared_)
        shared_->deferred.push_back(std::move(d));
    else
        d();
}

void FieldCodec<bool>::Read(const Json& j, bool& v, const LoadContext& c) {
    if (!j.is_boolean()) c.Fail("true or false", j);
    v = j.get<bool>();
}

// Checked before any conversion: get<int>() of 4294967316 wraps to 20, and a
// double past int's range cast to int is undefined.
void FieldCodec<int>::Read(const Json& j, int& v, const LoadContext& c) {
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // Tested before is_number_integer(), which is also true for unsigned values. An out-of-range
    // number in these branches drops through to the common Fail at the end.
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() <= uint64_t(hi)) {
            v = int(j.get<uint64_t>());
            return;
        }
    } else if (j.is_number_integer()) {
        int64_t i = j.get<int64_t>();
        if (i >= int64_t(lo) && i <= int64_t(hi)) {
            v = int(i);
            return;
        }
    } else if (j.is_number_float()) {
        double d = j.get<double>();
        // 20.0 is accepted as 20; 20.5 fails the trunc test.
        if (d >= lo && d <= hi && d == std::trunc(d)) {
            v = static_cast<int>(d);
            return;
        }
    }
    c.Fail(j.is_number() ? "an integer from -2147483648 to 2147483647" : "an integer", j);
}

void FieldCodec<float>::Read(const Json& j, float& v, const LoadContext& c) {
    if (!j.is_number()) c.Fail("a number", j);
    double d = j.get<double>();
    // Narrowing a double beyond float's range is undefined, so 1e39 is refused before the cast.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        c.Fail("a number within float range", j);
    v = static_cast<float>(d);
}

void FieldCodec<double>::Read(const Json& j, double& v, const LoadContext& c) {
    if (!j.is_number()) c.Fail("a number", j);
    v = j.get<double>();
}

void FieldCodec<std::string>::Read(const Json& j, std::string& v, const LoadContext& c) {
    if (!j.is_string()) c.Fail("a string", j);
    v = j.get<std::string>();
}

namespace {
// Entries past j.size() stay as the caller set them, so an optional tail needs its defaults
// beforehand. Callers pass a local array, so a bad element throws before their target changes. The
// error names the element, as in "/pos/1".
template <size_t N>
void ReadFloats(const Json& j, float* out, const LoadContext& c, size_t minN = N) {
    if (!j.is_array() || j.size() < minN || j.size() > N) {
        std::string n =
            minN == N ? std::to_string(N) : std::to_string(minN) + " to " + std::to_string(N);
        c.Fail("an array of " + n + " numbers", j);
    }
    for (size_t i = 0; i < j.size(); ++i) {
        FieldCodec<float>::Read(j[i], out[i], c.Child(i));
    }
}
}  // namespace

void FieldCodec<Vec2>::Read(const Json& j, Vec2& v, const LoadContext& c) {
    float f[2];
    ReadFloats<2>(j, f, c);
    v = {f[0], f[1]};
}

void FieldCodec<Vec3>::Read(const Json& j, Vec3& v, const LoadContext& c) {
    float f[3];
    ReadFloats<3>(j, f, c);
    v = {f[0], f[1], f[2]};
}

void FieldCodec<Vec4>::Read(const Json& j, Vec4& v, const LoadContext& c) {
    float f[4];
    ReadFloats<4>(j, f, c);
    v = {f[0], f[1], f[2], f[3]};
}

void FieldCodec<Rect>::Read(const Json& j, Rect& v, const LoadContext& c) {
    float f[4];
    ReadFloats<4>(j, f, c);
    v = {f[0], f[1], f[2], f[3]};
}

void FieldCodec<Quat>::Read(const Json& j, Quat& v, const LoadContext& c) {
    float f[3];
    ReadFloats<3>(j, f, c);
    v = Quat::Euler(f[0], f[1], f[2]);
}

void FieldCodec<Color>::Read(const Json& j, Color& v, const LoadContext& c) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        auto hex = [&](size_t at) -> float {
            return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
        };
        // Must pass before hex() runs: std::stoi throws its own exception on non-hex text, which
        // would lose the file and pointer. "#ff8000" gives 1, 0.502, 0 and alpha 1.
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                  s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) c.Fail("a colour \"#rrggbb\" or \"#rrggbbaa\"", j);
        v = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        return;
    }
    // Alpha starts at 1 because a three-number array leaves f[3] untouched.
    float f[4] = {0, 0, 0, 1};
    ReadFloats<4>(j, f, c, 3);
    v = {f[0], f[1], f[2], f[3]};
}

// The most derived class is searched first, so its field hides a base field of the same name. The
// result points into the fields vector and dangles if that vector later grows.
const FieldInfo* ClassInfo::FindField(std::string_view n) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const FieldInfo& f : c->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* ClassInfo::FindOp(std::string_view n) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const OpInfo& o : c->ops)
            if (o.name == n) return &o;
    return nullptr;
}

// Hiding does not apply here: a name present in both base and derived class is visited twice, the
// derived one last.
void ClassInfo::ForEachField(const std::function<void(const FieldInfo&)>& f) const {
    if (base) base->ForEachField(f);
    for (const FieldInfo& fi : fields) f(fi);
}

namespace {
// Built on first use, so a registration made during static initialisation finds it ready.
// std::less<> lets Find search by string_view without building a string.
std::map<std::string, const ClassInfo*, std::less<>>& classes() {
    static std::map<std::string, const ClassInfo*, std::less<>> m;
    return m;
}
}  // namespace

const ClassInfo* ClassRegistry::Find(std::string_view name) {
    auto& m = classes();
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}

// Only the pointer is kept, so the table must outlive its use through the registry. A second class
// added under the same name replaces the first.
void ClassRegistry::Add(const ClassInfo* info) {
    classes()[info->name] = info;
}

std::vector<const ClassInfo*> ClassRegistry::All() {
    std::vector<const ClassInfo*> out;
    for (auto& [k, v] : classes()) out.push_back(v);
    return out;
}

namespace detail {
namespace {
// Null until SetTemplateHook() runs; until then a template reference fails the load.
TemplateHook g_template_hook = nullptr;
}
void SetTemplateHook(TemplateHook hook) {
    g_template_hook = hook;
}

// Returns an object or throws, never null, as each failed lookup ends in Fail(). The size test
// refuses extra keys beside "ref" or "template", and contains() comes first because operator[] on
// a const Json needs the key to exist.
GameObject* ResolveRefPath(const Json& j, const LoadContext& c) {
    if (j.is_object() && j.size() == 1 && j.contains("ref") && j["ref"].is_string()) {
        if (!c.shared() || !c.shared()->resolve)
            c.Fail("object references are only allowed in scene and template files");
        GameObject* go = c.shared()->resolve(j["ref"].get<std::string>(), c);
        if (!go) c.Fail("an existing object for reference " + j["ref"].dump());
        return go;
    }
    if (j.is_object() && j.size() == 1 && j.contains("template") && j["template"].is_string()) {
        if (!g_template_hook) c.Fail("templates cannot be loaded here");
        GameObject* go = g_template_hook(j["template"].get<std::string>(), c);
        if (!go) c.Fail("an existing template " + j["template"].dump());
        return go;
    }
    c.Fail("null, {\"ref\": \"Path/To/Object\"} or {\"template\": \"Resource/Path\"}", j);
}
}  // namespace detail

// True means the name was found, not that the operation ran. Other argument mismatches are left to
// the stored call, which converts int to float and falls back to 0 or an empty string.
bool InvokeOp(Component& c, std::string_view op, const OpArg& arg) {
    const OpInfo* o = c.GetClass().FindOp(op);
    if (!o) return false;
    // A float for an int operation is truncated; one past int's range (or not
    // finite) has no int value, and converting it would be undefined.
    if (const float* f = std::get_if<float>(&arg); f && o->arg == OpInfo::Arg::Int) {
        // Negated so that NaN, for which the comparison is false, is refused too. The bound is
        // 2^31 because float cannot hold 2147483647 exactly.
        if (!(std::fabs(*f) < 2147483648.0f)) {
            Log::Warn("{}: {} takes an int; {} is out of range, not called", c.name(), o->name, *f);
            return true;
        }
        // Truncation is toward zero, so 2.9 becomes 2. Bool operations are registered as Int, so
        // 0.5 arrives as 0 and means false.
        o->call(c, OpArg(static_cast<int>(*f)));
        return true;
    }
    o->call(c, arg);
    return true;
}

}  // namespace cv
