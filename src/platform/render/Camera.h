#pragma once
// A camera draws the scene from its object's transform while active and enabled; several
// active cameras draw in order of Depth, later ones over earlier ones.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/picture/Texture.h"

#include <memory>

namespace engine {

// Layers of objects as cameras see them (a GameObject's Layer is a bit of CullingMask).
struct RenderLayers {
    // The ground of a level (its terrain): every camera draws it, and it is all of the level a
    // map camera draws under its marks.
    static constexpr int Ground = 8;
    // Map marks (a route, a parking zone, the truck's arrow) that only map cameras show.
    static constexpr int MapOnly = 9;
    static constexpr int Everything = ~0;
    // What a camera draws unless told otherwise: every layer but MapOnly.
    static constexpr int DefaultCullingMask = ~(1 << MapOnly);
};

class Camera : public Component {
public:
    float FieldOfView = 60.0f; // vertical, degrees
    float NearClip = 0.3f;     // metres
    float FarClip = 1000.0f;   // metres
    int Depth = 0;
    bool ClearToSky = true; // false: only clears depth, drawing over lower cameras
    // Part of the window drawn into, as fractions of its size (x, y from the bottom left).
    float ViewportX = 0, ViewportY = 0, ViewportWidth = 1, ViewportHeight = 1;
    // The layers drawn: bit n for objects of Layer n.
    int CullingMask = RenderLayers::DefaultCullingMask;
    // A top-down map view: OrthographicSize metres from the centre to the top edge, drawn without
    // sky, fog, weather or particles.
    bool Orthographic = false;
    float OrthographicSize = 50;
    // When its alpha is above 0, the view is cleared to this colour instead of the sky.
    Color BackgroundColor{0, 0, 0, 0};
    // Draws into this render target (Texture::RenderTexture) instead of the window; before the
    // window's cameras, so they (and the UI) can show it in the same frame.
    std::shared_ptr<Texture> TargetTexture;

protected:
    // Join and leave the world's RenderRegistry; a subclass that overrides them calls these.
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
