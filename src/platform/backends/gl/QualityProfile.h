#pragma once
// What each graphics quality level (0 low, 1 medium, 2 high) changes in the rendered picture.

namespace engine::gl {

struct QualityProfile {
    int ShadowMapSize = 1024;    // texels per side; 0 turns shadows off
    float ShadowDistance = 60;   // metres around the camera that receive shadows
    bool SoftShadows = true;     // filtered edges where the light asks for them
    int MsaaSamples = 0;         // 0: no multisampling
    float RenderScale = 1;       // share of the window's width and height the 3D view is drawn at
    float DrawDistance = 1;      // share of a camera's far clip that is drawn
    int WeatherParticles = 1200; // rain streaks or snow flakes around the camera
    int TerrainDetail = 1;       // 0 layer colours per vertex, 1 plus a pattern, 2 every layer per pixel
    bool SmoothUpscale = true;   // a view drawn smaller is filtered up to the window, else blocky

    // The profile of a quality level; levels outside 0..2 are clamped.
    static QualityProfile ForLevel(int level) {
        // Low: a quarter of the pixels shaded, doubled up to the window, no shadow pass, plain
        // ground. High: soft shadows further out, every terrain layer per pixel and
        // the whole draw distance, but no multisampling, which a software rasteriser pays for
        // four times over.
        if (level <= 0) return {0, 0, false, 0, 0.5f, 0.5f, 400, 0, false};
        // Medium: hard shadows over the nearest 40 m from a 512-texel map (texels of 9 cm, against
        // 7 cm for 1024 over 60 m) at a quarter of the memory and of the depth pass's fill.
        if (level == 1) return {512, 40, false, 0, 1.0f, 0.8f, 1200, 1, true};
        return {1024, 80, true, 0, 1.0f, 1.0f, 2000, 2, true};
    }
};

} // namespace engine::gl
