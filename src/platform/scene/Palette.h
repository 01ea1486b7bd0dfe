#pragma once
// The game's named colours (assets/scenes/palette.json): scene descriptions name a colour
// instead of giving numbers, so one change recolours every screen that uses it.

#include "platform/data/DataFile.h"
#include "platform/engine/Math.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class Palette {
public:
    // Each key of the file is a colour: "#RRGGBB", "#RRGGBBAA", or 3 or 4 numbers from 0 to 1.
    // A bad entry is an issue of the file and is left out.
    static Palette Read(const DataFile& file);

    void Add(const std::string& name, Color colour) { Colours[name] = colour; }
    // The colour of that name, or nullptr when the palette has none.
    const Color* Find(const std::string& name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Color> Colours;
};

} // namespace engine
