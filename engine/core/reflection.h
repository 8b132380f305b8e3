#pragma once
// Per-class registration of scene-data fields and of operations callable by
// name. The scene loader sets fields through this table; named messages,
// animation events and widget bindings call operations through it.
//
//   // in monster.cpp, beside the class:
//   CV_REGISTER(Monster, r) {
//       r.Field("_Life", &Monster::_Life);
//       r.Op("attack", &Monster::attack);
//   }
//   // and one line in game/register_game_types.cpp:
//   cv::RegisterClass<Monster>();

#include <array>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace cv {

using Json = nlohmann::json;
class Component;
class GameObject;
class Transform;

// A bad data file: names the file, the JSON pointer and what was expected.
class LoadError : public std::runtime_error {
  public:
    LoadError(const std::string& file, const std::string& pointer, const std::string& what);
    const std::string& file() const { return file_; }
    const std::string& pointer() const { return pointer_; }

  private:
    std::string file_, pointer_;
};

// Where a value being read sits, for error messages, and a place to defer work
// (object references) until every object of the file exists.
class LoadContext {
  public:
    LoadContext(std::string file, std::string pointer = "")
        : file_(std::move(file)), pointer_(std::move(pointer)) {}
    const std::string& file() const { return file_; }
    const std::string& pointer() const { return pointer_; }
    LoadContext Child(std::string_view key) const;
    LoadContext Child(size_t index) const;
    [[noreturn]] void Fail(const std::string& expected, const Json& got) const;
    [[noreturn]] void Fail(const std::string& message) const;

    // Resolves an object path ("Canvas/UI_Start") against the file being loaded.
    // Set by the loader; absent when reading values outside a file load.
    using Resolver = std::function<GameObject*(const std::string& path, const LoadContext& at)>;
    using Deferred = std::function<void()>;
    struct Shared {
        Resolver resolve;
        std::vector<Deferred> deferred;
    };
    void SetShared(Shared* s) { shared_ = s; }
    Shared* shared() const { return shared_; }
    void Defer(Deferred d) const;

  private:
    std::string file_, pointer_;
    Shared* shared_ = nullptr;
};

// Maps originals to copies while a subtree is cloned, so references inside the
// copied subtree point at the copies.
class CloneMap {
  public:
    void Add(const Object* from, Object* to) { map_.push_back({from->id(), to}); }
    Object* Find(ObjectId from) const {
        for (auto& [k, v] : map_)
            if (k == from) return v;
        return nullptr;
    }

  private:
    std::vector<std::pair<ObjectId, Object*>> map_;
};

// How a field type reads from JSON, writes to JSON and is fixed up after a
// clone. Modules specialise this for their own handle types.
template <class T, class Enable = void>
struct FieldCodec;

template <class T>
void ReadField(const Json& j, T& out, const LoadContext& ctx) {
    FieldCodec<T>::Read(j, out, ctx);
}
template <class T>
Json WriteField(const T& v) {
    return FieldCodec<T>::Write(v);
}
template <class T>
void RemapField(T& v, const CloneMap& m) {
    if constexpr (requires { FieldCodec<T>::Remap(v, m); }) FieldCodec<T>::Remap(v, m);
}

template <>
struct FieldCodec<bool> {
    static void Read(const Json& j, bool& v, const LoadContext& c);
    static Json Write(bool v) { return v; }
};
template <>
struct FieldCodec<int> {
    static void Read(const Json& j, int& v, const LoadContext& c);
    static Json Write(int v) { return v; }
};
template <>
struct FieldCodec<float> {
    static void Read(const Json& j, float& v, const LoadContext& c);
    static Json Write(float v) { return v; }
};
template <>
struct FieldCodec<double> {
    static void Read(const Json& j, double& v, const LoadContext& c);
    static Json Write(double v) { return v; }
};
template <>
struct FieldCodec<std::string> {
    static void Read(const Json& j, std::string& v, const LoadContext& c);
    static Json Write(const std::string& v) { return v; }
};
template <>
struct FieldCodec<Vec2> {
    static void Read(const Json& j, Vec2& v, const LoadContext& c);
    static Json Write(Vec2 v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vec3> {
    static void Read(const Json& j, Vec3& v, const LoadContext& c);
    static Json Write(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<Vec4> {
    static void Read(const Json& j, Vec4& v, const LoadContext& c);
    static Json Write(Vec4 v) { return Json::array({v.x, v.y, v.z, v.w}); }
};
// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static void Read(const Json& j, Color& v, const LoadContext& c);
    static Json Write(Color v) { return Json::array({v.r, v.g, v.b, v.a}); }
};
// Rotations as Euler degrees [x, y, z].
template <>
struct FieldCodec<Quat> {
    static void Read(const Json& j, Quat& v, const LoadContext& c);
    static Json Write(Quat v) {
        Vec3 e = v.EulerAngles();
        return Json::array({e.x, e.y, e.z});
    }
};
template <>
struct FieldCodec<Rect> {
    static void Read(const Json& j, Rect& v, const LoadContext& c);
    static Json Write(Rect v) { return Json::array({v.x, v.y, v.width, v.height}); }
};
// An int field that data may set only from Lo to Hi (a choice such as a landing
// type 0..3, or a count with bounds): anything else fails the load at its
// pointer. Reads, compares and assigns as an int.
template <int Lo, int Hi>
struct IntIn {
    static_assert(Lo <= Hi);
    static constexpr int min = Lo, max = Hi;
    int value = Lo;
    constexpr IntIn() = default;
    constexpr IntIn(int v) : value(v) {}
    constexpr operator int() const { return value; }
};
template <int Lo, int Hi>
struct FieldCodec<IntIn<Lo, Hi>> {
    static void Read(const Json& j, IntIn<Lo, Hi>& v, const LoadContext& c) {
        int i = 0;
        FieldCodec<int>::Read(j, i, c);
        if (i < Lo || i > Hi)
            c.Fail("an integer from " + std::to_string(Lo) + " to " + std::to_string(Hi), j);
        v.value = i;
    }
    static Json Write(IntIn<Lo, Hi> v) { return v.value; }
};
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const Json& j, E& v, const LoadContext& c) {
        int i = 0;
        FieldCodec<int>::Read(j, i, c);
        v = static_cast<E>(i);
    }
    static Json Write(E v) { return static_cast<int>(v); }
};
template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& v, const LoadContext& c) {
        if (!j.is_array()) c.Fail("an array", j);
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) ReadField(j[i], v[i], c.Child(i));
    }
    static Json Write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(WriteField(e));
        return a;
    }
    static void Remap(std::vector<T>& v, const CloneMap& m) {
        for (auto& e : v) RemapField(e, m);
    }
};
template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
    static void Read(const Json& j, std::array<T, N>& v, const LoadContext& c) {
        if (!j.is_array() || j.size() > N)
            c.Fail("an array of at most " + std::to_string(N) + " items", j);
        for (size_t i = 0; i < j.size(); ++i) ReadField(j[i], v[i], c.Child(i));
    }
    static Json Write(const std::array<T, N>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(WriteField(e));
        return a;
    }
    static void Remap(std::array<T, N>& v, const CloneMap& m) {
        for (auto& e : v) RemapField(e, m);
    }
};

// Object references in data: null, or {"ref": "Path/To/Object"} (names from the
// top of the file being loaded). A Ref to a component type takes that component
// of the named object. Defined in component.h, which knows GameObject.
namespace detail {
// {"ref": "A/B"} through the loader's resolver; {"template": "Prefabs/X"} through
// the template hook that engine/assets installs. Anything else fails the load.
GameObject* ResolveRefPath(const Json& j, const LoadContext& c);
using TemplateHook = GameObject* (*)(const std::string& resourcePath, const LoadContext& at);
void SetTemplateHook(TemplateHook hook);
}  // namespace detail

// Arguments of operations called by name.
using OpArg = std::variant<std::monostate, int, float, std::string>;

struct FieldInfo {
    std::string name;
    std::string type;
    std::function<void(Component&, const Json&, const LoadContext&)> read;
    std::function<Json(const Component&)> write;
    std::function<void(const Component& src, Component& dst)> copy;
    std::function<void(Component&, const CloneMap&)> remap;
};

struct OpInfo {
    enum class Arg { None, Int, Float, String };
    std::string name;
    Arg arg = Arg::None;
    std::function<void(Component&, const OpArg&)> call;
};

struct ClassInfo {
    std::string name;
    const ClassInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // null for abstract classes
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;

    const FieldInfo* FindField(std::string_view n) const;
    const OpInfo* FindOp(std::string_view n) const;
    // Inline: GetComponent and the UI passes ask it for every component they look at.
    bool IsA(const ClassInfo& other) const {
        for (const ClassInfo* c = this; c; c = c->base)
            if (c == &other) return true;
        return false;
    }
    // Every field of this class and its bases, base first.
    void ForEachField(const std::function<void(const FieldInfo&)>& f) const;
};

// Looks up classes by the name used in data files.
class ClassRegistry {
  public:
    static const ClassInfo* Find(std::string_view name);
    static void Add(const ClassInfo* info);
    static std::vector<const ClassInfo*> All();
};

// One line of a library's Register...Types() list: makes T known by the name
// data files use.
template <class T>
void RegisterClass() {
    ClassRegistry::Add(&T::StaticClass());
}

// Calls an operation by name. Returns false when the component has none.
bool InvokeOp(Component& c, std::string_view op, const OpArg& arg = {});

template <class T>
class ClassBuilder {
  public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class B>
    ClassBuilder& Base() {
        info_.base = &B::StaticClass();
        return *this;
    }

    template <class M>
    ClassBuilder& Field(std::string name, M T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = typeid(M).name();
        f.read = [member](Component& c, const Json& j, const LoadContext& ctx) {
            ReadField(j, static_cast<T&>(c).*member, ctx);
        };
        f.write = [member](const Component& c) {
            return WriteField(static_cast<const T&>(c).*member);
        };
        f.copy = [member](const Component& s, Component& d) {
            static_cast<T&>(d).*member = static_cast<const T&>(s).*member;
        };
        f.remap = [member](Component& c, const CloneMap& m) {
            RemapField(static_cast<T&>(c).*member, m);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // Operations callable by name, with no argument or one int, float, bool or string.
    ClassBuilder& Op(std::string name, void (T::*fn)()) {
        info_.ops.push_back({std::move(name), OpInfo::Arg::None,
                             [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    ClassBuilder& Op(std::string name, void (T::*fn)(int)) {
        info_.ops.push_back({std::move(name), OpInfo::Arg::Int, [fn](Component& c, const OpArg& a) {
                                 (static_cast<T&>(c).*fn)(ArgInt(a));
                             }});
        return *this;
    }
    ClassBuilder& Op(std::string name, void (T::*fn)(float)) {
        info_.ops.push_back(
            {std::move(name), OpInfo::Arg::Float,
             [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(ArgFloat(a)); }});
        return *this;
    }
    ClassBuilder& Op(std::string name, void (T::*fn)(bool)) {
        info_.ops.push_back({std::move(name), OpInfo::Arg::Int, [fn](Component& c, const OpArg& a) {
                                 (static_cast<T&>(c).*fn)(ArgInt(a) != 0);
                             }});
        return *this;
    }
    ClassBuilder& Op(std::string name, void (T::*fn)(const std::string&)) {
        info_.ops.push_back(
            {std::move(name), OpInfo::Arg::String,
             [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(ArgString(a)); }});
        return *this;
    }

    static int ArgInt(const OpArg& a) {
        if (auto* i = std::get_if<int>(&a)) return *i;
        if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
        return 0;
    }
    static float ArgFloat(const OpArg& a) {
        if (auto* f = std::get_if<float>(&a)) return *f;
        if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
        return 0.0f;
    }
    static std::string ArgString(const OpArg& a) {
        if (auto* s = std::get_if<std::string>(&a)) return *s;
        return {};
    }

  private:
    ClassInfo& info_;
};

}  // namespace cv

namespace cv::detail {
// Abstract classes get no factory (data cannot create them).
template <class T>
std::function<std::unique_ptr<Component>()> MakeFactory() {
    if constexpr (std::is_abstract_v<T>)
        return nullptr;
    else
        return [] { return std::unique_ptr<Component>(new T()); };
}
}  // namespace cv::detail

// Declares the reflection hooks inside a component class.
#define CV_COMPONENT(Type)                             \
  public:                                              \
    using CvReflectedSelf = Type;                      \
    static const ::cv::ClassInfo& StaticClass();       \
    const ::cv::ClassInfo& GetClass() const override { \
        return StaticClass();                          \
    }                                                  \
                                                       \
  private:

// Defines the class table of a component type; the body fills `r`. The class is
// known by name only once its library's Register...Types() list has listed it.
#define CV_REGISTER(Type, r)                                     \
    static void cv_register_##Type(::cv::ClassBuilder<Type>& r); \
    const ::cv::ClassInfo& Type::StaticClass() {                 \
        static const ::cv::ClassInfo* info = [] {                \
            auto* i = new ::cv::ClassInfo();                     \
            i->name = #Type;                                     \
            i->create = ::cv::detail::MakeFactory<Type>();       \
            ::cv::ClassBuilder<Type> b(*i);                      \
            cv_register_##Type(b);                               \
            return i;                                            \
        }();                                                     \
        return *info;                                            \
    }                                                            \
    static void cv_register_##Type([[maybe_unused]] ::cv::ClassBuilder<Type>& r)
