/*
 * Builds a drivable track in code: daylight and sun, flat ground with a hill, a ramp and two
 * trigger zones, then a truck with a trailer parked behind it, a chase camera and on-screen
 * controls. The truck comes before the camera and the coupling because both take a pointer to it,
 * and the coupling also takes the camera. Ground, hill and ramp are given twice, as a collider to
 * drive on and a mesh to see, and the two have to agree.
 */
#include "scenes/TestTrackScene.h"

#include "level/TrackCoupling.h"

#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/SceneParts.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "vehicles/ChaseCamera.h"
#include "vehicles/DrivingControls.h"
#include "vehicles/TrailerController.h"
#include "vehicles/TruckController.h"
#include "vehicles/VehicleBuilder.h"
#include "vehicles/VehicleData.h"

#include <algorithm>
#include <cmath>

namespace scenes {

using namespace engine;
using namespace game;

namespace {

constexpr float Grade = 0.15f;

void Ground(World& world) {
    GameObject& ground = SceneParts::Placed(world, "Ground", {});
    // The box is 1 m thick and centred half a metre down, so its top face lies at y = 0, level
    // with the grass.
    ground.AddComponent<BoxCollider>(Vector3{400, 1, 400}, Vector3{0, -0.5f, 0});
    // A grid rather than one quad: fog and light are worked out per vertex, and a quad's far
    // corners would fog the grass under the truck as if it were 200 m away.
    constexpr int Cells = 40;
    constexpr float Size = 400;
    // 41 points a side make 40 cells of 10 m. The grid starts at its own corner, hence the shift
    // by -200 m below that centres it on the collider.
    std::vector<float> flat(static_cast<size_t>((Cells + 1) * (Cells + 1)), 0.0f);
    GameObject& grass =
        SceneParts::Placed(world, "GroundSurface", {-Size / 2, 0, -Size / 2}, {}, &ground.GetTransform());
    // Flat grass shadows nothing; left out of the shadow map it costs no fill there.
    grass
        .AddComponent<MeshRenderer>(Mesh::Heightfield(flat, Cells + 1, Cells + 1, Size / Cells),
                                    SceneParts::Flat("Grass", {0.33f, 0.57f, 0.22f, 1}))
        .CastShadows = false;
}

// A hill along +z: a 15 % climb of 40 m to a 6 m plateau, then down again.
void Hill(World& world) {
    constexpr int Columns = 21, Rows = 61;
    constexpr float Spacing = 2.0f;
    std::vector<float> heights(static_cast<size_t>(Columns * Rows));
    for (int r = 0; r < Rows; ++r) {
        float z = static_cast<float>(r) * Spacing;
        // Two slopes meet under a cap. At z = 30 the climb gives 20 * 0.15 = 3 m; at 50 it reaches
        // 6, which the clamp holds until the descent starts at 70. Before 10 and beyond 110 the
        // result is negative and is clamped to 0, leaving flat margins.
        float h = std::clamp(std::min((z - 10) * Grade, (110 - z) * Grade), 0.0f, 6.0f);
        for (int c = 0; c < Columns; ++c)
            heights[static_cast<size_t>(r * Columns + c)] = h;
    }
    GameObject& hill = SceneParts::Placed(world, "Hill", {30, 0, 20});
    auto& collider = hill.AddComponent<HeightfieldCollider>();
    collider.Columns = Columns;
    collider.Rows = Rows;
    collider.Spacing = Spacing;
    // Collider and mesh share heights, columns and spacing, so the wheels roll on the surface that
    // is seen. The grid measures 40 m by 120 m.
    collider.Heights = heights;
    hill.AddComponent<MeshRenderer>(Mesh::Heightfield(heights, Columns, Rows, Spacing),
                                    SceneParts::Flat("HillGrass", {0.42f, 0.6f, 0.24f, 1}));
}

void Ramp(World& world) {
    // The tilt lifts the far end. The top face is 14 m long and 1.2 m above the pivot at its
    // middle, so its near edge comes down to about 1.2 * 0.98 - 7 * 0.17, roughly ground level,
    // and the far edge rises to about 2.4 m.
    Quaternion tilt = Quaternion::AngleAxis(-10, Vector3::Right());
    GameObject& ramp = SceneParts::Placed(world, "Ramp", {-25, 0, 30}, tilt);
    Vector3 size{6, 0.6f, 14};
    ramp.AddComponent<BoxCollider>(size, Vector3{0, 0.9f, 0});
    GameObject& visual = SceneParts::Placed(world, "RampTop", {0, 0.9f, 0}, {}, &ramp.GetTransform());
    visual.AddComponent<MeshRenderer>(Mesh::Box(size),
                                      SceneParts::Flat("Concrete", {0.56f, 0.56f, 0.55f, 1}));
}

void Zones(World& world) {
    GameObject& parking = SceneParts::Placed(world, "ParkingZone", {-25, 0, -30});
    parking.Tag = "Parking";
    parking.AddComponent<BoxCollider>(Vector3{8, 3, 14}, Vector3{0, 1.5f, 0}).IsTrigger = true;
    // Raised 2 cm so that the marking and the grass do not flicker through each other.
    GameObject& marking =
        SceneParts::Placed(world, "ParkingMarking", {0, 0.02f, 0}, {}, &parking.GetTransform());
    marking.AddComponent<MeshRenderer>(Mesh::Plane(8, 14),
                                       SceneParts::Flat("Marking", {1, 0.85f, 0.1f, 0.6f}, true));

    GameObject& water = SceneParts::Placed(world, "Water", {-60, 0, 40});
    water.Tag = "Water";
    water.AddComponent<BoxCollider>(Vector3{30, 2, 30}, Vector3{0, 0.5f, 0}).IsTrigger = true;
    GameObject& surface = SceneParts::Placed(world, "WaterSurface", {0, 0.15f, 0}, {}, &water.GetTransform());
    auto waterLook = SceneParts::Flat("Water", {0.15f, 0.45f, 0.85f, 0.65f}, true);
    waterLook->Emission = {0.02f, 0.06f, 0.12f, 1};
    surface.AddComponent<MeshRenderer>(Mesh::Plane(30, 30), waterLook).CastShadows = false;
}

GameObject& ParkedTrailer(World& world, Vector3 at) {
    GameObject& trailer = VehicleBuilder::BuildTrailer(world, VehicleData::Trailer(1), "Trailer1");
    trailer.GetTransform().LocalPosition = at;
    // Frozen, and with its controller and wheel colliders off, the trailer stays put; this has to
    // be undone before it can roll behind a truck.
    trailer.GetComponent<Rigidbody>()->Constraints = RigidbodyConstraints::FreezeAll;
    auto* controller = trailer.GetComponent<TrailerController>();
    controller->SetEnabled(false);
    controller->WheelColliders->SetActive(false);
    return trailer;
}

// A bright day: light shade, so shadowed sides and the ground under the trailer keep their
// colours, and thin haze, so the far grass stays green.
void Daylight(World& world) {
    auto settings = std::make_shared<RenderSettings>();
    settings->Ambient = {0.62f, 0.64f, 0.68f, 1};
    settings->FogDensity = 0.003f;
    // The new settings take the place of the old ones, so the quality level already chosen is
    // carried over; the rest starts from defaults.
    if (auto* existing = world.FindService<RenderSettings>()) settings->QualityLevel = existing->QualityLevel;
    world.Provide<RenderSettings>(settings);
}

} // namespace

void BuildTestTrackScene(World& world) {
    Daylight(world);
    GameObject& sun = SceneParts::Placed(world, "Sun", {0, 50, 0}, Quaternion::Euler(50, 30, 0));
    sun.AddComponent<Light>().Intensity = 1.0f;
    Ground(world);
    Hill(world);
    Ramp(world);
    Zones(world);

    // The trailer is placed from this truck's coupling point. Say that point is at z = -3 and the
    // kingpin at 4: the trailer's origin goes to -3 - 2 - 4 = -9, which puts the kingpin at -5, 2
    // m behind the truck's point.
    const TruckSettings& settings = VehicleData::Truck(3);
    GameObject& truckObject = VehicleBuilder::BuildTruck(world, settings, "Truck3");
    truckObject.Tag = "Player";
    auto& truck = *truckObject.GetComponent<TruckController>();
    truck.EngineOnAtStart = true;
    // The trailer waits behind, its coupling point 2 m from the truck's.
    ParkedTrailer(world, {0, 0, settings.CouplingPoint.z - 2.0f - VehicleData::Trailer(1).Kingpin.z});

    GameObject& cameraObject = SceneParts::Placed(world, "DrivingCamera", {0, 4, -10});
    cameraObject.AddComponent<Camera>().FarClip = 400;
    auto& chase = cameraObject.AddComponent<ChaseCamera>();
    // The camera has not been placed yet, so its first LateUpdate snaps it behind the truck from
    // wherever it was created.
    chase.Target = &truck;

    GameObject& canvas = world.CreateGameObject("DrivingCanvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    DrivingControls::Build(world, canvas.GetTransform());

    // A truck without a coupling point gets no coupling, and the camera keeps its usual distance
    // and height.
    if (Transform* point = truckObject.GetTransform().Find(VehicleBuilder::CouplingPointName)) {
        auto& coupling = point->GetGameObject().AddComponent<game::TrackCoupling>();
        coupling.Truck = &truck;
        coupling.Camera = &chase;
        coupling.TowingAnchor = settings.CouplingPoint + Vector3{0, 0, -0.25f};
        // The trailer stands right behind the truck: the camera starts with the towing view,
        // above the trailer's deck rather than inside it.
        chase.TpsDistance = coupling.TowDistance;
        chase.TpsHeight = coupling.TowHeight;
    }
}

} // namespace scenes
