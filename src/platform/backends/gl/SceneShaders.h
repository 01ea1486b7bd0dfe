#pragma once
// GLSL sources of the scene renderer: the lit surface (meshes and terrain), the shadow depth
// pass, the sky and the falling weather.

namespace engine::gl::shaders {

// The surface shader comes in variants chosen by #defines (TERRAIN_LAYERS 1..3, TEXTURED,
// SHADOWS 1 hard or 2 soft, LOCAL_LIGHTS 1..8, UNLIT, FOG): a software rasteriser runs both sides
// of every branch, so what a surface does not need must not be in its shader at all. The sun
// and sky light are worked out per vertex (low-poly shapes are flat or gently smoothed);
// textures and shadows per pixel. Terrain shows its layers as colours blended per vertex, with
// TERRAIN_DETAIL the first layer's pattern over them, with TERRAIN_LAYERS every layer per pixel.
// The same rasteriser interpolates every value passed to the pixels for every pixel, so the vertex
// hands over as few as it can: the surface colour already multiplied into its sky and sun light
// and both already dimmed by the fog, which leaves the pixel one multiply-add for the shadow.
// The sources start after the #version line.
inline constexpr const char* SurfacePrelude = R"(
#if defined(TERRAIN_DETAIL) || defined(TERRAIN_LAYERS)
#define GROUND // its pattern per pixel, opaque
#endif
#if defined(GROUND) || defined(TEXTURED)
#define PATTERNED // a colour per pixel multiplies the light
#endif
#ifndef TERRAIN_DETAIL
#define ALPHA // the detail pattern's ground is opaque; every other surface passes its alpha
#endif
)";

inline constexpr const char* SurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aTint;
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
uniform mat4 uViewProj;
uniform vec4 uBaseColor;
uniform vec3 uEmission;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uSkyTint;
uniform vec3 uGroundTint;
uniform vec3 uCameraPosition;
out vec3 vSky; // the colour in the sky's light (unlit: the colour itself), fogged
#ifdef ALPHA
out float vAlpha;
#endif
#ifndef UNLIT
out vec3 vSun; // the colour in full sun, fogged
#endif
#ifdef FOG
uniform float uFogDensity;
uniform vec3 uFogColor;
#ifdef PATTERNED
out float vFog; // what of the surface shows through the haze
#endif
#endif
#ifdef SHADOWS
uniform mat4 uShadowMatrix;
uniform float uShadowTexel;
out vec3 vShadow;
#endif
#ifdef TEXTURED
uniform float uTextureScale;
out vec2 vUv;
#endif
#ifdef TERRAIN_DETAIL
uniform vec3 uLayerTile;
out vec2 vGround; // in tiles of the first layer
#endif
#ifdef TERRAIN_LAYERS
uniform vec2 uHeightRange;
out vec2 vGround;
out vec2 vLayerWeights;
#endif
#ifdef LOCAL_LIGHTS
uniform vec4 uLocalPosition[8];
out vec3 vWorld;
out vec3 vTint; // the colour, fogged, for the lamps' light
out float vLocalWeight[LOCAL_LIGHTS]; // facing and fall-off of each light, smooth enough per vertex
#endif
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vec3 n = normalize(aNormalMatrix * aNormal);
    vec4 albedo = uBaseColor * aTint;
#ifdef ALPHA
    vAlpha = albedo.a;
#endif
#ifdef FOG
    float fog = exp(-uFogDensity * length(world.xyz - uCameraPosition));
    vec3 glow = mix(uFogColor, uEmission, fog); // the haze, and the glow that shows through it
#else
    float fog = 1.0;
    vec3 glow = uEmission;
#endif
#ifdef TERRAIN_DETAIL
    vec3 tint = albedo.rgb * (fog * 2.0); // the pattern is stored at half strength
#else
    vec3 tint = albedo.rgb * fog;
#endif
    float facing = dot(n, -uLightDirection);
#ifdef UNLIT
    vSky = tint;
#else
    vSky = tint * uAmbient * mix(uGroundTint, uSkyTint, n.y * 0.5 + 0.5);
    vSun = tint * uLightColor * max(facing, 0.0);
#endif
#ifdef PATTERNED
#ifdef FOG
    vFog = fog;
#endif
#else
    vSky += glow; // nothing per pixel multiplies the colour: the glow and haze add here
#endif
#ifdef LOCAL_LIGHTS
    vWorld = world.xyz;
    vTint = tint;
    for (int i = 0; i < LOCAL_LIGHTS; ++i) {
        vec3 toLight = uLocalPosition[i].xyz - world.xyz;
        float distance = length(toLight);
        float fall = clamp(1.0 - distance / uLocalPosition[i].w, 0.0, 1.0);
        vLocalWeight[i] = (max(dot(n, toLight / max(distance, 0.001)), 0.0) * 0.8 + 0.2) * fall * fall;
    }
#endif
#ifdef SHADOWS
    float bias = uShadowTexel * (1.5 + 3.0 * (1.0 - clamp(facing, 0.0, 1.0)));
    vShadow = (uShadowMatrix * world).xyz - vec3(0.0, 0.0, bias);
#endif
#ifdef TEXTURED
    vUv = aUv * uTextureScale;
#endif
#ifdef TERRAIN_DETAIL
    vGround = world.xz / uLayerTile.x;
#endif
#ifdef TERRAIN_LAYERS
    vGround = world.xz;
    float h = (world.y - uHeightRange.x) / max(uHeightRange.y - uHeightRange.x, 0.001);
    vLayerWeights = vec2(smoothstep(0.85, 0.65, n.y), smoothstep(0.7, 0.85, h));
#endif
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* SurfaceFragment = R"(
in vec3 vSky;
out vec4 oColor;
#ifdef ALPHA
in float vAlpha;
#endif
#ifndef UNLIT
in vec3 vSun;
#endif
#ifdef PATTERNED
uniform vec3 uEmission;
#ifdef FOG
uniform vec3 uFogColor;
in float vFog;
#endif
#endif
#ifdef SHADOWS
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
in vec3 vShadow;
#endif
#ifdef TEXTURED
uniform sampler2D uMainTexture;
in vec2 vUv;
#endif
#ifdef TERRAIN_DETAIL
uniform sampler2D uLayer0;
in vec2 vGround;
#endif
#ifdef TERRAIN_LAYERS
uniform sampler2D uLayer0;
uniform sampler2D uLayer1;
uniform sampler2D uLayer2;
uniform vec3 uLayerTile;
in vec2 vGround;
in vec2 vLayerWeights;
#endif
#ifdef LOCAL_LIGHTS
// A spot light's cone per pixel: it must show on a road whose few vertices lie far outside it.
uniform vec4 uLocalPosition[8];
uniform vec4 uLocalColor[8];
uniform vec4 uLocalDirection[8];
in vec3 vWorld;
in vec3 vTint;
in float vLocalWeight[LOCAL_LIGHTS];
vec3 LocalLight() {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < LOCAL_LIGHTS; ++i) {
        vec3 away = normalize(vWorld - uLocalPosition[i].xyz);
        float cone = uLocalDirection[i].w < -1.5
                         ? 1.0
                         : smoothstep(uLocalDirection[i].w, uLocalDirection[i].w + 0.08, dot(away, uLocalDirection[i].xyz));
        sum += uLocalColor[i].rgb * vLocalWeight[i] * cone;
    }
    return sum;
}
#endif
void main() {
#ifdef ALPHA
    float alpha = vAlpha;
#else
    float alpha = 1.0;
#endif
#ifdef PATTERNED
    vec4 pattern = vec4(1.0);
#endif
#ifdef TEXTURED
    pattern = texture(uMainTexture, vUv);
#endif
#ifdef TERRAIN_DETAIL
    pattern.rgb = texture(uLayer0, vGround).rgb;
#endif
#ifdef TERRAIN_LAYERS
    pattern = texture(uLayer0, vGround / uLayerTile.x);
#if TERRAIN_LAYERS > 1
    pattern = mix(pattern, texture(uLayer1, vGround / uLayerTile.y), vLayerWeights.x);
#endif
#if TERRAIN_LAYERS > 2
    pattern = mix(pattern, texture(uLayer2, vGround / uLayerTile.z), vLayerWeights.y);
#endif
#endif
    vec3 color = vSky;
#ifndef UNLIT
#ifdef SHADOWS
    // Outside the shadow map everything is lit: the compare clamps to the border.
#if SHADOWS == 1
    float lit = texture(uShadowMap, vShadow);
#else
    float o = uShadowTexel * 0.75;
    float lit = 0.25 * (texture(uShadowMap, vShadow + vec3(-o, -o, 0.0)) + texture(uShadowMap, vShadow + vec3(o, -o, 0.0)) +
                        texture(uShadowMap, vShadow + vec3(-o, o, 0.0)) + texture(uShadowMap, vShadow + vec3(o, o, 0.0)));
#endif
    color += vSun * lit;
#else
    color += vSun;
#endif
#endif
#ifdef LOCAL_LIGHTS
    color += vTint * LocalLight();
#endif
#ifdef PATTERNED
    color *= pattern.rgb;
    alpha *= pattern.a;
#ifdef FOG
    color += mix(uFogColor, uEmission, vFog);
#else
    color += uEmission;
#endif
#endif
    oColor = vec4(color, alpha);
}
)";

inline constexpr const char* DepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * aModel * vec4(aPosition, 1.0); }
)";

inline constexpr const char* DepthFragment = R"(#version 330 core
void main() {}
)";

// The sky: a dome around the camera on the far plane, its gradient, sun glow and horizon fog
// worked out per vertex, so the many sky pixels cost almost nothing.
inline constexpr const char* SkyVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform bool uFog;
uniform vec3 uFogColor;
uniform float uSkyScale;
out vec3 vColor;
void main() {
    vec3 dir = normalize(aPosition);
    float t = dir.y;
    vec3 sky = t > 0.0 ? mix(uHorizon, uTop, pow(t, 0.55)) : mix(uHorizon, uBottom, pow(-t, 0.4));
    float sun = max(dot(dir, -uSunDirection), 0.0);
    sky += uSunColor * (pow(sun, 24.0) * 0.35 + pow(sun, 6.0) * 0.1);
    sky *= uSkyScale;
    if (uFog) sky = mix(uFogColor, sky, smoothstep(-0.02, 0.22, t));
    vColor = sky;
    gl_Position = (uViewProj * vec4(uCameraPosition + dir * 10.0, 1.0)).xyww;
}
)";

inline constexpr const char* SkyFragment = R"(#version 330 core
in vec3 vColor;
out vec4 oColor;
void main() { oColor = vec4(vColor, 1.0); }
)";

// Stars of a night sky: points on the far plane, fading into the haze near the horizon.
inline constexpr const char* StarsVertex = R"(#version 330 core
layout(location = 0) in vec4 aStar; // direction, brightness
uniform mat4 uViewProj;
uniform vec3 uCameraPosition;
uniform float uBrightness;
out float vLight;
void main() {
    vec3 dir = normalize(aStar.xyz);
    vLight = uBrightness * aStar.w * smoothstep(0.02, 0.15, dir.y);
    gl_Position = (uViewProj * vec4(uCameraPosition + dir * 10.0, 1.0)).xyww;
    gl_PointSize = aStar.w > 0.55 ? 2.0 : 1.0;
}
)";

inline constexpr const char* StarsFragment = R"(#version 330 core
in float vLight;
out vec4 oColor;
void main() { oColor = vec4(vec3(0.9, 0.92, 1.0) * vLight, 1.0); }
)";

// Rain streaks and snow flakes: line segments or points around the camera, moved on the GPU.
inline constexpr const char* WeatherVertex = R"(#version 330 core
layout(location = 0) in vec4 aSeed;
uniform mat4 uViewProj;
uniform vec3 uCameraPosition;
uniform float uTime;
uniform float uFallSpeed;
uniform float uStreak;
uniform float uBox;
out float vAlpha;
void main() {
    vec3 p = aSeed.xyz * uBox;
    p.y -= uTime * uFallSpeed * (0.8 + 0.4 * aSeed.w);
    p.x += sin(uTime * 0.7 + aSeed.w * 6.28) * (1.0 - min(uStreak, 1.0)) * 0.6;
    vec3 world = uCameraPosition + mod(p - uCameraPosition, uBox) - vec3(uBox * 0.5);
    world += float(gl_VertexID & 1) * vec3(0.08, 1.0, 0.0) * uStreak;
    vAlpha = 0.6;
    gl_Position = uViewProj * vec4(world, 1.0);
    gl_PointSize = 3.0;
}
)";

inline constexpr const char* WeatherFragment = R"(#version 330 core
in float vAlpha;
uniform vec3 uColor;
out vec4 oColor;
void main() { oColor = vec4(uColor, vAlpha); }
)";

} // namespace engine::gl::shaders
