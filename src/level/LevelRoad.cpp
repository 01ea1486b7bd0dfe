/*
 * Turns a route of corner points into a sampled centre line with heights and widths, and answers
 * questions about the ground and the road from it. Build must run first, with the per-point wishes
 * already in Points: it fits the bends, lays the samples, then fills in heights and widths and
 * checks the climbs. Samples is the state shared by the rest. Shape, DistanceTo and HeightNear
 * scan its segments through Project, so their cost grows with the road's length, while DrivingLine
 * walks it by the Along distance.
 */
#include "level/LevelRoad.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

namespace {

using engine::Vector2;

constexpr float SampleSpacing = 2.0f; // metres between centre-line samples
constexpr int SmoothSamples = 5;      // samples each side averaged into the profile (about 10 m)
constexpr float GradeRun = 4.0f;      // metres over which a climb is measured

float Length(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

Vector2 Unit(Vector2 v) {
    // The floor keeps a zero vector at zero instead of dividing by zero.
    float length = std::max(Length(v), 1e-6f);
    return {v.x / length, v.y / length};
}

std::string Metres(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f m", static_cast<double>(value));
    return text;
}

// A rounded corner: the bend from A on the straight before to B on the straight after.
struct Bend {
    // False for the first and last route points and for turns under 0.02 radians (about 1.1
    // degrees): the road then runs through the point itself and the other fields are not used.
    bool Arc = false;
    Vector2 A, B, Centre;
    float Radius = 0, Sweep = 0; // metres; radians, signed (positive turns from +x towards +z)
};

// Moving average over SmoothSamples each side, the window shrinking at the ends so they keep
// their values.
void Smooth(std::vector<float>& values) {
    // The averages go to a separate vector, so each one is taken from the original values and not
    // from neighbours already smoothed.
    std::vector<float> out(values.size());
    const int n = static_cast<int>(values.size());
    for (int i = 0; i < n; ++i) {
        // The window stays symmetric: index 2 of a long list averages 5 values, index 0 just
        // itself.
        int reach = std::min({SmoothSamples, i, n - 1 - i});
        float sum = 0;
        for (int j = i - reach; j <= i + reach; ++j)
            sum += values[static_cast<size_t>(j)];
        out[static_cast<size_t>(i)] = sum / static_cast<float>(2 * reach + 1);
    }
    values = std::move(out);
}

} // namespace

// Faults are collected, not fatal: the road is still built with whatever radius fits, so one call
// can report several of them. A route of fewer than two points leaves Samples empty, and Shape
// then returns the raw ground.
std::vector<LevelRoad::Fault> LevelRoad::Build(const std::vector<Vector2>& route, float defaultWidth,
                                               const std::function<float(float, float)>& ground,
                                               float levelStart) {
    std::vector<Fault> faults;
    Samples.clear();
    Points.resize(route.size());
    const size_t n = route.size();
    if (n < 2) return faults;
    // The bends: each takes at most half of the straights beside it.
    std::vector<Bend> bends(n);
    for (size_t k = 1; k + 1 < n; ++k) {
        Vector2 in = route[k] - route[k - 1], out = route[k + 1] - route[k];
        Vector2 u = Unit(in), v = Unit(out);
        float cross = u.x * v.y - u.y * v.x, dot = u.x * v.x + u.y * v.y;
        float turn = std::atan2(std::fabs(cross), dot);
        if (turn < 0.02f) continue;
        float tanHalf = std::tan(turn / 2);
        // A bend of radius r starts r * tan(turn / 2) before its corner, and holding that to half
        // the shorter straight keeps neighbouring bends from overlapping. Straights of 40 m and 60
        // m with a 90 degree turn allow 20 / 1 = 20 m, so the default of 30 m is cut to 20 m.
        float fit = std::min(Length(in), Length(out)) / 2 / tanHalf;
        const LevelRoadPoint& point = Points[k];
        float radius = std::min(DefaultRadius, fit);
        if (point.Radius > 0) {
            // The 0.05 m of tolerance below matches the one decimal in the message: a fit of 19.96
            // m is shown as 20.0 m, and a radius of 20 m is then accepted and cut to 19.96 m.
            if (point.Radius < MinRadius)
                faults.push_back({static_cast<int>(k), "radius", "at least " + Metres(MinRadius)});
            else if (point.Radius > fit + 0.05f)
                faults.push_back({static_cast<int>(k), "radius",
                                  "a bend that fits in half of the straights beside it: at most " +
                                      Metres(fit) + " here"});
            radius = std::min(point.Radius, fit);
        } else if (radius < MinRadius) {
            faults.push_back({static_cast<int>(k), "at",
                              "a corner with room for a bend of at least " + Metres(MinRadius) + " (here " +
                                  Metres(fit) + "): move it away from its neighbours or turn less"});
        }
        Bend& bend = bends[k];
        bend.Arc = true;
        bend.Radius = radius;
        float tangent = radius * tanHalf;
        bend.A = route[k] - u * tangent;
        bend.B = route[k] + v * tangent;
        // The normal points to the inside of the turn, where the centre lies: driving along +x and
        // turning towards +z gives (0, 1).
        Vector2 normal = cross > 0 ? Vector2{-u.y, u.x} : Vector2{u.y, -u.x};
        bend.Centre = bend.A + normal * radius;
        bend.Sweep = cross > 0 ? turn : -turn;
    }
    // The centre line: straights and arcs sampled about every SampleSpacing metres.
    std::vector<float> pointAlong(n, 0.0f);
    // The sample that stands for each route point; the heights, widths and climb checks below are
    // tied to the road through it.
    std::vector<size_t> pointSample(n, 0);
    float along = 0;
    Vector2 at = route[0];
    auto add = [&](Vector2 p) {
        // Along adds up the straight distances between samples, so an arc counts as the sum of its
        // chords.
        if (!Samples.empty()) along += Length(p - Vector2{Samples.back().X, Samples.back().Z});
        Samples.push_back({p.x, p.y, 0, 0, along});
    };
    add(at);
    for (size_t k = 1; k < n; ++k) {
        const Bend& bend = bends[k];
        Vector2 to = bend.Arc ? bend.A : route[k];
        // At least one step is taken even when two bends use up the whole straight. That can
        // repeat a position, which is why later divisions by a segment's length have a floor.
        int steps = std::max(1, static_cast<int>(std::ceil(Length(to - at) / SampleSpacing)));
        for (int s = 1; s <= steps; ++s)
            add(at + (to - at) * (static_cast<float>(s) / static_cast<float>(steps)));
        if (bend.Arc) {
            Vector2 r = bend.A - bend.Centre;
            // Two steps at least, so that the middle sample picked below exists. A 20 m radius
            // over 90 degrees is 31.4 m long and takes 16 steps, with step 8 as the middle.
            int arcSteps =
                std::max(2, static_cast<int>(std::ceil(bend.Radius * std::fabs(bend.Sweep) / SampleSpacing)));
            for (int s = 1; s <= arcSteps; ++s) {
                float a = bend.Sweep * static_cast<float>(s) / static_cast<float>(arcSteps);
                add(bend.Centre +
                    Vector2{r.x * std::cos(a) - r.y * std::sin(a), r.x * std::sin(a) + r.y * std::cos(a)});
                if (s == arcSteps / 2) pointSample[k] = Samples.size() - 1;
            }
            to = bend.B;
        } else {
            pointSample[k] = Samples.size() - 1;
        }
        pointAlong[k] = Samples[pointSample[k]].Along;
        at = to;
    }
    std::vector<float> pointHeight(n);
    for (size_t k = 0; k < n; ++k) {
        const LevelRoadSample& s = Samples[pointSample[k]];
        pointHeight[k] = std::isnan(Points[k].Height) ? ground(s.X, s.Z) : Points[k].Height;
    }
    Profile(pointAlong, pointHeight, levelStart);
    // Widths per stretch, eased from one to the next.
    std::vector<float> widths(Samples.size());
    float width = defaultWidth;
    for (size_t i = 0, k = 0; i < Samples.size(); ++i) {
        // A width applies from its point onwards, and 0 keeps the one before. Smoothing then
        // spreads the change to both sides: a step from 8 m to 12 m gives (5 * 8 + 6 * 12) / 11,
        // about 10.2 m, at the point itself.
        while (k < n && pointAlong[k] <= Samples[i].Along) {
            if (Points[k].Width > 0) width = Points[k].Width;
            ++k;
        }
        widths[i] = width;
    }
    Smooth(widths);
    for (size_t i = 0; i < Samples.size(); ++i)
        Samples[i].Width = widths[i];
    // The steepest climb of each stretch, on the point it climbs to.
    for (size_t k = 1; k < n; ++k) {
        float steepest = 0;
        // Over GradeRun metres, so that closely spaced samples of a short arc do not count as a step.
        for (size_t i = pointSample[k - 1], j = i; i < pointSample[k]; ++i) {
            // j stays ahead of i and only moves forward, so the stretch is covered in one pass.
            // Heights are already smoothed here: a rise of 0.8 m over 4 m is 0.2 and exceeds
            // MaxGrade.
            while (j + 1 < Samples.size() && Samples[j].Along - Samples[i].Along < GradeRun)
                ++j;
            // Near the road's end less than GradeRun may remain, so the real run is used, with a
            // floor against tiny divisors.
            float run = std::max(Samples[j].Along - Samples[i].Along, 0.1f);
            steepest = std::max(steepest, std::fabs(Samples[j].Height - Samples[i].Height) / run);
        }
        if (steepest > MaxGrade + 1e-3f) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "a level %s a climb of at most %.0f%% from the point before, not %.0f%%",
                          std::isnan(Points[k].Height) ? "(set here) that makes it" : "that makes it",
                          static_cast<double>(MaxGrade * 100), static_cast<double>(steepest * 100));
            faults.push_back({static_cast<int>(k), "height", text});
        }
    }
    return faults;
}

// Heights between the route points, in proportion to the distance along the road, then
// rounded over the crests and dips.
void LevelRoad::Profile(const std::vector<float>& pointAlong, const std::vector<float>& pointHeight,
                        float levelStart) {
    std::vector<float> heights(Samples.size());
    for (size_t i = 0, k = 1; i < Samples.size(); ++i) {
        float s = Samples[i].Along;
        while (k + 1 < pointAlong.size() && s > pointAlong[k])
            ++k;
        // The first stretch climbs only past the level start.
        float from = k == 1 ? std::min(levelStart, pointAlong[1] / 2) : pointAlong[k - 1];
        float span = std::max(pointAlong[k] - from, 1e-3f);
        // Clamping holds the first height until the level start ends: with 20 m level and point 1
        // at 100 m, the sample at 60 m is halfway up. If point 1 is at 30 m, the level part
        // shrinks to 15 m.
        float t = std::clamp((s - from) / span, 0.0f, 1.0f);
        heights[i] = pointHeight[k - 1] + (pointHeight[k] - pointHeight[k - 1]) * t;
    }
    // Smoothing also moves the route points' own heights, except at the two ends: a crest between
    // two long 0.1 grades ends about 0.55 m lower with samples 2 m apart.
    Smooth(heights);
    for (size_t i = 0; i < Samples.size(); ++i)
        Samples[i].Height = heights[i];
}

// The segment runs from one sample to the next, so it must be below Samples.size() - 1.
LevelRoad::Nearest LevelRoad::Project(size_t segment, float x, float z) const {
    const LevelRoadSample &a = Samples[segment], &b = Samples[segment + 1];
    float dx = b.X - a.X, dz = b.Z - a.Z;
    float len2 = std::max(dx * dx + dz * dz, 1e-6f);
    float t = std::clamp(((x - a.X) * dx + (z - a.Z) * dz) / len2, 0.0f, 1.0f);
    Nearest nearest;
    nearest.Distance = std::hypot(a.X + t * dx - x, a.Z + t * dz - z);
    nearest.Height = a.Height + (b.Height - a.Height) * t;
    nearest.HalfWidth = (a.Width + (b.Width - a.Width) * t) / 2;
    return nearest;
}

float LevelRoad::Shape(float x, float z, float raw) const {
    if (Samples.size() < 2) return raw;
    float low = -1e9f, high = 1e9f;
    Nearest closest;
    float closestMargin = 0;
    for (size_t i = 0; i + 1 < Samples.size(); ++i) {
        Nearest p = Project(i, x, z);
        // The margin is how far the ground may differ from the road here. With an 8 m road, 1.5 m
        // shoulders, a 6 m verge and a bank of 0.9, it is 0 up to 11.5 m from the centre line and
        // 9 m at 21.5 m.
        float margin = std::max(0.0f, p.Distance - p.HalfWidth - Shoulder - Verge) * Bank;
        low = std::max(low, p.Height - margin);
        high = std::min(high, p.Height + margin);
        // The nearest segment is also needed on a plain slope: close to the road several segments
        // have margin 0 but different heights, so low ends above high and this one sets the level.
        if (p.Distance < closest.Distance) {
            closest = p;
            closestMargin = margin;
        }
    }
    // Where two stretches pass too close for their banks, the nearer one decides.
    if (low > high) return std::clamp(raw, closest.Height - closestMargin, closest.Height + closestMargin);
    return std::clamp(raw, low, high);
}

float LevelRoad::DistanceTo(float x, float z) const {
    float best = 1e9f;
    for (size_t i = 0; i + 1 < Samples.size(); ++i)
        best = std::min(best, Project(i, x, z).Distance);
    return best;
}

float LevelRoad::HeightNear(float x, float z) const {
    Nearest best;
    for (size_t i = 0; i + 1 < Samples.size(); ++i) {
        Nearest p = Project(i, x, z);
        if (p.Distance < best.Distance) best = p;
    }
    return best.Height;
}

std::vector<engine::Vector3> LevelRoad::DrivingLine(float spacing) const {
    std::vector<engine::Vector3> line;
    if (Samples.empty()) return line;
    line.push_back({Samples.front().X, Samples.front().Height, Samples.front().Z});
    // The next distance carries over from segment to segment, so points are spaced along the road
    // and not per sample: at 5 m spacing, the first falls halfway between samples at 4 m and 6 m.
    // The spacing must be above zero for the loop to advance.
    float next = spacing;
    for (size_t i = 1; i < Samples.size(); ++i) {
        const LevelRoadSample &a = Samples[i - 1], &b = Samples[i];
        for (; next <= b.Along; next += spacing) {
            float t = (next - a.Along) / std::max(b.Along - a.Along, 1e-6f);
            line.push_back(
                {a.X + (b.X - a.X) * t, a.Height + (b.Height - a.Height) * t, a.Z + (b.Z - a.Z) * t});
        }
    }
    const LevelRoadSample& last = Samples.back();
    // next - spacing is where the last point was placed; the road's end is added unless that point
    // is already within 1 mm of it. A 23 m road at 5 m spacing ends with points at 20 m and 23 m.
    if (next - spacing < last.Along - 1e-3f) line.push_back({last.X, last.Height, last.Z});
    return line;
}

} // namespace game
