#include "level/LevelFile.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#ifndef CARGO_ASSET_DIR
#define CARGO_ASSET_DIR "assets"
#endif

namespace game {

namespace {

using nlohmann::json;

// A failed check: the field's path and what it should have been.
struct LevelError {
    std::string Field, Expected;
};

class Reader {
public:
    explicit Reader(const json& root) : Root(root) {}

    const json& At(const json& object, const std::string& key, const std::string& path) const {
        if (!object.is_object() || !object.contains(key)) throw LevelError{path + key, "a value"};
        return object[key];
    }
    float Number(const json& object, const std::string& key, const std::string& path) const {
        const json& value = At(object, key, path);
        if (!value.is_number()) throw LevelError{path + key, "a number"};
        return value.get<float>();
    }
    float Number(const json& object, const std::string& key, const std::string& path, float fallback) const {
        return object.contains(key) ? Number(object, key, path) : fallback;
    }
    int Int(const json& object, const std::string& key, const std::string& path, int fallback) const {
        if (!object.contains(key)) return fallback;
        const json& value = object[key];
        if (!value.is_number_integer() || value.get<int>() < 0)
            throw LevelError{path + key, "a whole number, 0 or more"};
        return value.get<int>();
    }
    // [x, z] or [x, z, heading].
    LevelMarker Marker(const json& object, const std::string& key, const std::string& path) const {
        const json& value = At(object, key, path);
        if (!value.is_array() || value.size() < 2 || value.size() > 3)
            throw LevelError{path + key, "[x, z] or [x, z, heading]"};
        for (const json& n : value)
            if (!n.is_number()) throw LevelError{path + key, "numbers [x, z] or [x, z, heading]"};
        return {value[0].get<float>(), value[1].get<float>(),
                value.size() == 3 ? value[2].get<float>() : 0.0f};
    }
    LevelZone Zone(const json& object, const std::string& path) const {
        LevelZone zone;
        zone.At = Marker(object, "at", path);
        zone.Width = Number(object, "width", path);
        zone.Length = Number(object, "length", path);
        if (zone.Width <= 0) throw LevelError{path + "width", "a width above 0"};
        if (zone.Length <= 0) throw LevelError{path + "length", "a length above 0"};
        return zone;
    }
    std::vector<LevelZone> Zones(const json& object, const std::string& key) const {
        std::vector<LevelZone> zones;
        if (!object.contains(key)) return zones;
        const json& list = object[key];
        if (!list.is_array()) throw LevelError{key, "a list of zones"};
        for (size_t i = 0; i < list.size(); ++i)
            zones.push_back(Zone(list[i], key + "[" + std::to_string(i) + "]."));
        return zones;
    }
    const json& Root;
};

LevelTerrain ReadTerrain(const Reader& in, const json& object) {
    LevelTerrain terrain;
    const std::string p = "terrain.";
    terrain.Size = in.Number(object, "size", p, terrain.Size);
    terrain.Spacing = in.Number(object, "spacing", p, terrain.Spacing);
    terrain.Seed = static_cast<std::uint32_t>(in.Int(object, "seed", p, 1));
    terrain.Relief = in.Number(object, "relief", p, terrain.Relief);
    if (terrain.Size < 40 || terrain.Size > 1000) throw LevelError{"terrain.size", "40 to 1000 metres"};
    if (terrain.Spacing < 1 || terrain.Spacing > 16) throw LevelError{"terrain.spacing", "1 to 16 metres"};
    if (object.contains("bumps")) {
        const json& bumps = object["bumps"];
        if (!bumps.is_array()) throw LevelError{"terrain.bumps", "a list of [x, z, height, radius]"};
        for (size_t i = 0; i < bumps.size(); ++i) {
            const json& b = bumps[i];
            if (!b.is_array() || b.size() != 4 || !b[0].is_number() || !b[1].is_number() ||
                !b[2].is_number() || !b[3].is_number() || b[3].get<float>() <= 0)
                throw LevelError{"terrain.bumps[" + std::to_string(i) + "]",
                                 "[x, z, height, radius above 0]"};
            terrain.Bumps.push_back(
                {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()});
        }
    }
    return terrain;
}

std::vector<LevelMarker> ReadRoute(const json& root) {
    if (!root.contains("route") || !root["route"].is_array())
        throw LevelError{"route", "a list of [x, z] points"};
    std::vector<LevelMarker> route;
    const json& list = root["route"];
    for (size_t i = 0; i < list.size(); ++i) {
        const json& p = list[i];
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
            throw LevelError{"route[" + std::to_string(i) + "]", "a point [x, z]"};
        route.push_back({p[0].get<float>(), p[1].get<float>(), 0});
    }
    if (route.size() < 2) throw LevelError{"route", "at least two points"};
    return route;
}

std::vector<LevelLandslide> ReadLandslides(const Reader& in, const json& root) {
    std::vector<LevelLandslide> slides;
    if (!root.contains("landslides")) return slides;
    const json& list = root["landslides"];
    if (!list.is_array()) throw LevelError{"landslides", "a list of landslides"};
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string p = "landslides[" + std::to_string(i) + "].";
        LevelLandslide slide;
        slide.Trigger = in.Zone(in.At(list[i], "trigger", p), p + "trigger.");
        slide.Stones = in.Marker(list[i], "stones", p);
        slide.StoneCount = in.Int(list[i], "stoneCount", p, slide.StoneCount);
        slides.push_back(slide);
    }
    return slides;
}

void Inside(const LevelDescription& level, const LevelMarker& m, const std::string& field, float margin = 4) {
    float half = level.Terrain.Size / 2 - margin;
    if (std::fabs(m.X) > half || std::fabs(m.Z) > half)
        throw LevelError{field, "a place on the terrain (within " + std::to_string(static_cast<int>(half)) +
                                    " m of its centre)"};
}

bool InZone(const LevelZone& zone, const LevelMarker& m) {
    float a = -zone.At.Heading * 3.14159265f / 180.0f;
    float dx = m.X - zone.At.X, dz = m.Z - zone.At.Z;
    float lx = dx * std::cos(a) + dz * std::sin(a), lz = -dx * std::sin(a) + dz * std::cos(a);
    return std::fabs(lx) <= zone.Width / 2 && std::fabs(lz) <= zone.Length / 2;
}

// The level must hang together: everything on the terrain, the starts dry, the route's end in
// the parking zone.
void CheckConsistency(const LevelDescription& level) {
    for (size_t i = 0; i < level.Route.size(); ++i)
        Inside(level, level.Route[i], "route[" + std::to_string(i) + "]");
    Inside(level, level.Truck, "truck");
    Inside(level, level.Trailer, "trailer");
    Inside(level, level.OnFoot, "onFoot");
    Inside(level, level.LevelEnd, "levelEnd");
    Inside(level, level.Parking.At, "parking.at", std::max(level.Parking.Width, level.Parking.Length) / 2);
    auto zones = [&](const std::vector<LevelZone>& list, const std::string& name) {
        for (size_t i = 0; i < list.size(); ++i)
            Inside(level, list[i].At, name + "[" + std::to_string(i) + "].at");
    };
    zones(level.Gates, "gates");
    zones(level.Water, "water");
    zones(level.CargoHazards, "cargoHazards");
    for (size_t i = 0; i < level.Landslides.size(); ++i) {
        Inside(level, level.Landslides[i].Trigger.At, "landslides[" + std::to_string(i) + "].trigger.at");
        Inside(level, level.Landslides[i].Stones, "landslides[" + std::to_string(i) + "].stones");
    }
    for (size_t i = 0; i < level.Water.size(); ++i) {
        const std::string field = "water[" + std::to_string(i) + "]";
        if (InZone(level.Water[i], level.Truck)) throw LevelError{"truck", "a start outside " + field};
        if (InZone(level.Water[i], level.OnFoot)) throw LevelError{"onFoot", "a start outside " + field};
        if (InZone(level.Water[i], level.Parking.At))
            throw LevelError{"parking.at", "a place outside " + field};
    }
    if (!InZone(level.Parking, level.Route.back()))
        throw LevelError{"route", "a last point inside the parking zone"};
}

LevelDescription Read(const json& root) {
    Reader in(root);
    LevelDescription level;
    level.Terrain = ReadTerrain(in, in.At(root, "terrain", ""));
    level.RoadWidth = in.Number(root, "roadWidth", "", level.RoadWidth);
    level.Route = ReadRoute(root);
    level.Truck = in.Marker(root, "truck", "");
    level.Trailer = in.Marker(root, "trailer", "");
    level.OnFoot = in.Marker(root, "onFoot", "");
    level.Parking = in.Zone(in.At(root, "parking", ""), "parking.");
    level.Gates = in.Zones(root, "gates");
    level.Water = in.Zones(root, "water");
    level.CargoHazards = in.Zones(root, "cargoHazards");
    level.Landslides = ReadLandslides(in, root);
    level.LevelEnd = in.Marker(root, "levelEnd", "");
    if (root.contains("scatter")) {
        const json& scatter = root["scatter"];
        level.ScatterSeed = static_cast<std::uint32_t>(in.Int(scatter, "seed", "scatter.", 1));
        level.Trees = in.Int(scatter, "trees", "scatter.", level.Trees);
        level.Rocks = in.Int(scatter, "rocks", "scatter.", level.Rocks);
    }
    CheckConsistency(level);
    return level;
}

} // namespace

LevelFile::Result LevelFile::Parse(const std::string& text, const std::string& source) {
    Result result;
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        result.Error = source + ": the whole file: a JSON object";
        return result;
    }
    try {
        LevelDescription level = Read(root);
        level.Source = source;
        level.BuildHeights();
        result.Level = std::move(level);
    } catch (const LevelError& error) {
        result.Error = source + ": " + error.Field + ": expected " + error.Expected;
    }
    return result;
}

LevelFile::Result LevelFile::Load(const std::string& path) {
    std::ifstream file(path);
    if (!file) return {std::nullopt, path + ": the file could not be read"};
    std::stringstream text;
    text << file.rdbuf();
    return Parse(text.str(), path);
}

std::string LevelFile::Directory() {
    const char* dir = std::getenv("CARGO_ASSET_DIR");
    return std::string(dir && *dir ? dir : CARGO_ASSET_DIR) + "/levels";
}

std::string LevelFile::PathOf(bool offroad, int levelId) {
    char name[32];
    std::snprintf(name, sizeof name, "/%s%02d.json", offroad ? "offroad" : "hill", levelId);
    return Directory() + name;
}

} // namespace game
