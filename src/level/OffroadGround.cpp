/*
 * Turns a level's optional offroad block into data, reports placements that break its rules, and
 * lays rough ground and ford dips into the height grid. Read fills a LevelOffroad; Check and Shape
 * then work on the level description that holds it, and Shape changes the heights in place. Check
 * and Shape both reach the turned zone axes through Local, so the test of a ford and its dip agree
 * on where the ford lies. The noise depends on nothing but its arguments, so the same seed gives
 * the same ground on each load. The route helpers treat the route as straight segments between its
 * markers.
 */
#include "level/OffroadGround.h"

#include "level/LevelFile.h"
#include "platform/data/DataNode.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

using engine::DataNode;

constexpr float DegToRad = 3.14159265f / 180.0f;

// Clamps before easing, so callers may pass any distance ratio: below 0 gives 0, above 1 gives 1,
// and the slope is flat at both ends. For example, 0.25 gives 0.0625 * 2.5 = 0.156.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Value noise in 0..1 on a square grid of the given cell size (metres), from a seed.
float Bumps(std::uint32_t seed, float x, float z, float cell) {
    // Hashes a grid corner to a fixed height. The casts to unsigned make negative indices and
    // overflowing products wrap in a defined way, and the final mask keeps 16 bits, so the result
    // stays in 0..1.
    auto lattice = [seed](int i, int j) {
        std::uint32_t h = (seed + 0x51ED27u) * 0x9E3779B1u ^ static_cast<std::uint32_t>(i) * 0x85EBCA77u ^
                          static_cast<std::uint32_t>(j) * 0xC2B2AE3Du;
        h ^= h >> 15;
        h *= 0x2C1B3C6Du;
        h ^= h >> 12;
        return static_cast<float>(h & 0xFFFF) / 65535.0f;
    };
    float fx = x / cell, fz = z / cell;
    // Floor, not a plain cast, keeps cells even across the origin: x = -1 with a 9 m cell lies in
    // cell -1 at fraction 0.89, where truncation would put it in cell 0 with a negative fraction.
    int i = static_cast<int>(std::floor(fx)), j = static_cast<int>(std::floor(fz));
    float tx = Smooth(fx - static_cast<float>(i)), tz = Smooth(fz - static_cast<float>(j));
    float a = lattice(i, j), b = lattice(i + 1, j), c = lattice(i, j + 1), d = lattice(i + 1, j + 1);
    // Blends the four corners along x, then along z. Neighbouring cells share corners, so the
    // surface has no step between them.
    return (a + (b - a) * tx) * (1 - tz) + (c + (d - c) * tx) * tz;
}

// A zone's local coordinates of a world place: across (x) and along (z) its heading.
void Local(const LevelZone& zone, float x, float z, float& across, float& along) {
    // The offset is turned back by the heading. With heading 90, a place 10 m from the centre
    // along +x gets along = 10 and across = 0.
    float a = -zone.At.Heading * DegToRad;
    float dx = x - zone.At.X, dz = z - zone.At.Z;
    across = dx * std::cos(a) + dz * std::sin(a);
    along = -dx * std::sin(a) + dz * std::cos(a);
}

void ReadTrack(const DataNode& node, LevelOffroad::Track& track) {
    node.Read("width", track.Width, 3, 20);
    node.Read("roughness", track.Roughness, 0, 1.5f);
}

// One reader serves mud, fords and rock fields: each requires test compiles its read only for item
// types that have that field, so a new zone type joins by naming its fields the same way.
template <class Item> std::vector<Item> ReadZones(const DataNode& node, const std::string& key, size_t most) {
    std::vector<Item> items;
    for (const DataNode& entry : node.Items(key, most)) {
        Item item;
        item.Zone = LevelFile::Zone(entry);
        if constexpr (requires { item.Drag; }) entry.Read("drag", item.Drag, 0, 2);
        if constexpr (requires { item.Depth; }) entry.Read("depth", item.Depth, 0.1f, 1.0f);
        if constexpr (requires { item.Rocks; }) {
            entry.Read("rocks", item.Rocks, 1, 200);
            // The seed is read as a signed int and cast afterwards; the upper limit of 1 << 30
            // fits in an int. It starts at 1 before the read.
            int seed = 1;
            entry.Read("seed", seed, 0, 1 << 30);
            item.Seed = static_cast<std::uint32_t>(seed);
        }
        items.push_back(item);
    }
    return items;
}

} // namespace

void OffroadGround::Read(const DataNode& root, LevelOffroad& offroad) {
    // A level without the block leaves offroad exactly as the caller passed it.
    if (!root.Has("offroad")) return;
    DataNode node = root.Child("offroad");
    ReadTrack(node.Child("track"), offroad.Ground);
    offroad.Mud = ReadZones<LevelOffroad::Patch>(node, "mud", 40);
    offroad.Fords = ReadZones<LevelOffroad::Ford>(node, "fords", 20);
    offroad.RockFields = ReadZones<LevelOffroad::RockField>(node, "rockFields", 40);
}

void OffroadGround::Check(const DataNode& root, const LevelDescription& level) {
    if (!root.Has("offroad")) return;
    DataNode node = root.Child("offroad");
    // Keeps zone centres 4 m in from the terrain's edge: a 200 m terrain allows -96 to 96 on each
    // axis. The centre alone is tested, not the zone's extent.
    const float half = level.Terrain.Size / 2 - 4;
    auto onTerrain = [&](const char* key, const LevelZone& zone) {
        if (std::fabs(zone.At.X) > half || std::fabs(zone.At.Z) > half)
            node.Report(key, "a place on the terrain, within " + std::to_string(static_cast<int>(half)) +
                                 " m of its centre along x and z");
    };
    for (const LevelOffroad::Patch& mud : level.Offroad.Mud)
        onTerrain("mud", mud.Zone);
    for (const LevelOffroad::RockField& field : level.Offroad.RockFields)
        onTerrain("rockFields", field.Zone);
    for (const LevelOffroad::Ford& ford : level.Offroad.Fords) {
        onTerrain("fords", ford.Zone);
        if (!RouteCrosses(level, ford.Zone)) node.Report("fords", "a crossing on the route");
        // The water zone is widened by half the ford's longer side and tested against the ford's
        // centre, so the ford's own heading plays no part: a 6 by 10 m ford uses a 5 m margin. A
        // ford near two water zones is reported twice.
        for (const LevelZone& water : level.Water)
            if (Inside(water, ford.Zone.At.X, ford.Zone.At.Z,
                       std::max(ford.Zone.Width, ford.Zone.Length) / 2))
                node.Report("fords",
                            "shallow water apart from the level's water zones, which fail the level");
    }
}

// Adds to the heights already there, so it must run once per set of heights; a second run would
// double the bumps and the dips.
void OffroadGround::Shape(LevelDescription& level) {
    const LevelOffroad& offroad = level.Offroad;
    // With no roughness and no fords each sample would stay the same, so the whole grid is
    // skipped.
    if (offroad.Ground.Roughness <= 0 && offroad.Fords.empty()) return;
    const int n = level.Samples();
    const float half = level.Terrain.Size / 2;
    const float padX = (level.Truck.X + level.Trailer.X) / 2, padZ = (level.Truck.Z + level.Trailer.Z) / 2;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            float x = -half + static_cast<float>(c) * level.Terrain.Spacing;
            float z = -half + static_cast<float>(r) * level.Terrain.Spacing;
            // Heights is row by row, with z growing by row and x by column, n samples each way;
            // the grid starts at the corner (-half, -half).
            float& h = level.Heights[static_cast<size_t>(r * n + c)];
            // Rough everywhere but where the truck stands at the start and where it parks.
            float calm =
                std::min(Smooth((std::hypot(x - padX, z - padZ) - 18) / 10),
                         Smooth((std::hypot(x - level.Parking.At.X, z - level.Parking.At.Z) - 12) / 10));
            float bumps =
                0.6f * Bumps(level.Terrain.Seed, x, z, 9) + 0.4f * Bumps(level.Terrain.Seed + 3, x, z, 5);
            // The two noise weights add up to 1, so subtracting 0.5 centres the bumps on the
            // existing ground: roughness 1.5 moves a height by at most 0.75 either way.
            h += offroad.Ground.Roughness * (bumps - 0.5f) * calm;
            // A ford's bed lies its depth under the ground, with banks about seven metres wide, gentle
            // enough for a loaded truck to climb out.
            for (const LevelOffroad::Ford& ford : offroad.Fords) {
                float across = 0, along = 0;
                Local(ford.Zone, x, z, across, along);
                // Full depth holds until 2 m inside the zone's edge and fades to nothing 5 m
                // outside it. For a 10 m wide ford that is 3 m and 10 m from the centre line; at
                // the edge itself, 5 / 7 eases to about 0.8 of the depth.
                float w = Smooth((ford.Zone.Width / 2 + 5 - std::fabs(across)) / 7) *
                          Smooth((ford.Zone.Length / 2 + 5 - std::fabs(along)) / 7);
                h -= ford.Depth * w;
            }
        }
    }
}

std::vector<LevelMarker> OffroadGround::TrackLine(const LevelDescription& level) {
    // Works on a copy of the route, which must hold at least one point because front() is taken
    // without a test. A route of one or two points has no corner and skips the cutting.
    std::vector<LevelMarker> line = level.Route;
    // Corner cutting, a few metres at most from each corner, three times over.
    for (int round = 0; round < 3 && line.size() > 2; ++round) {
        std::vector<LevelMarker> cut{line.front()};
        for (size_t k = 1; k < line.size(); ++k) {
            const LevelMarker &a = line[k - 1], &b = line[k];
            // The floor on the length avoids dividing by zero when two markers coincide.
            float length = std::max(std::hypot(b.X - a.X, b.Z - a.Z), 1e-3f);
            // The cut is a quarter of the segment but at most 6 m: a 16 m segment is cut 4 m from
            // a corner, a 40 m one 6 m.
            float t = std::min(0.25f, 6.0f / length);
            // The route's own start and end stay uncut, so the line still begins and ends where
            // the route does. Three points become 4, then 6, then 10.
            if (k > 1) cut.push_back({a.X + (b.X - a.X) * t, a.Z + (b.Z - a.Z) * t, 0});
            if (k + 1 < line.size()) cut.push_back({b.X - (b.X - a.X) * t, b.Z - (b.Z - a.Z) * t, 0});
        }
        cut.push_back(line.back());
        line = std::move(cut);
    }
    // Even steps of about a metre, so the strips drawn along it follow the ground.
    std::vector<LevelMarker> even{line.front()};
    for (size_t k = 1; k < line.size(); ++k) {
        const LevelMarker &a = line[k - 1], &b = line[k];
        // Rounds the count down, with at least one step: 7.6 m gives 7 steps of about 1.09 m.
        // Starting s at 1 keeps the shared point from being added twice.
        int steps = std::max(1, static_cast<int>(std::hypot(b.X - a.X, b.Z - a.Z) / 1.0f));
        for (int s = 1; s <= steps; ++s) {
            float t = static_cast<float>(s) / static_cast<float>(steps);
            even.push_back({a.X + (b.X - a.X) * t, a.Z + (b.Z - a.Z) * t, 0});
        }
    }
    return even;
}

bool OffroadGround::Inside(const LevelZone& zone, float x, float z, float margin) {
    float across = 0, along = 0;
    Local(zone, x, z, across, along);
    // The margin widens the zone on all four sides, and a place exactly on the edge counts as
    // inside.
    return std::fabs(across) <= zone.Width / 2 + margin && std::fabs(along) <= zone.Length / 2 + margin;
}

float OffroadGround::DistanceToRoute(const LevelDescription& level, float x, float z) {
    // A route with fewer than two markers has no segment, so this large value comes back as the
    // distance.
    float best = 1e9f;
    const std::vector<LevelMarker>& route = level.Route;
    for (size_t k = 1; k < route.size(); ++k) {
        float ax = route[k - 1].X, az = route[k - 1].Z, dx = route[k].X - ax, dz = route[k].Z - az;
        // Projects the place onto the segment and clamps to its ends. From (0,0) to (10,0), the
        // place (12,3) gives 1.2, clamped to 1, so the distance is measured to (10,0), about 3.6
        // m. The small minimum covers segments of no length.
        float t =
            std::clamp(((x - ax) * dx + (z - az) * dz) / std::max(dx * dx + dz * dz, 1e-6f), 0.0f, 1.0f);
        best = std::min(best, std::hypot(ax + t * dx - x, az + t * dz - z));
    }
    return best;
}

bool OffroadGround::RouteCrosses(const LevelDescription& level, const LevelZone& zone) {
    const std::vector<LevelMarker>& route = level.Route;
    for (size_t k = 1; k < route.size(); ++k) {
        float length = std::hypot(route[k].X - route[k - 1].X, route[k].Z - route[k - 1].Z);
        // Each segment is sampled from its first marker, so a 7.6 m one is tested at 0 to 7 m and
        // the next starts at the shared marker. A segment of no length is tested once, at t = 0.
        for (float s = 0; s <= length; s += 1.0f) {
            float t = length > 0 ? s / length : 0;
            if (Inside(zone, route[k - 1].X + (route[k].X - route[k - 1].X) * t,
                       route[k - 1].Z + (route[k].Z - route[k - 1].Z) * t))
                return true;
        }
    }
    return false;
}

} // namespace game
