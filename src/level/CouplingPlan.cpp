#include "level/CouplingPlan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace game {

namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float LoopLimit = 1.5f * Pi; // radians of reversing turn past which a way counts as a loop
// The set-ups tried: a short drive forward, straight or at the planning lock either way.
constexpr std::array<float, 5> SetUpMetres{3, 6, 9, 12, 15};
constexpr std::array<float, 5> SetUpCurvature{-1, -0.5f, 0, 0.5f, 1};
constexpr float SetUpCost = 2.5f;      // a metre forward weighs as much as this many metres back
constexpr float TurnCost = 0.4f;       // and a radian of turning as this many turning radii
constexpr float ShortStraightCost = 2; // a metre less of the final straight as this many metres

float Mod2Pi(float a) {
    a = std::fmod(a, 2 * Pi);
    return a < 0 ? a + 2 * Pi : a;
}

// One of Dubins' words: three segments (L, S or R) and their lengths over the radius.
struct Word {
    std::array<char, 3> Turns{};
    std::array<float, 3> Lengths{};
    bool Valid = false;
    float Total() const { return Lengths[0] + Lengths[1] + Lengths[2]; }
};

// The six words for a normalised problem: from heading a at the origin to heading b at distance
// d along the x axis, in turning radii. Headings count counter-clockwise here (the plane is
// the ground seen with x and z swapped, so L turns towards +x of the ground).
std::array<Word, 6> Words(float d, float a, float b) {
    const float sa = std::sin(a), sb = std::sin(b), ca = std::cos(a), cb = std::cos(b), cab = std::cos(a - b);
    std::array<Word, 6> w;
    auto set = [](Word& word, const char* turns, float t, float p, float q) {
        word.Turns = {turns[0], turns[1], turns[2]};
        word.Lengths = {t, p, q};
        word.Valid = true;
    };
    if (float p2 = 2 + d * d - 2 * cab + 2 * d * (sa - sb); p2 >= 0) {
        float tmp = std::atan2(cb - ca, d + sa - sb);
        set(w[0], "LSL", Mod2Pi(tmp - a), std::sqrt(p2), Mod2Pi(b - tmp));
    }
    if (float p2 = 2 + d * d - 2 * cab + 2 * d * (sb - sa); p2 >= 0) {
        float tmp = std::atan2(ca - cb, d - sa + sb);
        set(w[1], "RSR", Mod2Pi(a - tmp), std::sqrt(p2), Mod2Pi(tmp - b));
    }
    if (float p2 = -2 + d * d + 2 * cab + 2 * d * (sa + sb); p2 >= 0) {
        float p = std::sqrt(p2);
        float tmp = std::atan2(-ca - cb, d + sa + sb) - std::atan2(-2.0f, p);
        set(w[2], "LSR", Mod2Pi(tmp - a), p, Mod2Pi(tmp - Mod2Pi(b)));
    }
    if (float p2 = d * d - 2 + 2 * cab - 2 * d * (sa + sb); p2 >= 0) {
        float p = std::sqrt(p2);
        float tmp = std::atan2(ca + cb, d - sa - sb) - std::atan2(2.0f, p);
        set(w[3], "RSL", Mod2Pi(a - tmp), p, Mod2Pi(b - tmp));
    }
    if (float c = (6 - d * d + 2 * cab + 2 * d * (sa - sb)) / 8; std::fabs(c) <= 1) {
        float p = Mod2Pi(2 * Pi - std::acos(c));
        float t = Mod2Pi(a - std::atan2(ca - cb, d - sa + sb) + p / 2);
        set(w[4], "RLR", t, p, Mod2Pi(a - b - t + p));
    }
    if (float c = (6 - d * d + 2 * cab + 2 * d * (sb - sa)) / 8; std::fabs(c) <= 1) {
        float p = Mod2Pi(2 * Pi - std::acos(c));
        float t = Mod2Pi(-a + std::atan2(-ca + cb, d + sa - sb) + p / 2);
        set(w[5], "LRL", t, p, Mod2Pi(Mod2Pi(b) - a - t + p));
    }
    return w;
}

// Moves a pose on by metres along a turn (+1 towards +x, -1 the other way, 0 straight) of the
// radius, on the ground.
GroundPose Advance(GroundPose p, float turn, float metres, float radius) {
    if (turn == 0) return {p.X + std::sin(p.Heading) * metres, p.Z + std::cos(p.Heading) * metres, p.Heading};
    const float h = p.Heading + turn * metres / radius;
    return {p.X + turn * radius * (std::cos(p.Heading) - std::cos(h)),
            p.Z + turn * radius * (std::sin(h) - std::sin(p.Heading)), h};
}

// Appends the poses of a segment every step metres, its start excluded.
void Sample(std::vector<GroundPose>& into, float turn, float metres, float radius, float step) {
    const GroundPose from = into.back();
    const int steps = static_cast<int>(std::ceil(metres / step - 1e-4f));
    for (int k = 1; k <= steps; ++k)
        into.push_back(Advance(from, turn, std::min(static_cast<float>(k) * step, metres), radius));
}

engine::Vector3 Point(const GroundPose& p) {
    return {p.X, 0, p.Z};
}

GroundPose Reversed(GroundPose p) {
    return {p.X, p.Z, p.Heading + Pi};
}

// One way to try: the set-up forward and the reverse that follows it.
struct Candidate {
    std::vector<GroundPose> Forward, Backward;
    float Turned = 0, Straight = 0;
    float Cost = std::numeric_limits<float>::max();
};

} // namespace

float GroundBox::DistanceTo(float x, float z) const {
    const float dx = x - Centre.X, dz = z - Centre.Z;
    const float c = std::cos(Centre.Heading), s = std::sin(Centre.Heading);
    const float across = std::fabs(dx * c - dz * s) - Width / 2,
                along = std::fabs(dx * s + dz * c) - Length / 2;
    return std::hypot(std::max(across, 0.0f), std::max(along, 0.0f));
}

std::vector<GroundPose> CouplingPlan::Shortest(GroundPose from, GroundPose to, float radius, float step,
                                               float* turned) {
    // Into the normalised plane: ground z is its x, ground x its y, so headings keep their value.
    const float dx = to.Z - from.Z, dy = to.X - from.X;
    const float d = std::hypot(dx, dy) / radius, theta = std::atan2(dy, dx);
    const float a = Mod2Pi(from.Heading - theta), b = Mod2Pi(to.Heading - theta);
    std::array<Word, 6> words = Words(d, a, b);
    std::sort(words.begin(), words.end(), [](const Word& x, const Word& y) {
        return x.Valid != y.Valid ? x.Valid : x.Total() < y.Total();
    });
    std::vector<GroundPose> poses;
    float turn = 0;
    // The shortest word that arrives: a word whose closed form does not apply here ends elsewhere.
    for (const Word& word : words) {
        if (!word.Valid) break;
        poses = {from};
        turn = 0;
        for (size_t k = 0; k < 3; ++k) {
            const char kind = word.Turns[k];
            // A left turn of the normalised plane turns towards +x of the ground.
            const float side = kind == 'L' ? 1.0f : kind == 'R' ? -1.0f : 0.0f;
            Sample(poses, side, word.Lengths[k] * radius, radius, step);
            if (side != 0) turn += word.Lengths[k];
        }
        const GroundPose end = poses.back();
        if (std::hypot(end.X - to.X, end.Z - to.Z) < 0.02f * radius &&
            std::fabs(std::remainder(end.Heading - to.Heading, 2 * Pi)) < 0.02f)
            break;
        poses.clear();
    }
    if (poses.empty()) return {};
    if (turned) *turned = turn;
    return poses;
}

CouplingPlan CouplingPlan::Make(GroundPose start, GroundPose goal, const GroundBox& trailer,
                                CouplingPlanSettings settings) {
    const float r = settings.TurnRadius;
    auto inRoom = [&](const GroundPose& p) {
        return std::hypot(p.X - start.X, p.Z - start.Z) <= settings.Room;
    };
    // The truck's rear and its rear axles keep clear of the trailer until the final straight.
    auto clear = [&](const GroundPose& p) {
        const float rx = p.X - std::sin(p.Heading) * settings.RearOverhang;
        const float rz = p.Z - std::cos(p.Heading) * settings.RearOverhang;
        return trailer.DistanceTo(rx, rz) >= settings.TrailerClearance &&
               trailer.DistanceTo(p.X, p.Z) >= settings.TrailerClearance;
    };
    Candidate best;
    auto consider = [&](const std::vector<GroundPose>& forward, float forwardTurn, float straight) {
        const GroundPose from = forward.back();
        const GroundPose approach = Advance(goal, 0, straight, r); // ahead of the goal
        float turned = 0;
        std::vector<GroundPose> back =
            Shortest(Reversed(from), Reversed(approach), r, settings.Step, &turned);
        if (back.empty() || turned > LoopLimit) return;
        const float forwardMetres = static_cast<float>(forward.size() - 1) * settings.Step;
        const float cost = forwardMetres * SetUpCost + static_cast<float>(back.size()) * settings.Step +
                           (turned + forwardTurn) * r * TurnCost +
                           (settings.FinalStraight - straight) * ShortStraightCost;
        if (cost >= best.Cost) return;
        for (const GroundPose& p : back)
            if (!inRoom(p) || !clear(Reversed(p))) return;
        best.Forward = forward.size() > 1 ? forward : std::vector<GroundPose>{};
        best.Backward = std::move(back);
        best.Turned = turned + forwardTurn;
        best.Straight = straight;
        best.Cost = cost;
    };
    std::vector<std::pair<std::vector<GroundPose>, float>> setUps{{{start}, 0.0f}};
    for (float metres : SetUpMetres)
        for (float turn : SetUpCurvature) {
            std::vector<GroundPose> forward{start};
            Sample(forward, turn, metres, r, settings.Step);
            // Only where it ends need it be clear: a truck that stands close to the trailer
            // pulls away from it.
            bool ok = clear(forward.back());
            for (const GroundPose& p : forward)
                ok = ok && inRoom(p);
            if (ok) setUps.emplace_back(std::move(forward), std::fabs(turn) * metres / r);
        }
    const float shortest = std::min(settings.ShortestStraight, settings.FinalStraight);
    for (const auto& [forward, turn] : setUps)
        for (float straight : {settings.FinalStraight, (settings.FinalStraight + shortest) / 2, shortest})
            consider(forward, turn, straight);
    CouplingPlan plan;
    if (best.Backward.empty()) return plan;
    for (const GroundPose& p : best.Forward)
        plan.Forward.push_back(Point(p));
    for (const GroundPose& p : best.Backward)
        plan.Backward.push_back(Point(p));
    // The final straight along the trailer's axis, onto the goal and on past it.
    std::vector<GroundPose> line{Reversed(Advance(goal, 0, best.Straight, r))};
    Sample(line, 0, best.Straight, r, settings.Step);
    plan.Goal = plan.Backward.size() + line.size() - 2;
    Sample(line, 0, settings.PastTheEnd, r, settings.Step);
    for (size_t i = 1; i < line.size(); ++i)
        plan.Backward.push_back(Point(line[i]));
    plan.Turned = best.Turned;
    plan.StraightMetres = best.Straight;
    return plan;
}

} // namespace game
