/*
 * Turns a pair of GLSL sources into a linked program and hands out its uniform locations. Build
 * sends each source through Compile, links the two results and keeps the program only if linking
 * works; InfoLog supplies the driver's message for either kind of failure. Uniform belongs after a
 * successful Build, since each location it finds is kept for the object's life.
 */
#include "platform/backends/gl/GlShader.h"

#include "platform/engine/Log.h"

#include <vector>

namespace engine::gl {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // With no message the length can be 0; one zeroed char still gives the return below a
    // terminated, empty string.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1));
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

GLuint Compile(GLenum kind, const char* source, const std::string& name) {
    GLuint shader = glCreateShader(kind);
    const std::string text = WithPrelude(source);
    // GL copies the source during glShaderSource, so text need only live until that call returns.
    const char* lines = text.c_str();
    glShaderSource(shader, 1, &lines, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        Log::Error("shader " + name + " does not compile: " + InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

int Builds = 0;

} // namespace

int GlShader::BuildCount() {
    return Builds;
}

GlShader::~GlShader() {
    if (Program) glDeleteProgram(Program);
}

bool GlShader::Build(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    ++Builds;
    Name = name;
    // Both stages are compiled before either result is tested, so one run logs the errors of both.
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    Program = glCreateProgram();
    glAttachShader(Program, vs);
    glAttachShader(Program, fs);
    glLinkProgram(Program);
    // Detached, the compiled stages are freed now rather than with the program: the linked
    // program is all the driver draws with.
    glDetachShader(Program, vs);
    glDetachShader(Program, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(Program, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::Error("shader " + name + " does not link: " + InfoLog(Program, true));
        glDeleteProgram(Program);
        // Zero makes IsValid false and keeps the destructor from deleting the program again.
        Program = 0;
        return false;
    }
    return true;
}

GLint GlShader::Uniform(const char* name) {
    auto it = Locations.find(name);
    if (it != Locations.end()) return it->second;
    GLint location = glGetUniformLocation(Program, name);
    // A location of -1 is stored too, so a missing name costs one driver query.
    Locations.emplace(name, location);
    return location;
}

} // namespace engine::gl
