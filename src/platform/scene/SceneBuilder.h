#pragma once
// Turns scene descriptions (JSON under assets/scenes/) into objects of the world. Load() reads
// the named scene with the game's palette and sprites and builds it: a description the game
// ships must be free of issues, or the build stops with every issue listed; one from a folder
// the user chose (CARGO_ASSET_DIR) falls back, with a warning, to the shipped one.

#include "platform/scene/SceneDescription.h"
#include "platform/scene/SceneObjects.h"

#include <string>

namespace engine {

class Palette;
class World;

class SceneBuilder {
public:
    // Reads scenes/<sceneName>.json and builds it; returns its objects by name.
    static SceneObjects Load(World& world, const std::string& sceneName);
    // Builds an already checked description; its objects wake together once all exist.
    static SceneObjects Build(World& world, const SceneDescription& scene);

    // The palette of scenes/palette.json, read once per run.
    static const Palette& GamePalette();
    // The file of a scene's description, relative to the asset folder.
    static std::string FileOf(const std::string& sceneName) { return "scenes/" + sceneName + ".json"; }
};

} // namespace engine
