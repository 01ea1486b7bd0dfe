/*
 * Hides the differences between OpenGL ES 3.0 in the browser and desktop OpenGL, choosing a branch
 * at compile time. The texture functions act on whatever is bound to GL_TEXTURE_2D and
 * DrawNoColour on the bound framebuffer, so callers bind first.
 */
#include "platform/backends/gl/GlApi.h"

#include <cstring>
#include <vector>

namespace engine::gl {

std::string WithPrelude(const char* source) {
#if defined(__EMSCRIPTEN__)
    std::string prelude = "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                          "precision highp sampler2D;\nprecision highp sampler2DShadow;\n";
#else
    std::string prelude = "#version 330 core\n";
#endif
    const char* body = source;
    // GLSL accepts one #version, ahead of other code, so the source's own first line gives way to
    // the prelude's; without a newline, nothing of the source remains.
    if (std::strncmp(body, "#version", 8) == 0) {
        const char* end = std::strchr(body, '\n');
        body = end ? end + 1 : body + std::strlen(body);
    }
    return prelude + body;
}

bool HasTextureStorage() {
#if defined(__EMSCRIPTEN__)
    return true;
#else
    return epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage");
#endif
}

void SetProgramPointSize([[maybe_unused]] bool on) {
#if !defined(__EMSCRIPTEN__)
    // ES has no such switch: there the shader's gl_PointSize always applies.
    if (on)
        glEnable(GL_PROGRAM_POINT_SIZE);
    else
        glDisable(GL_PROGRAM_POINT_SIZE);
#endif
}

void DrawNoColour() {
#if defined(__EMSCRIPTEN__)
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
#else
    glDrawBuffer(GL_NONE);
#endif
    glReadBuffer(GL_NONE);
}

void ClampToLitBorder() {
#if defined(__EMSCRIPTEN__)
    // WebGL 2 has no border clamp, so lookups outside repeat the edge texel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
#else
    // Lookups outside the texture read 1, the farthest depth, so a less-or-equal shadow comparison
    // passes there.
    const float border[4] = {1, 1, 1, 1};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
#endif
}

void UploadWhiteWithAlpha(int width, int height, const std::uint8_t* rgba) {
#if defined(__EMSCRIPTEN__)
    // WebGL 2 cannot swizzle: the texels go whole, white with their alpha.
    std::vector<std::uint8_t> white(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
    for (size_t i = 3; i < white.size(); i += 4)
        white[i] = rgba[i];
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
#else
    std::vector<std::uint8_t> alpha(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (size_t i = 0; i < alpha.size(); ++i)
        alpha[i] = rgba[i * 4 + 3];
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, alpha.data());
    // Shaders see white with the stored byte as alpha: texel (10, 20, 30, 128) is kept as 128 and
    // sampled as about (1, 1, 1, 0.5).
    const GLint white[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, white);
#endif
}

} // namespace engine::gl
