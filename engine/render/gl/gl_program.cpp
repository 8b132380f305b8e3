/*
 * Compiles a vertex and a fragment shader and links them into one program, throwing with the
 * driver's log if a step fails. The constructor builds both stages through Compile; Loc later
 * fills the name cache that the setters go through.
 */
#include "engine/render/gl/gl_program.h"

#include <stdexcept>

namespace cv {

namespace {

GLuint Compile(const std::string& name, GLenum stage, const char* src) {
    GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(name + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader: " + log);
    }
    return s;
}

}  // namespace

GlProgram::GlProgram(std::string name, const char* vs, const char* fs) : name_(std::move(name)) {
    GLuint v = Compile(name_, GL_VERTEX_SHADER, vs);
    GLuint f = 0;
    // No destructor runs when a constructor throws, so the vertex shader must be freed here.
    try {
        f = Compile(name_, GL_FRAGMENT_SHADER, fs);
    } catch (...) {
        glDeleteShader(v);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, v);
    glAttachShader(id_, f);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion here; they go when the program does.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        glDeleteProgram(id_);
        throw std::runtime_error(name_ + " program: " + log);
    }
}

GlProgram::~GlProgram() {
    glDeleteProgram(id_);
}

GLint GlProgram::Loc(const char* uniform) const {
    auto it = locs_.find(uniform);
    if (it != locs_.end()) return it->second;
    GLint l = glGetUniformLocation(id_, uniform);
    // A -1 is cached too, so an unused name is looked up once.
    locs_.emplace(uniform, l);
    return l;
}

}  // namespace cv
