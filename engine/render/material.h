#pragma once
// A material: a shader name and the values it reads. "Prefabs/Players/Player01"
// is assets/Prefabs/Players/Player01.json:
//
//   {"shader": "Cindervault/Body",
//    "floats": {"_GlobelPlayerLife": 1},
//    "colors": {"_BaseColor": "#c8c8c8"},
//    "vectors": {"_Wind": [0, 0, 1, 0]},
//    "textures": {"_MainTex": "white"}}
//
// Textures in data are the built-in "white" or "black", or null for a slot
// that code fills. A loaded material is one live object per resource path:
// setting a value on it shows on every renderer that shares it. A renderer's
// material() is its own copy.

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/resources.h"
#include "engine/core/reflection.h"
#include "engine/render/shader.h"

namespace cv {

class Texture;

class Material {
  public:
    // The main colour, used by color() and by the greybox shaders.
    static constexpr std::string_view kMainColor = "_BaseColor";
    static constexpr std::string_view kDefaultShader = "Standard";

    static std::shared_ptr<Material> FromJson(const Json& j, const LoadContext& ctx);
    // The cached material of a resource path, writable (throws LoadError when bad).
    static std::shared_ptr<Material> Load(std::string_view resourcePath) {
        return std::const_pointer_cast<Material>(Resources::Load<Material>(resourcePath));
    }
    // White, with the default shader.
    static std::shared_ptr<const Material> Default();

    explicit Material(const Shader* shader = nullptr, std::string name = "Material");
    // A copy ("<name> (Instance)") that shares nothing with this one.
    std::shared_ptr<Material> Instantiate() const;

    const std::string& name() const { return name_; }
    // The resource path it was loaded from; empty for materials made in code.
    const std::string& path() const { return path_; }
    const Shader* shader() const { return shader_; }
    void SetShader(const Shader* s);
    // Bumps on every change (a backend re-uploads the values).
    uint64_t version() const { return version_; }

    bool HasProperty(std::string_view name) const { return props_.Has(name); }
    void SetFloat(std::string_view name, float v);
    void SetColor(std::string_view name, Color c);
    void SetVector(std::string_view name, Vec4 v);
    void SetMatrix(std::string_view name, const Mat4& m);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> t);
    // A value that was never set reads as 0 (clear black, zero, identity, null)
    // and is warned about once per material and name: usually a typo in data.
    float GetFloat(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    Vec4 GetVector(std::string_view name) const;
    Mat4 GetMatrix(std::string_view name) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;

    Color color() const { return HasProperty(kMainColor) ? GetColor(kMainColor) : Color::White(); }
    void SetColor(Color c) { SetColor(kMainColor, c); }

    const PropertyBlock& properties() const { return props_; }

  private:
    void Missing(std::string_view what, std::string_view name) const;

    std::string name_;
    std::string path_;
    const Shader* shader_;
    PropertyBlock props_;
    uint64_t version_ = 1;
};

// A material field in data: its resource path (null for none).
template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static void Read(const Json& j, std::shared_ptr<Material>& v, const LoadContext& c) {
        v.reset();
        if (j.is_null()) return;
        if (!j.is_string()) c.Fail("a material resource path or null", j);
        v = Material::Load(j.get<std::string>());
    }
    static Json Write(const std::shared_ptr<Material>& v) {
        if (!v) return nullptr;
        return v->path().empty() ? Json(v->name()) : Json(v->path());
    }
};

// Built-in 1 x 1 textures: "white", "black". Null for other names.
std::shared_ptr<Texture> BuiltinTexture(std::string_view name);

}  // namespace cv
