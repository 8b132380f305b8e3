#pragma once
// Shaders by name, and the global shader values every shader can read (the
// shadow map publishes "_GlobalShadowMatrix" and "_GlobalShadowMapTexture").
// The shader programs themselves belong to the drawing backend; here a shader
// is its name.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace cv {

class Texture;

// Named values a shader reads: a material's properties or the globals.
struct PropertyBlock {
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, Vec4, std::less<>> vectors;
    std::map<std::string, Mat4, std::less<>> matrices;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;

    bool Has(std::string_view name) const;
    void Clear();

    // Sets or replaces one value of a map above.
    template <class M, class V>
    static void Put(M& map, std::string_view name, V v) {
        auto it = map.find(name);
        if (it == map.end())
            map.emplace(std::string(name), std::move(v));
        else
            it->second = std::move(v);
    }
    template <class M, class V>
    static V Get(const M& map, std::string_view name, V fallback) {
        auto it = map.find(name);
        return it == map.end() ? fallback : it->second;
    }
};

class Shader {
  public:
    // The one shader of that name (made on first use; never freed). Null for an
    // empty name.
    static const Shader* Find(std::string_view name);
    const std::string& name() const { return name_; }

    static void SetGlobalFloat(std::string_view name, float v);
    static void SetGlobalColor(std::string_view name, Color c);
    static void SetGlobalVector(std::string_view name, Vec4 v);
    static void SetGlobalMatrix(std::string_view name, const Mat4& m);
    static void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> t);
    // Unset values read as 0, clear black, zero, identity and null.
    static float GetGlobalFloat(std::string_view name);
    static Color GetGlobalColor(std::string_view name);
    static Vec4 GetGlobalVector(std::string_view name);
    static Mat4 GetGlobalMatrix(std::string_view name);
    static std::shared_ptr<Texture> GetGlobalTexture(std::string_view name);
    static const PropertyBlock& globals() { return globals_; }
    static void ClearGlobals() { globals_.Clear(); }

    explicit Shader(std::string name) : name_(std::move(name)) {}

  private:
    std::string name_;
    static inline PropertyBlock globals_;
};

}  // namespace cv
