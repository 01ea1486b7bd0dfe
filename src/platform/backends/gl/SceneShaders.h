#pragma once
// GLSL sources of the scene renderer: the lit surface (meshes and terrain), the shadow depth
// pass, the sky and the falling weather.

namespace engine::gl::shaders {

inline constexpr const char* SurfaceVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aTint;
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vTint;
out vec3 vShadow;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = aNormalMatrix * aNormal;
    vUv = aUv;
    vTint = aTint;
    vShadow = (uShadowMatrix * world).xyz;
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* SurfaceFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vTint;
in vec3 vShadow;
uniform vec4 uBaseColor;
uniform vec3 uEmission;
uniform bool uUnlit;
uniform bool uHasTexture;
uniform float uTextureScale;
uniform sampler2D uMainTexture;
uniform int uTerrainLayers;
uniform sampler2D uLayer0;
uniform sampler2D uLayer1;
uniform sampler2D uLayer2;
uniform vec3 uLayerTile;
uniform vec2 uHeightRange;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uSkyTint;
uniform vec3 uGroundTint;
uniform int uShadowMode;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
uniform vec3 uCameraPosition;
uniform bool uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uLocalCount;
uniform vec4 uLocalPosition[8];
uniform vec4 uLocalColor[8];
uniform vec4 uLocalDirection[8];
out vec4 oColor;

float Shadow(vec3 n) {
    if (uShadowMode == 0) return 1.0;
    if (any(lessThan(vShadow, vec3(0.0))) || any(greaterThan(vShadow, vec3(1.0)))) return 1.0;
    float slope = 1.0 - clamp(dot(n, -uLightDirection), 0.0, 1.0);
    float bias = uShadowTexel * (1.5 + 3.0 * slope);
    vec3 p = vec3(vShadow.xy, vShadow.z - bias);
    if (uShadowMode == 1) return texture(uShadowMap, p);
    float o = uShadowTexel * 0.75;
    float sum = texture(uShadowMap, p + vec3(-o, -o, 0.0)) + texture(uShadowMap, p + vec3(o, -o, 0.0)) +
                texture(uShadowMap, p + vec3(-o, o, 0.0)) + texture(uShadowMap, p + vec3(o, o, 0.0));
    return sum * 0.25;
}

vec4 TerrainAlbedo(vec3 n) {
    vec4 ground = texture(uLayer0, vWorld.xz / uLayerTile.x);
    if (uTerrainLayers > 1) {
        float steep = smoothstep(0.85, 0.65, n.y);
        ground = mix(ground, texture(uLayer1, vWorld.xz / uLayerTile.y), steep);
    }
    if (uTerrainLayers > 2) {
        float h = (vWorld.y - uHeightRange.x) / max(uHeightRange.y - uHeightRange.x, 0.001);
        ground = mix(ground, texture(uLayer2, vWorld.xz / uLayerTile.z), smoothstep(0.7, 0.85, h));
    }
    return ground;
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec4 albedo = uBaseColor * vTint;
    if (uTerrainLayers > 0) albedo *= TerrainAlbedo(n);
    else if (uHasTexture) albedo *= texture(uMainTexture, vUv * uTextureScale);
    vec3 color;
    if (uUnlit) {
        color = albedo.rgb;
    } else {
        float diffuse = max(dot(n, -uLightDirection), 0.0) * Shadow(n);
        vec3 ambient = uAmbient * mix(uGroundTint, uSkyTint, n.y * 0.5 + 0.5);
        vec3 light = ambient + uLightColor * diffuse;
        for (int i = 0; i < uLocalCount; ++i) {
            vec3 toLight = uLocalPosition[i].xyz - vWorld;
            float distance = length(toLight);
            vec3 l = toLight / max(distance, 0.001);
            float fall = clamp(1.0 - distance / uLocalPosition[i].w, 0.0, 1.0);
            float cone = uLocalDirection[i].w < -1.5 ? 1.0
                         : smoothstep(uLocalDirection[i].w, uLocalDirection[i].w + 0.08,
                                      dot(-l, uLocalDirection[i].xyz));
            light += uLocalColor[i].rgb * (max(dot(n, l), 0.0) * 0.8 + 0.2) * fall * fall * cone;
        }
        color = albedo.rgb * light;
    }
    color += uEmission;
    if (uFog) {
        float f = exp(-uFogDensity * length(vWorld - uCameraPosition));
        color = mix(uFogColor, color, f);
    }
    oColor = vec4(color, albedo.a);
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

inline constexpr const char* SkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* SkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform bool uFog;
uniform vec3 uFogColor;
out vec4 oColor;
void main() {
    vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    float t = dir.y;
    vec3 sky = t > 0.0 ? mix(uHorizon, uTop, pow(t, 0.55)) : mix(uHorizon, uBottom, pow(-t, 0.4));
    float sun = max(dot(dir, -uSunDirection), 0.0);
    sky += uSunColor * (pow(sun, 600.0) * 1.5 + pow(sun, 12.0) * 0.12);
    if (uFog) sky = mix(uFogColor, sky, smoothstep(-0.02, 0.22, t));
    oColor = vec4(sky, 1.0);
}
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
