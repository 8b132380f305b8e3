/*
 * Hands out one Shader object per name and keeps the global shader values in a single static
 * PropertyBlock. The setters and getters go through its Put and Get, with one map per value type,
 * so the same name can hold a float and a colour at once.
 */
#include "engine/render/shader.h"

#include <list>

#include "engine/render/texture.h"

namespace cv {

// Tells that some map holds the name, not which type it has; a texture stored as null still
// counts.
bool PropertyBlock::Has(std::string_view name) const {
    return floats.count(name) || colors.count(name) || vectors.count(name) ||
           matrices.count(name) || textures.count(name);
}

void PropertyBlock::Clear() {
    floats.clear();
    colors.clear();
    vectors.clear();
    matrices.clear();
    textures.clear();
}

const Shader* Shader::Find(std::string_view name) {
    if (name.empty()) return nullptr;
    static std::list<Shader> shaders;  // stable addresses
    for (const Shader& s : shaders)
        if (s.name() == name) return &s;
    // An unknown name is not an error: it simply becomes a new shader.
    return &shaders.emplace_back(std::string(name));
}

void Shader::SetGlobalFloat(std::string_view name, float v) {
    PropertyBlock::Put(globals_.floats, name, v);
}
void Shader::SetGlobalColor(std::string_view name, Color c) {
    PropertyBlock::Put(globals_.colors, name, c);
}
void Shader::SetGlobalVector(std::string_view name, Vec4 v) {
    PropertyBlock::Put(globals_.vectors, name, v);
}
void Shader::SetGlobalMatrix(std::string_view name, const Mat4& m) {
    PropertyBlock::Put(globals_.matrices, name, m);
}
// The block shares ownership of the texture until the name is set again or the globals are
// cleared.
void Shader::SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> t) {
    PropertyBlock::Put(globals_.textures, name, std::move(t));
}
float Shader::GetGlobalFloat(std::string_view name) {
    return PropertyBlock::Get(globals_.floats, name, 0.0f);
}
Color Shader::GetGlobalColor(std::string_view name) {
    return PropertyBlock::Get(globals_.colors, name, Color::Clear());
}
Vec4 Shader::GetGlobalVector(std::string_view name) {
    return PropertyBlock::Get(globals_.vectors, name, Vec4{});
}
Mat4 Shader::GetGlobalMatrix(std::string_view name) {
    return PropertyBlock::Get(globals_.matrices, name, Mat4::Identity());
}
std::shared_ptr<Texture> Shader::GetGlobalTexture(std::string_view name) {
    return PropertyBlock::Get(globals_.textures, name, std::shared_ptr<Texture>());
}

}  // namespace cv
