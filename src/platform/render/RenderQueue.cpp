/*
 * Turns the registry's lists into what one frame draws. Gather is the entry point: it filters and
 * sorts the cameras, hands over to GatherLights and GatherStatics, then rebuilds the moving items.
 * Cameras come first because GatherLights measures distances from one of them. The lists hold
 * plain pointers to components, so they must not be used once those are destroyed.
 */
#include "platform/render/RenderQueue.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderRegistry.h"

#include <algorithm>
#include <tuple>

namespace engine {
namespace {

// The null tests come before IndexCount, and ItemFor relies on them: it dereferences both the mesh
// and the material unchecked, so call it only for renderers that pass here.
bool Drawable(const MeshRenderer& renderer) {
    return renderer.MeshData && renderer.MaterialData && renderer.MeshData->IndexCount() > 0 &&
           renderer.IsActiveAndEnabled();
}

// The engine composes position, rotation and per-axis scale; so do these matrices.
RenderItem ItemFor(const MeshRenderer& renderer) {
    RenderItem item;
    item.Renderer = &renderer;
    item.CastShadows =
        renderer.CastShadows && !renderer.MaterialData->Transparent && !renderer.MaterialData->Unlit;
    const Transform& transform = renderer.GetTransform();
    Quaternion rotation = transform.Rotation();
    Vector3 scale = transform.LossyScale();
    const Vector3 axes[3] = {rotation * Vector3::Right(), rotation * Vector3::Up(),
                             rotation * Vector3::Forward()};
    const float scales[3] = {scale.x, scale.y, scale.z};
    for (int c = 0; c < 3; ++c) {
        // Each column of the matrix is a rotated axis times its own scale: unrotated with scale
        // (2, 1, 1), the first column is (2, 0, 0).
        Vector3 scaled = axes[c] * scales[c];
        item.Model[c * 4 + 0] = scaled.x;
        item.Model[c * 4 + 1] = scaled.y;
        item.Model[c * 4 + 2] = scaled.z;
        // Dividing by the scale keeps normals perpendicular to a surface stretched unevenly: a
        // scale of 2 gives 0.5. An axis flattened to almost nothing gets a zero column instead of
        // a division by zero.
        float inverse = std::fabs(scales[c]) > 1e-6f ? 1.0f / scales[c] : 0.0f;
        item.Normal[c * 3 + 0] = axes[c].x * inverse;
        item.Normal[c * 3 + 1] = axes[c].y * inverse;
        item.Normal[c * 3 + 2] = axes[c].z * inverse;
    }
    Vector3 position = transform.Position();
    item.Model[12] = position.x;
    item.Model[13] = position.y;
    item.Model[14] = position.z;
    item.Model[15] = 1;
    MeshBounds bounds = renderer.MeshData->Bounds();
    // Scale, then rotation, then translation, the same order as the matrix, so the sphere stays on
    // the mesh.
    item.Centre = position + rotation * Vector3::Scale(bounds.Centre, scale);
    // The largest scale by magnitude keeps the sphere around the whole mesh, mirrored or not:
    // scale (1, -3, 2) turns radius 2 into 6.
    float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    item.Radius = bounds.Radius * largest;
    return item;
}

} // namespace

void RenderQueue::Gather(RenderRegistry& registry) {
    CameraList.clear();
    for (const Camera* camera : registry.Cameras.Items())
        if (camera->IsActiveAndEnabled()) CameraList.push_back(camera);
    // Stable, so cameras of equal Depth stay in the registry's order.
    std::stable_sort(CameraList.begin(), CameraList.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth < b->Depth; });
    GatherLights(registry);
    GatherStatics(registry);
    Moving.clear();
    for (const MeshRenderer* renderer : registry.Meshes.Items())
        if (Drawable(*renderer)) Moving.push_back(ItemFor(*renderer));
}

void RenderQueue::GatherLights(RenderRegistry& registry) {
    SunLight = nullptr;
    Locals.clear();
    for (const Light* light : registry.Lights.Items()) {
        if (!light->IsActiveAndEnabled() || light->Intensity <= 0) continue;
        // The comparison is strict, so of two equally bright directional lights the first listed
        // stays the sun.
        if (light->Type != LightType::Directional)
            Locals.push_back(light);
        else if (!SunLight || light->Intensity > SunLight->Intensity)
            SunLight = light;
    }
    // The first camera that draws into the window; map views into textures do not count.
    auto viewer = std::find_if(CameraList.begin(), CameraList.end(),
                               [](const Camera* camera) { return !camera->TargetTexture; });
    // Without a window camera there is no eye to measure from, and the local lights stay in
    // registry order.
    if (viewer == CameraList.end() || Locals.size() < 2) return;
    Vector3 eye = (*viewer)->GetTransform().Position();
    auto distance = [eye](const Light* light) {
        return Vector3::Distance(light->GetTransform().Position(), eye);
    };
    std::sort(Locals.begin(), Locals.end(),
              [&](const Light* a, const Light* b) { return distance(a) < distance(b); });
}

void RenderQueue::GatherStatics(RenderRegistry& registry) {
    // The registry's address is compared too, since two registries can have equal revisions. Until
    // one of them differs, the items keep the transforms and bounds read last time.
    if (StaticSource == &registry && StaticRevision == registry.StaticMeshes.Revision()) return;
    StaticSource = &registry;
    StaticRevision = registry.StaticMeshes.Revision();
    ++Rebuilds;
    Statics.clear();
    for (const MeshRenderer* renderer : registry.StaticMeshes.Items())
        if (Drawable(*renderer)) Statics.push_back(ItemFor(*renderer));
    // Ordering by address only brings equal materials and meshes together; which group comes first
    // has no meaning.
    std::sort(Statics.begin(), Statics.end(), [](const RenderItem& a, const RenderItem& b) {
        return std::make_tuple(a.Renderer->MaterialData.get(), a.Renderer->MeshData.get()) <
               std::make_tuple(b.Renderer->MaterialData.get(), b.Renderer->MeshData.get());
    });
}

} // namespace engine
