#pragma once
// Reads a scene description file into a SceneDescription, checking every value once: a wrong
// type, a value out of range, an unknown kind, palette colour, sprite, material or template, a
// UI element outside a canvas and a name used twice each become an issue of the file that names
// the object ("MainMenu.json: MenuCanvas/CoinsPanel.size should be ...").

#include "platform/data/DataFile.h"
#include "platform/scene/Palette.h"
#include "platform/scene/SceneDescription.h"

#include <map>
#include <string>

namespace engine {

class SpriteLibrary;

class SceneReader {
public:
    // sprites may be nullptr: then every sprite name is an issue.
    SceneReader(const DataFile& file, const Palette& palette, const SpriteLibrary* sprites);

    // The description; check the file's issues before building it.
    SceneDescription Read();

private:
    void ReadLook(const DataNode& node, SceneDescription& scene) const;
    void ReadMaterials(const DataNode& node, SceneDescription& scene) const;
    // prefix goes before the names of objects that come from a template's children.
    void ReadObject(const DataNode& node, SceneObjectSettings& object, const SceneObjectSettings* parent,
                    const std::string& prefix);
    void ReadChildren(const DataNode& node, const DataNode& base, SceneObjectSettings& object,
                      const std::string& prefix);
    // The template the object uses, or an absent node.
    DataNode TemplateOf(const DataNode& node) const;
    void ReadFields(const DataNode& node, SceneObjectSettings& object) const;
    void ReadPlacement(const DataNode& node, SceneObjectSettings& object) const;
    void ReadUiPlacement(const DataNode& node, SceneObjectSettings& object) const;
    void ReadGraphic(const DataNode& node, SceneObjectSettings& object) const;
    void ReadLabel(const DataNode& node, SceneObjectSettings& object) const;
    void ReadMesh(const DataNode& node, SceneObjectSettings& object) const;
    void ReadLight(const DataNode& node, SceneObjectSettings& object) const;
    void ReadCamera(const DataNode& node, SceneObjectSettings& object) const;
    bool ReadColour(const DataNode& node, const std::string& key, Color& field) const;
    void CheckParent(const DataNode& node, const SceneObjectSettings& object,
                     const SceneObjectSettings* parent) const;
    void Claim(const DataNode& node, const std::string& name, const std::string& path);

    const DataFile& File;
    const Palette& Colours;
    const SpriteLibrary* Sprites;
    const SceneDescription* Scene = nullptr;
    std::map<std::string, DataNode> Templates;
    std::map<std::string, std::string> Names; // name -> where it was first used
};

} // namespace engine
