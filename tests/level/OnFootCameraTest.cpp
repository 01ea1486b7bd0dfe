// The on-foot camera keeps out of the trucks and trailers: walked round each of them from every
// side, the eye never comes so near a visible part that the camera's near plane cuts into it.

#include "LevelFixture.h"

#include "platform/geometry/Mesh.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>

namespace {

using engine::Vector3;

// The closest point of a triangle to p (after Ericson, Real-Time Collision Detection, 5.1.5).
Vector3 ClosestOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    using V = Vector3;
    V ab = b - a, ac = c - a, ap = p - a;
    float d1 = V::Dot(ab, ap), d2 = V::Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    V bp = p - b;
    float d3 = V::Dot(ab, bp), d4 = V::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    V cp = p - c;
    float d5 = V::Dot(ab, cp), d6 = V::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    float denom = 1 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

struct Nearest {
    float Distance = std::numeric_limits<float>::max();
    std::string Part;
};

// Whether a part's bounding sphere comes within reach of the point: the others are passed over.
bool IsWithin(engine::Transform& t, engine::MeshBounds bounds, Vector3 point, float reach) {
    Vector3 origin = t.TransformPoint({});
    float scale = std::max({Vector3::Distance(t.TransformPoint({1, 0, 0}), origin),
                            Vector3::Distance(t.TransformPoint({0, 1, 0}), origin),
                            Vector3::Distance(t.TransformPoint({0, 0, 1}), origin)});
    return Vector3::Distance(point, t.TransformPoint(bounds.Centre)) - bounds.Radius * scale <= reach;
}

// The nearest point of a part's mesh to the point, when nearer than the best so far.
void NearestOnPart(engine::Transform& t, const engine::Mesh& mesh, Vector3 point, Nearest& best) {
    if (!IsWithin(t, mesh.Bounds(), point, best.Distance)) return;
    for (size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
        Vector3 a = t.TransformPoint(mesh.Vertices[mesh.Indices[i]].Position);
        Vector3 b = t.TransformPoint(mesh.Vertices[mesh.Indices[i + 1]].Position);
        Vector3 c = t.TransformPoint(mesh.Vertices[mesh.Indices[i + 2]].Position);
        float d = Vector3::Distance(point, ClosestOnTriangle(point, a, b, c));
        if (d < best.Distance) best = {d, t.GetGameObject().Name};
    }
}

// The visible part of the vehicle nearest to the point, and how far its surface is.
void NearestVisible(engine::Transform& t, Vector3 point, Nearest& best) {
    if (!t.GetGameObject().ActiveInHierarchy()) return;
    auto* renderer = t.GetGameObject().GetComponent<engine::MeshRenderer>();
    if (renderer && renderer->IsEnabled() && renderer->MeshData)
        NearestOnPart(t, *renderer->MeshData, point, best);
    for (engine::Transform* child : t.GetChildren())
        NearestVisible(*child, point, best);
}

class OnFootCameraTest : public testsupport::LevelFixture {
protected:
    engine::GameObject& Person() { return *Level().FirstPersonCharacter; }
    // Walks in from afar at each of 24 bearings towards the vehicle's middle, sliding along what
    // the capsule meets; the eye's least clearance to a visible part of the vehicle on the way.
    Nearest WalkRound(engine::GameObject& vehicle) {
        auto* capsule = Person().GetComponent<engine::CharacterController>();
        engine::Transform& eye = Level().FPCamera->GetTransform();
        Vector3 middle = vehicle.GetTransform().Position();
        Nearest worst;
        for (int bearing = 0; bearing < 24; ++bearing) {
            float a = bearing * 6.2831853f / 24;
            Vector3 from = middle + Vector3{std::sin(a), 0, std::cos(a)} * 9.0f;
            capsule->Move(from - Person().GetTransform().Position() + Vector3{0, 1, 0});
            Steps(2);
            for (int step = 0; step < 120; ++step) {
                Vector3 towards = middle - Person().GetTransform().Position();
                towards.y = 0;
                capsule->Move(towards.Normalized() * 0.08f + Vector3{0, -0.05f, 0});
                Nearest here;
                NearestVisible(vehicle.GetTransform(), eye.Position(), here);
                if (here.Distance < worst.Distance) worst = here;
            }
        }
        return worst;
    }
    // How near a surface may come to the eye before the near plane's corners cut into it.
    float NearPlaneReach() {
        const engine::Camera& camera = *Level().FPCamera;
        float halfHeight = camera.NearClip * std::tan(camera.FieldOfView * 0.5f * 3.14159265f / 180);
        float halfWidth = halfHeight * 21.0f / 9; // the widest window the game is shown in
        return std::sqrt(camera.NearClip * camera.NearClip + halfHeight * halfHeight + halfWidth * halfWidth);
    }
};

TEST_F(OnFootCameraTest, TheEyeKeepsClearOfEveryTruck) {
    for (int truck = 1; truck <= 5; ++truck) {
        Play({.Truck = truck});
        Nearest worst = WalkRound(Truck().GetGameObject());
        std::printf("truck %d: nearest %s at %.3f m (near plane reaches %.3f m)\n", truck, worst.Part.c_str(),
                    worst.Distance, NearPlaneReach());
        EXPECT_GT(worst.Distance, NearPlaneReach()) << "truck " << truck << ": " << worst.Part;
    }
}

TEST_F(OnFootCameraTest, TheEyeKeepsClearOfEveryTrailer) {
    for (int trailer = 1; trailer <= 3; ++trailer) {
        Play({.Truck = 3, .Trailer = trailer});
        engine::GameObject& rig = *Level().Trailers[static_cast<size_t>(trailer - 1)];
        Nearest worst = WalkRound(rig);
        std::printf("trailer %d: nearest %s at %.3f m (near plane reaches %.3f m)\n", trailer,
                    worst.Part.c_str(), worst.Distance, NearPlaneReach());
        EXPECT_GT(worst.Distance, NearPlaneReach()) << "trailer " << trailer << ": " << worst.Part;
    }
}

} // namespace
