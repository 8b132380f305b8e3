#pragma once
// A linked GLSL 330 program with its uniform locations cached by name.

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

#include "engine/core/math.h"

namespace cv {

class GlProgram {
  public:
    // Throws std::runtime_error with the compiler's log when a stage fails.
    GlProgram(std::string name, const char* vertexSrc, const char* fragmentSrc);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const { glUseProgram(id_); }
    GLuint id() const { return id_; }
    const std::string& name() const { return name_; }
    // -1 for a uniform the program does not use (setting it is a no-op).
    GLint Loc(const char* uniform) const;

    // The program must be in use.
    void Set(const char* u, int v) const { glUniform1i(Loc(u), v); }
    void Set(const char* u, float v) const { glUniform1f(Loc(u), v); }
    void Set(const char* u, Vec2 v) const { glUniform2f(Loc(u), v.x, v.y); }
    void Set(const char* u, Vec3 v) const { glUniform3f(Loc(u), v.x, v.y, v.z); }
    void Set(const char* u, Vec4 v) const { glUniform4f(Loc(u), v.x, v.y, v.z, v.w); }
    void Set(const char* u, Color c) const { glUniform4f(Loc(u), c.r, c.g, c.b, c.a); }
    void Set(const char* u, const Mat4& m) const { glUniformMatrix4fv(Loc(u), 1, GL_FALSE, m.m); }

  private:
    std::string name_;
    GLuint id_ = 0;
    mutable std::unordered_map<std::string, GLint> locs_;
};

}  // namespace cv
