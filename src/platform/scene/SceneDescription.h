#pragma once
// A scene as its description file gives it: the world's look, the shared materials and the tree
// of objects. Plain data, read and checked by the SceneReader, built by the SceneBuilder.

#include "platform/engine/Math.h"
#include "platform/render/Material.h"
#include "platform/scene/SceneObjectSettings.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The scene's sky, fog and ambient light; a value left out keeps the renderer's default.
struct SceneLook {
    std::optional<Color> Ambient, FogColour, SkyTop, SkyHorizon, SkyBottom;
    std::optional<bool> Fog;
    std::optional<float> FogDensity;
};

struct SceneDescription {
    std::string Source;            // the file it came from, named in every message
    std::optional<SceneLook> Look; // none: the scene keeps the look it finds
    std::map<std::string, std::shared_ptr<Material>> Materials; // shared by the meshes that name them
    std::vector<SceneObjectSettings> Objects;                   // the roots, in file order
};

} // namespace engine
