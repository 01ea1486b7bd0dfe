/*
 * Builds a palette from the top-level keys of a data file and looks colours up by name. ReadColour
 * accepts text or a list of numbers and gives nothing for a bad entry, which Read then skips while
 * keeping the rest.
 */
#include "platform/scene/Palette.h"

#include <cctype>
#include <optional>

namespace engine {
namespace {

constexpr const char* ColourFormat = "a colour: \"#RRGGBB\", \"#RRGGBBAA\" or 3 or 4 numbers from 0 to 1";

std::optional<Color> FromHex(const std::string& text) {
    // Seven characters are # and three pairs, nine add a pair for alpha. "#FF8000" becomes 1,
    // about 0.502 and 0, with alpha 1.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    // Checking each digit first keeps std::stoi below from throwing.
    for (size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    auto channel = [&](size_t at) {
        return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255;
    };
    return Color{channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
}

std::optional<Color> ReadColour(const DataNode& root, const std::string& key) {
    if (root.TypeOf(key) == DataType::Text) {
        std::string text;
        root.Read(key, text);
        std::optional<Color> colour = FromHex(text);
        if (!colour) root.Report(key, ColourFormat);
        return colour;
    }
    std::vector<float> n;
    if (!root.Read(key, n, 0, 1, 4)) return std::nullopt;
    if (n.size() < 3) {
        root.Report(key, ColourFormat);
        return std::nullopt;
    }
    return Color{n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

} // namespace

Palette Palette::Read(const DataFile& file) {
    Palette palette;
    DataNode root = file.Root();
    for (const std::string& name : root.Keys()) {
        if (std::optional<Color> colour = ReadColour(root, name)) palette.Add(name, *colour);
    }
    return palette;
}

// The pointer leads into the palette itself, so it must not outlive it.
const Color* Palette::Find(const std::string& name) const {
    auto it = Colours.find(name);
    return it == Colours.end() ? nullptr : &it->second;
}

std::vector<std::string> Palette::Names() const {
    std::vector<std::string> names;
    // The map is sorted, so the names come out in order, not as the file lists them.
    for (const auto& [name, colour] : Colours)
        names.push_back(name);
    return names;
}

} // namespace engine
