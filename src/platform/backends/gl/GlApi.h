#pragma once
// The OpenGL of the target: desktop OpenGL 3.3 core through libepoxy, or OpenGL ES 3.0 (WebGL 2)
// in the browser; the few calls that differ between the two, and the first lines every shader
// gets, so each shader has one source for both.

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <cstdint>
#include <string>

namespace engine::gl {

// Replaces the "#version" line a shader source opens with (if any) by the target's version
// line and, in OpenGL ES, its default precisions.
std::string WithPrelude(const char* source);
// Whether glTexStorage2D is there (OpenGL 4.2 or its extension; always in OpenGL ES 3).
bool HasTextureStorage();
// Point sprites sized by the vertex shader (always so in OpenGL ES).
void SetProgramPointSize(bool on);
// The bound framebuffer draws and reads no colour (a depth-only shadow map).
void DrawNoColour();
// The bound texture reads as lit (depth 1) beyond its edge; OpenGL ES has no border colour, so
// there the edge texel repeats.
void ClampToLitBorder();
// Uploads a white texture whose alpha varies (RGBA texels) to the bound texture: one channel
// read as white with alpha where the target can swizzle, all four channels where it cannot.
void UploadWhiteWithAlpha(int width, int height, const std::uint8_t* rgba);

} // namespace engine::gl
