#pragma once
// A linked GLSL program with its uniform locations looked up once by name.

#include "platform/backends/gl/GlApi.h"

#include <string>
#include <unordered_map>

namespace engine::gl {

class GlShader {
public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // Programs built so far by every GlShader, whether they linked or not (tests count them).
    static int BuildCount();
    // Compiles and links; on failure logs the compiler's message and returns false.
    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource);
    // Builds on the first call only, so a program is compiled when first drawn with; later calls
    // return whether that worked.
    bool BuildOnce(const std::string& name, const char* vertexSource, const char* fragmentSource) {
        if (Attempted) return IsValid();
        Attempted = true;
        return Build(name, vertexSource, fragmentSource);
    }
    void Use() const { glUseProgram(Program); }
    // The location of a uniform, -1 when the program has none of that name (GL ignores -1).
    GLint Uniform(const char* name);
    bool IsValid() const { return Program != 0; }

private:
    GLuint Program = 0;
    bool Attempted = false;
    std::string Name;
    std::unordered_map<std::string, GLint> Locations;
};

} // namespace engine::gl
