/*
 * Stores a shader choice and named property values, and counts changes so that users of the values
 * can tell when they are stale. The setters write into the property block and raise the version;
 * the getters look a name up and fall back to a neutral value with a warning. FromJson builds a
 * material through those same setters, then resets the version. The shader falls back to the
 * default when none is given.
 */
#include "engine/render/material.h"

#include "engine/core/log.h"
#include "engine/render/asset_json.h"
#include "engine/render/texture.h"

namespace cv {

std::shared_ptr<Texture> BuiltinTexture(std::string_view name) {
    auto make = [](Color c) {
        auto t = std::make_shared<Texture2D>(1, 1);
        t->Fill(c);
        return t;
    };
    // Made on the first call and then shared: each request for "white" returns the same texture
    // object, so filling it would change it for every holder.
    static const std::shared_ptr<Texture> white = make(Color::White());
    static const std::shared_ptr<Texture> black = make(Color::Black());
    if (name == "white") return white;
    if (name == "black") return black;
    return nullptr;
}

Material::Material(const Shader* shader, std::string name)
    : name_(std::move(name)), shader_(shader ? shader : Shader::Find(kDefaultShader)) {}

std::shared_ptr<const Material> Material::Default() {
    static const std::shared_ptr<const Material> m = [] {
        // The null shader makes the constructor pick the default one.
        auto d = std::make_shared<Material>(nullptr, "Default");
        d->SetColor(Color::White());
        return d;
    }();
    return m;
}

std::shared_ptr<Material> Material::Instantiate() const {
    // Copies the property values, but a texture entry is a shared pointer, so both materials still
    // refer to the same texture objects.
    auto copy = std::make_shared<Material>(*this);
    copy->name_ = name_ + " (Instance)";
    // With no path, the field codec writes the copy out by its name and not as the resource it
    // came from.
    copy->path_.clear();
    copy->version_ = 1;
    return copy;
}

void Material::SetShader(const Shader* s) {
    shader_ = s ? s : Shader::Find(kDefaultShader);
    // Raised even when the shader or value is the same as before; the setters don't compare.
    ++version_;
}

void Material::SetFloat(std::string_view name, float v) {
    PropertyBlock::Put(props_.floats, name, v);
    ++version_;
}
void Material::SetColor(std::string_view name, Color c) {
    PropertyBlock::Put(props_.colors, name, c);
    ++version_;
}
void Material::SetVector(std::string_view name, Vec4 v) {
    PropertyBlock::Put(props_.vectors, name, v);
    ++version_;
}
void Material::SetMatrix(std::string_view name, const Mat4& m) {
    PropertyBlock::Put(props_.matrices, name, m);
    ++version_;
}
void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
    PropertyBlock::Put(props_.textures, name, std::move(t));
    ++version_;
}

void Material::Missing(std::string_view what, std::string_view name) const {
    // The key holds the material and property names but not the kind, so a missing float and a
    // missing colour of the same name give one warning between them.
    Log::WarnOnce(
        "material:" + name_ + ":" + std::string(name),
        "material '" + name_ + "' has no " + std::string(what) + " '" + std::string(name) + "'");
}

float Material::GetFloat(std::string_view name) const {
    auto it = props_.floats.find(name);
    if (it != props_.floats.end()) return it->second;
    Missing("float", name);
    return 0.0f;
}
Color Material::GetColor(std::string_view name) const {
    auto it = props_.colors.find(name);
    if (it != props_.colors.end()) return it->second;
    Missing("colour", name);
    return Color::Clear();
}
Vec4 Material::GetVector(std::string_view name) const {
    auto it = props_.vectors.find(name);
    if (it != props_.vectors.end()) return it->second;
    Missing("vector", name);
    return {};
}
Mat4 Material::GetMatrix(std::string_view name) const {
    auto it = props_.matrices.find(name);
    if (it != props_.matrices.end()) return it->second;
    Missing("matrix", name);
    return Mat4::Identity();
}
std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    auto it = props_.textures.find(name);
    // A slot explicitly set to null is found here and returned without a warning; only a name that
    // was never set reaches Missing.
    if (it != props_.textures.end()) return it->second;
    Missing("texture", name);
    return nullptr;
}

std::shared_ptr<Material> Material::FromJson(const Json& j, const LoadContext& ctx) {
    using namespace asset_json;
    RequireObject(j, ctx, {"shader", "floats", "colors", "vectors", "textures"});
    std::string shader = String(j, "shader", ctx, std::string(kDefaultShader));
    // Only an empty string gets here, since an absent key has already taken the default name.
    if (shader.empty()) ctx.Child("shader").Fail("a shader name", j["shader"]);
    auto m = std::make_shared<Material>(Shader::Find(shader), StemOf(ctx));
    m->path_ = ResourcePathOf(ctx);
    // Each section is an object of property name to value.
    auto section = [&](const char* key, auto&& read) {
        auto it = j.find(key);
        // Every section is optional; a missing one adds no properties.
        if (it == j.end()) return;
        LoadContext at = ctx.Child(key);
        if (!it->is_object()) at.Fail("an object of property name to value", *it);
        // Each property gets its own child context, so an error points at the section and the
        // property name.
        for (auto p = it->begin(); p != it->end(); ++p) read(p.key(), *p, at.Child(p.key()));
    };
    section("floats", [&](const std::string& k, const Json& v, const LoadContext& at) {
        float f = 0;
        ReadField(v, f, at);
        m->SetFloat(k, f);
    });
    section("colors", [&](const std::string& k, const Json& v, const LoadContext& at) {
        Color c;
        ReadField(v, c, at);
        m->SetColor(k, c);
    });
    section("vectors", [&](const std::string& k, const Json& v, const LoadContext& at) {
        Vec4 x;
        ReadField(v, x, at);
        m->SetVector(k, x);
    });
    section("textures", [&](const std::string& k, const Json& v, const LoadContext& at) {
        if (v.is_null()) {
            // Stores the entry rather than skipping it, so the slot exists and reads as null
            // without a warning until code fills it.
            m->SetTexture(k, nullptr);
            return;
        }
        // Non-strings and unknown names both end up null here and share the error below.
        std::shared_ptr<Texture> t = v.is_string() ? BuiltinTexture(v.get<std::string>()) : nullptr;
        if (!t) at.Fail("\"white\", \"black\" or null (a slot filled by code)", v);
        m->SetTexture(k, t);
    });
    // The setters above raised the version: two floats and a colour would leave it at 4. A freshly
    // loaded material starts at 1 like any other.
    m->version_ = 1;
    return m;
}

}  // namespace cv
