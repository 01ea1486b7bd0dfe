#pragma once
// What the renderer draws, kept up to date by the rendering components themselves, as canvases
// join the UI system: each joins its list in OnEnable and leaves it in OnDisable, so a frame reads
// these lists and never walks the world. A new kind of rendering component (particles, a minimap
// view) gets a list here, joins it from its OnEnable and leaves from its OnDisable (a subclass
// that overrides those hooks calls the base's), and the renderer reads the list.

#include "platform/render/RenderList.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class Terrain;
class World;

class RenderRegistry {
public:
    // The world's registry, made on first use and kept as a service of the world.
    static RenderRegistry& Of(World& world);

    // Renderers whose objects may move: their transforms are read every frame.
    RenderList<MeshRenderer> Meshes;
    // Renderers marked Static when enabled: the renderer reads their transforms once, when they
    // join, so the Revision of this list tells it when to read them again.
    RenderList<MeshRenderer> StaticMeshes;
    RenderList<Terrain> Terrains;
    RenderList<Light> Lights;
    RenderList<Camera> Cameras;
    RenderList<ParticleSystem> Particles;
};

} // namespace engine
