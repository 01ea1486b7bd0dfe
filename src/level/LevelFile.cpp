/*
 * Turns level JSON into a LevelDescription in stages. ReadLevel fills in the fields, then
 * CheckConsistency, CheckRoad and CheckLayout run in that order, each only while the file has no
 * issues. Helpers don't return errors: they report issues on the nodes they read, and Check
 * gathers these into the result's error text. Ground heights are built last, for a level that
 * passed. LoadLevel puts a user's file through the same Check before turning to the shipped one.
 */
#include "level/LevelFile.h"

#include "level/LevelLayout.h"
#include "level/OffroadGround.h"

#include "platform/data/AssetFiles.h"
#include "platform/data/DataFile.h"

#include <cmath>
#include <cstdio>

namespace game {

namespace {

using engine::DataNode;

// Bounds coordinates while they are read; CheckConsistency later applies the tighter limit that
// follows from the level's own terrain size.
constexpr float Far = 1000.0f; // metres: no level reaches further from its centre

// A place: "at" [x, z] (required) and "heading" in degrees (default 0).
LevelMarker ReadMarker(const DataNode& node) {
    LevelMarker marker;
    engine::Vector2 at;
    // The pair's second number is the world z, so it arrives in the vector's y. Without a usable
    // place the marker stays at the origin.
    if (node.Require("at", "a place [x, z] in metres") && node.Read("at", at, -Far, Far)) {
        marker.X = at.x;
        marker.Z = at.y;
    }
    node.Read("heading", marker.Heading, -360, 360);
    return marker;
}

LevelZone ReadZone(const DataNode& node) {
    LevelZone zone;
    zone.At = ReadMarker(node);
    // LevelZone has defaults of 8 m, so a missing size would pass unnoticed without these two
    // calls.
    node.Require("width", "the zone's width in metres");
    node.Require("length", "the zone's length in metres");
    node.Read("width", zone.Width, 0.5f, 200);
    node.Read("length", zone.Length, 0.5f, 200);
    return zone;
}

std::vector<LevelZone> ReadZones(const DataNode& root, const std::string& key) {
    std::vector<LevelZone> zones;
    // No item is skipped, even a faulty one, so a zone's index equals its item's index.
    // CheckLayout relies on that to report on the right node.
    for (const DataNode& node : root.Items(key, 50))
        zones.push_back(ReadZone(node));
    return zones;
}

LevelTerrain ReadTerrain(const DataNode& node) {
    LevelTerrain terrain;
    node.Read("size", terrain.Size, 40, 1000);
    // The two ranges bound the height grid: 40 m at 16 m spacing gives 3 samples a side, 1000 m at
    // 1 m gives 1001, about a million in all.
    node.Read("spacing", terrain.Spacing, 1, 16);
    int seed = 1;
    // Read as a signed int limited to 0..2^30, so the cast to unsigned keeps the value.
    node.Read("seed", seed, 0, 1 << 30);
    terrain.Seed = static_cast<std::uint32_t>(seed);
    node.Read("relief", terrain.Relief, 0, 100);
    for (const DataNode& b : node.Items("bumps", 100)) {
        LevelTerrain::Bump bump;
        LevelMarker at = ReadMarker(b);
        bump.X = at.X;
        bump.Z = at.Z;
        // A bump must state its height, while its radius may be left out and is then 20 m.
        b.Require("height", "the bump's height in metres (negative for a dip)");
        b.Read("height", bump.Height, -100, 100);
        b.Read("radius", bump.Radius, 1, 500);
        terrain.Bumps.push_back(bump);
    }
    return terrain;
}

void ReadLandslides(const DataNode& root, LevelDescription& level) {
    for (const DataNode& node : root.Items("landslides", 20)) {
        LevelLandslide slide;
        // A missing trigger or stones entry leaves the default in place and reading goes on, so
        // one pass can collect the issues of every slide.
        if (node.Require("trigger", "the zone that drops the stones"))
            slide.Trigger = ReadZone(node.Child("trigger"));
        if (node.Require("stones", "where the stones wait")) slide.Stones = ReadMarker(node.Child("stones"));
        node.Read("stoneCount", slide.StoneCount, 1, 50);
        level.Landslides.push_back(slide);
    }
}

// The designed road (hill set): its block, and what each route point adds to it.
void ReadRoad(const DataNode& root, LevelDescription& level) {
    // Without the block this function leaves the road untouched. BuildRoad returns at once while
    // Designed is false.
    if (!root.Has("road")) return;
    DataNode block = root.Child("road");
    LevelRoad& road = level.Road;
    road.Designed = true;
    block.Read("shoulder", road.Shoulder, 0, 10);
    block.Read("bank", road.Bank, 0.2f, 5);
    road.Points.clear();
    // Goes over the same items, with the same limit of 200, that ReadLevel turns into markers, so
    // Points[i] and Route[i] describe one route point.
    for (const DataNode& node : root.Items("route", 200)) {
        LevelRoadPoint point;
        node.Read("height", point.Height, -100, 300);
        node.Read("radius", point.Radius, 1, 500);
        node.Read("width", point.Width, 3, 30);
        road.Points.push_back(point);
    }
}

// A road that does not fit its route: each fault on the route point it concerns.
void CheckRoad(const DataNode& root, LevelDescription& level) {
    std::vector<DataNode> points = root.Items("route", 200);
    // BuildRoad also fills in the level's road, which is why the level is not const here and why
    // this must come before BuildHeights.
    for (const LevelRoad::Fault& fault : level.BuildRoad())
        if (fault.Point >= 0 && static_cast<size_t>(fault.Point) < points.size())
            points[static_cast<size_t>(fault.Point)].Report(fault.Field, fault.Expected);
}

// Turns the offset into the zone's own axes, then compares it with half the width and half the
// length; the border counts as inside. With heading 90, width 4 and length 8, a point 3 m along +x
// gives lz = 3 and is inside, while one 3 m along +z gives lx = -3 and is outside.
bool InZone(const LevelZone& zone, const LevelMarker& m) {
    float a = -zone.At.Heading * 3.14159265f / 180.0f;
    float dx = m.X - zone.At.X, dz = m.Z - zone.At.Z;
    float lx = dx * std::cos(a) + dz * std::sin(a), lz = -dx * std::sin(a) + dz * std::cos(a);
    return std::fabs(lx) <= zone.Width / 2 && std::fabs(lz) <= zone.Length / 2;
}

// The level must hang together: everything on the terrain, the starts dry, the route ending
// in the parking zone. Each fault is an issue on the field it concerns.
void CheckConsistency(const DataNode& root, const LevelDescription& level) {
    // Keeps places 4 m clear of the terrain's edge: a 240 m terrain accepts x and z up to 116 m
    // from the centre.
    const float half = level.Terrain.Size / 2 - 4;
    const std::string onTerrain = "a place on the terrain, within " + std::to_string(static_cast<int>(half)) +
                                  " m of its centre along x and z";
    auto inside = [&](const DataNode& node, const std::string& key, const LevelMarker& m, float margin = 0) {
        if (std::fabs(m.X) > half - margin || std::fabs(m.Z) > half - margin) node.Report(key, onTerrain);
    };
    for (const LevelMarker& point : level.Route)
        inside(root, "route", point);
    for (const char* key : {"truck", "trailer", "onFoot", "levelEnd"}) {
        const LevelMarker& m = std::string(key) == "truck"     ? level.Truck
                               : std::string(key) == "trailer" ? level.Trailer
                               : std::string(key) == "onFoot"  ? level.OnFoot
                                                               : level.LevelEnd;
        inside(root, key, m);
    }
    // Half the longer side is taken off the limit on both axes: a 10 by 20 m parking zone on a 240
    // m terrain must have its centre within 106 m. The zones below are checked by their centres
    // alone.
    inside(root, "parking", level.Parking.At, std::max(level.Parking.Width, level.Parking.Length) / 2);
    for (const char* key : {"gates", "water", "cargoHazards"}) {
        const auto& zones = std::string(key) == "gates"   ? level.Gates
                            : std::string(key) == "water" ? level.Water
                                                          : level.CargoHazards;
        for (const LevelZone& zone : zones)
            inside(root, key, zone.At);
    }
    for (const LevelLandslide& slide : level.Landslides) {
        inside(root, "landslides", slide.Trigger.At);
        inside(root, "landslides", slide.Stones);
    }
    for (const LevelZone& water : level.Water) {
        if (InZone(water, level.Truck)) root.Report("truck", "a start outside the water");
        if (InZone(water, level.OnFoot)) root.Report("onFoot", "a start outside the water");
        if (InZone(water, level.Parking.At)) root.Report("parking", "a place outside the water");
    }
    // The size test must come first, because back() on an empty route is undefined. CheckLayout's
    // use of front() rests on this check too.
    if (level.Route.size() < 2)
        root.Report("route", "at least two points, from the truck to the parking zone");
    else if (!InZone(level.Parking, level.Route.back()))
        root.Report("route", "a last point inside the parking zone");
    OffroadGround::Check(root, level);
}

// Gives one decimal for messages, so 2 becomes "2.0 m".
std::string Metres(float metres) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f m", static_cast<double>(metres));
    return text;
}

// The metres from the first route point to the truck marker that still count as starting there.
constexpr float StartTolerance = 2.0f;

// The pieces must lie where the truck meets them: the route from the truck marker, gates across
// the route facing the way the truck comes, landslide triggers on it, stones and cargo hazards
// beside it, water off it.
void CheckLayout(const DataNode& root, const LevelDescription& level) {
    // The limits quoted in the messages come from the same layout that measures the distances, so
    // text and test agree.
    const LevelLayout layout(level);
    const std::string onRoute = "on the route, within " + Metres(layout.OnRoute()) + " of its line";
    const std::string beside = "beside the route, within " + Metres(layout.Beside()) + " of its line";
    const LevelMarker& first = level.Route.front();
    if (std::hypot(first.X - level.Truck.X, first.Z - level.Truck.Z) > StartTolerance)
        root.Report("route",
                    "a first point at the truck marker, within " + Metres(StartTolerance) + " of it");
    // The items are fetched again so that an issue lands on the gate concerned and not on the
    // whole list. Both sizes bound the loop.
    std::vector<DataNode> gates = root.Items("gates", 50);
    for (size_t i = 0; i < gates.size() && i < level.Gates.size(); ++i) {
        const LevelMarker& at = level.Gates[i].At;
        float along = layout.HeadingNear(at.X, at.Z);
        // A gate off the route gets the place issue only; its heading is compared with the route's
        // once the place is right.
        if (layout.DistanceTo(at.X, at.Z) > layout.OnRoute())
            gates[i].Report("at", onRoute);
        else if (std::fabs(LevelLayout::Turn(along, at.Heading)) > LevelLayout::GateTurnLimit)
            gates[i].Report("heading", "the way the route runs through the gate, within " +
                                           std::to_string(static_cast<int>(LevelLayout::GateTurnLimit)) +
                                           " degrees of " +
                                           std::to_string(static_cast<int>(std::round(along))));
    }
    std::vector<DataNode> slides = root.Items("landslides", 20);
    for (size_t i = 0; i < slides.size() && i < level.Landslides.size(); ++i) {
        const LevelLandslide& slide = level.Landslides[i];
        // The trigger is measured as a zone and the stones as a single point. Each issue goes to
        // the child block that holds the wrong place.
        if (layout.DistanceTo(slide.Trigger) > LevelLayout::OnRouteMargin)
            slides[i].Child("trigger").Report("at", "on the route, a zone the route runs through");
        if (layout.DistanceTo(slide.Stones.X, slide.Stones.Z) > layout.Beside())
            slides[i].Child("stones").Report("at", beside);
    }
    std::vector<DataNode> hazards = root.Items("cargoHazards", 50);
    for (size_t i = 0; i < hazards.size() && i < level.CargoHazards.size(); ++i)
        if (layout.DistanceTo(level.CargoHazards[i]) > layout.Beside()) hazards[i].Report("at", beside);
    std::vector<DataNode> water = root.Items("water", 50);
    for (size_t i = 0; i < water.size() && i < level.Water.size(); ++i)
        if (layout.DistanceTo(level.Water[i]) < LevelLayout::OnRouteMargin)
            water[i].Report("at", "off the route, " + Metres(LevelLayout::OnRouteMargin) +
                                      " or more from its line: the route runs into this water");
}

LevelDescription ReadLevel(const DataNode& root) {
    LevelDescription level;
    // A missing block is reported but does not stop the reading, so the author of a level sees
    // further issues in the same run. The defaults left behind never reach the game, since Check
    // returns no level when there are issues.
    if (root.Require("terrain", "the level's ground")) level.Terrain = ReadTerrain(root.Child("terrain"));
    root.Read("roadWidth", level.RoadWidth, 3, 30);
    root.Require("route", "the way from the truck to the parking zone");
    for (const DataNode& point : root.Items("route", 200))
        level.Route.push_back(ReadMarker(point));
    // Reports a missing marker and puts a default one at the origin in its place.
    auto marker = [&root](const char* key, const char* what) {
        return root.Require(key, what) ? ReadMarker(root.Child(key)) : LevelMarker{};
    };
    level.Truck = marker("truck", "the truck's start");
    level.Trailer = marker("trailer", "the trailer's start");
    level.OnFoot = marker("onFoot", "the on-foot start");
    level.LevelEnd = marker("levelEnd", "the level's end point");
    if (root.Require("parking", "the parking zone")) level.Parking = ReadZone(root.Child("parking"));
    level.Gates = ReadZones(root, "gates");
    level.Water = ReadZones(root, "water");
    level.CargoHazards = ReadZones(root, "cargoHazards");
    ReadLandslides(root, level);
    ReadRoad(root, level);
    // Scatter is not required. The seed starts at 1, the same as the description's own default,
    // because it is assigned whether or not the key was read.
    DataNode scatter = root.Child("scatter");
    int seed = 1;
    scatter.Read("seed", seed, 0, 1 << 30);
    level.ScatterSeed = static_cast<std::uint32_t>(seed);
    scatter.Read("trees", level.Trees, 0, 2000);
    scatter.Read("rocks", level.Rocks, 0, 2000);
    OffroadGround::Read(root, level.Offroad);
    return level;
}

LevelFile::Result Check(const engine::DataFile& file) {
    LevelFile::Result result;
    LevelDescription level = ReadLevel(file.Root());
    // Each stage leans on the one before: the road is built from a route known to have two points,
    // and the layout is measured once the road has been built without faults.
    if (!file.HasIssues()) CheckConsistency(file.Root(), level);
    if (!file.HasIssues()) CheckRoad(file.Root(), level);
    if (!file.HasIssues()) CheckLayout(file.Root(), level);
    // Must follow all the readers, or keys they had yet to ask for would count as unread. It runs
    // before the last issue test, so its findings can still reject the level.
    file.ReportUnreadKeys();
    if (file.HasIssues()) {
        result.Error = file.IssueList();
        return result;
    }
    level.Source = file.Source();
    // Needs the road that CheckRoad built, and is left until here so that no heights are computed
    // for a rejected level.
    level.BuildHeights();
    result.Level = std::move(level);
    return result;
}

} // namespace

LevelFile::Result LevelFile::Parse(const std::string& text, const std::string& source) {
    return Check(engine::DataFile::Parse(text, source));
}

LevelFile::Result LevelFile::Load(const std::string& path) {
    return Check(engine::DataFile::Read(path));
}

// Gives readers outside this file the same zone keys and limits; issues are reported on the node
// passed in.
LevelZone LevelFile::Zone(const engine::DataNode& node) {
    return ReadZone(node);
}

LevelFile::Result LevelFile::LoadLevel(bool offroad, int levelId) {
    // Keeps the result of checking the user's file inside the callback, so an accepted level is
    // not parsed into a description and given heights twice.
    std::optional<Result> own;
    engine::DataFile file =
        engine::DataFile::ReadUserOrShipped(RelativeOf(offroad, levelId), [&](const engine::DataFile& user) {
            if (!user.IsReadable()) return false; // its one issue says why
            own = Check(user);
            return own->Level.has_value();
        });
    // A rejected user file also leaves a value in own, with an error and no level, so both tests
    // are needed before it is returned.
    if (own && own->Level) return std::move(*own);
    return Check(file);
}

std::string LevelFile::RelativeOf(bool offroad, int levelId) {
    char name[32];
    // Pads the number to at least two digits: offroad with id 3 gives levels/offroad03.json, and
    // hill with id 12 gives levels/hill12.json.
    std::snprintf(name, sizeof name, "levels/%s%02d.json", offroad ? "offroad" : "hill", levelId);
    return name;
}

std::string LevelFile::PathOf(bool offroad, int levelId) {
    return engine::AssetFiles::Path(RelativeOf(offroad, levelId));
}

} // namespace game
