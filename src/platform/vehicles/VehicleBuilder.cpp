/*
 * Assembles trucks and trailers from their settings as object trees. The root carries the rigid
 * body, the controller and the solid colliders, while child objects carry the visible shapes.
 * Measures are in the root's space: y = 0 is the bottom of the wheels, z = 0 the middle of the
 * chassis or deck, +z the front and -x the left. Each build adds the controller early, then fills
 * in its references to the wheels and other parts as they are created.
 */
#include "platform/vehicles/VehicleBuilder.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundRecipes.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicles/TrailerController.h"
#include "platform/vehicles/TruckController.h"

#include <memory>

namespace engine {
namespace {

// Each call makes a new material. Parts share one only where the returned pointer is reused, as
// with a vehicle's tyres, and a change to it then shows on all of them.
std::shared_ptr<Material> Paint(const std::string& name, Color colour, Color emission = {0, 0, 0, 0}) {
    auto material = std::make_shared<Material>();
    material->Name = name;
    material->BaseColor = colour;
    material->Emission = emission;
    return material;
}

// Without a mesh the object gets no renderer and serves as a group or pivot, as for Wheel and
// Lamps.
GameObject& Part(World& world, Transform& parent, const std::string& name, std::shared_ptr<Mesh> mesh,
                 std::shared_ptr<Material> material, Vector3 position, Quaternion rotation = {}) {
    GameObject& part = world.CreateGameObject(name, &parent);
    part.GetTransform().LocalPosition = position;
    part.GetTransform().LocalRotation = rotation;
    if (mesh) part.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return part;
}

// A box collider on the vehicle's root and a box of the same size to see.
void Block(World& world, GameObject& root, const std::string& name, Vector3 size, Vector3 centre,
           std::shared_ptr<Material> material) {
    // The collider's centre and the part's position are the same offset from the root, so the
    // solid box and the visible one coincide.
    root.AddComponent<BoxCollider>(size, centre);
    Part(world, root.GetTransform(), name, Mesh::Box(size), std::move(material), centre);
}

// A wheel: its object turns and spins; the tyre inside lies on its side, axle along x.
GameObject& Wheel(World& world, Transform& parent, int index, float radius, float width, Vector3 at,
                  const std::shared_ptr<Material>& tyre, const std::shared_ptr<Material>& hub) {
    GameObject& wheel = Part(world, parent, "Wheel" + std::to_string(index), nullptr, nullptr, at);
    // The turn is put on the tyre and hub, not on the wheel object, so whoever steers or spins the
    // wheel can set its rotation without allowing for it.
    Quaternion onSide = Quaternion::AngleAxis(90, Vector3::Forward());
    Part(world, wheel.GetTransform(), "Tyre", Mesh::Cylinder(radius, width, 14), tyre, {}, onSide);
    // Slightly wider than the tyre so that it shows on both sides: for a width of 0.4 the hub is
    // 0.42 and stands out by 0.01 at each end.
    Part(world, wheel.GetTransform(), "Hub", Mesh::Cylinder(radius * 0.5f, width * 1.05f, 8), hub, {},
         onSide);
    return wheel;
}

GameObject& Lamps(World& world, Transform& parent, const std::string& name, std::shared_ptr<Material> glow,
                  std::initializer_list<Vector3> places, Vector3 size) {
    GameObject& group = Part(world, parent, name, nullptr, nullptr, {});
    int i = 0;
    for (Vector3 at : places)
        Part(world, group.GetTransform(), name + std::to_string(i++), Mesh::Box(size), glow, at);
    // Lamps start dark. Activating the group lights them all, along with anything else placed
    // under it.
    group.SetActive(false);
    return group;
}

void TruckBody(World& world, GameObject& root, const TruckSettings& s) {
    float front = s.ChassisLength * 0.5f;
    // The chassis spans from here to ChassisTop. With a wheel radius of 0.5 and a top of 1.05 it
    // runs from 0.45 to 1.05, so it is 0.6 high and centred at 0.75.
    float bottom = s.WheelRadius * 0.9f;
    Block(world, root, "Chassis", {s.Width * 0.85f, s.ChassisTop - bottom, s.ChassisLength},
          {0, (s.ChassisTop + bottom) * 0.5f, 0}, Paint("Chassis", s.ChassisColor));
    // The cab's front face is flush with the chassis: a length of 6 and a cab of 2 put its centre
    // at z = 2, spanning 1 to 3.
    Vector3 cabCentre{0, s.ChassisTop + s.CabHeight * 0.5f, front - s.CabLength * 0.5f};
    Block(world, root, "Cab", {s.Width, s.CabHeight, s.CabLength}, cabCentre, Paint("Cab", s.CabColor));
    // Visible only, with no collider. Its centre lies 0.01 ahead of the cab's face, so the pane
    // stands out instead of being hidden inside the cab.
    Part(world, root.GetTransform(), "Windscreen", Mesh::Box({s.Width * 0.85f, s.CabHeight * 0.4f, 0.05f}),
         Paint("Glass", {0.15f, 0.25f, 0.35f, 1}), {0, cabCentre.y + s.CabHeight * 0.18f, front + 0.01f});
    // A truck without a bed, such as a tractor, ends here.
    if (s.BedLength <= 0) return;
    auto bed = Paint("Bed", s.BedColor);
    float bedFront = front - s.CabLength - 0.15f;
    float bedMiddle = bedFront - s.BedLength * 0.5f;
    // The floor slab is 0.12 thick and lies on the chassis; the walls start at its top. With
    // ChassisTop 1 and BedHeight 0.5, the floor spans 1 to 1.12 and the walls 1.12 to 1.62,
    // centred at 1.37.
    float floorY = s.ChassisTop + 0.06f, wallY = s.ChassisTop + 0.12f + s.BedHeight * 0.5f;
    Block(world, root, "Bed", {s.Width, 0.12f, s.BedLength}, {0, floorY, bedMiddle}, bed);
    // Floor and walls are separate colliders, which leaves the bed open at the top for cargo; one
    // box would fill it. Each wall is moved in by half its thickness to keep its outer face on the
    // floor's edge.
    for (float side : {-1.0f, 1.0f})
        Block(world, root, side < 0 ? "BedLeft" : "BedRight", {0.08f, s.BedHeight, s.BedLength},
              {side * (s.Width * 0.5f - 0.04f), wallY, bedMiddle}, bed);
    Block(world, root, "BedFront", {s.Width, s.BedHeight, 0.08f}, {0, wallY, bedFront - 0.04f}, bed);
    Block(world, root, "BedBack", {s.Width, s.BedHeight, 0.08f}, {0, wallY, bedFront - s.BedLength + 0.04f},
          bed);
}

void TruckLamps(World& world, GameObject& root, TruckController& truck, const TruckSettings& s) {
    // The lamps' centres lie 0.02 beyond the chassis ends, so their faces show.
    float front = s.ChassisLength * 0.5f + 0.02f, back = -s.ChassisLength * 0.5f - 0.02f;
    float x = s.Width * 0.5f - 0.1f, y = s.ChassisTop - 0.15f;
    auto amber = Paint("Indicator", {1, 0.6f, 0.1f, 1}, {1, 0.55f, 0.05f, 1});
    truck.LeftIndicatorLamps = Lamps(world, root.GetTransform(), "IndicatorLeft", amber,
                                     {{-x, y, front}, {-x, y, back}}, {0.2f, 0.12f, 0.05f});
    truck.RightIndicatorLamps = Lamps(world, root.GetTransform(), "IndicatorRight", amber,
                                      {{x, y, front}, {x, y, back}}, {0.2f, 0.12f, 0.05f});
    GameObject& head =
        Lamps(world, root.GetTransform(), "Headlights", Paint("Headlight", {1, 1, 0.9f, 1}, {1, 1, 0.85f, 1}),
              {{-x + 0.25f, y, front}, {x - 0.25f, y, front}}, {0.35f, 0.2f, 0.05f});
    // The beams are children of the headlight group and so go on and off with it.
    for (float side : {-1.0f, 1.0f}) {
        GameObject& beam =
            Part(world, head.GetTransform(), "Beam", nullptr, nullptr, {side * (x - 0.25f), y, front});
        auto& light = beam.AddComponent<Light>();
        light.Type = LightType::Spot;
        light.Range = 60;
        light.Intensity = 2;
        light.Shadows = LightShadows::None;
    }
    // The truck is given no reference to this group, so it has to be found by its name, which
    // BuildTrailer uses as well.
    Lamps(world, root.GetTransform(), "Lights",
          Paint("TailLight", {0.9f, 0.1f, 0.1f, 1}, {0.8f, 0.05f, 0.05f, 1}), {{-x, y, back}, {x, y, back}},
          {0.25f, 0.15f, 0.05f});
}

} // namespace

GameObject& VehicleBuilder::BuildTruck(World& world, const TruckSettings& settings, const std::string& name,
                                       Transform* parent) {
    GameObject& root = world.CreateGameObject(name, parent);
    auto& body = root.AddComponent<Rigidbody>(settings.Mass);
    body.CenterOfMass = settings.CenterOfMass;
    auto& truck = root.AddComponent<TruckController>(settings);
    TruckBody(world, root, settings);
    auto tyre = Paint("Tyre", settings.WheelColor);
    auto hub = Paint("Hub", {0.7f, 0.7f, 0.72f, 1});
    // Wheels are numbered axle by axle, left before right, and WheelVisuals has the same order:
    // axle 1 owns wheels 2 and 3. Code that pairs visuals with axles depends on this.
    int index = 0;
    for (const AxleSettings& axle : settings.Axles)
        for (float side : {-1.0f, 1.0f})
            truck.WheelVisuals.emplace_back(
                &Wheel(world, root.GetTransform(), index++, settings.WheelRadius, settings.WheelWidth,
                       {side * axle.HalfTrack, settings.WheelRadius, axle.Z}, tyre, hub));
    TruckLamps(world, root, truck, settings);
    GameObject& audio = world.CreateGameObject(TruckController::AudioGroupName, &root.GetTransform());
    auto& engineSound =
        world.CreateGameObject("EngineSound", &audio.GetTransform()).AddComponent<AudioSource>();
    engineSound.Clip = SoundRecipes::EngineLoop();
    engineSound.Loop = true;
    // The loop begins silent; its volume is left to the user of EngineSound.
    engineSound.Volume = 0;
    truck.EngineSound = &engineSound;
    if (settings.HasCoupling) {
        GameObject& coupling = world.CreateGameObject(CouplingPointName, &root.GetTransform());
        // The coupling point is an empty marker. The plate near it is visible only and rests on
        // the chassis: 0.1 thick, centred 0.05 above the top.
        coupling.GetTransform().LocalPosition = settings.CouplingPoint;
        Part(world, root.GetTransform(), "FifthWheel", Mesh::Cylinder(0.55f, 0.1f, 12),
             Paint("Steel", {0.4f, 0.4f, 0.42f, 1}),
             {0, settings.ChassisTop + 0.05f, settings.CouplingPoint.z - 0.35f});
    }
    return root;
}

GameObject& VehicleBuilder::BuildTrailer(World& world, const TrailerSettings& settings,
                                         const std::string& name, Transform* parent) {
    GameObject& root = world.CreateGameObject(name, parent);
    auto& body = root.AddComponent<Rigidbody>(settings.Mass);
    body.CenterOfMass = settings.CenterOfMass;
    auto& trailer = root.AddComponent<TrailerController>(settings);
    // DeckHeight is the deck's underside: 1.1 with a thickness of 0.2 gives a centre of 1.2 and a
    // top of 1.3, on which the body stands.
    float deckY = settings.DeckHeight + settings.DeckThickness * 0.5f;
    Block(world, root, "Deck", {settings.Width, settings.DeckThickness, settings.Length}, {0, deckY, 0},
          Paint("Deck", settings.DeckColor));
    float top = settings.DeckHeight + settings.DeckThickness;
    auto paint = Paint("TrailerBody", settings.BodyColor);
    if (settings.Kind == TrailerKind::Box) {
        // Slightly shorter than the deck: on a length of 10 the box is 9.7, leaving 0.15 free at
        // each end.
        Block(world, root, "Box", {settings.Width, settings.BodyHeight, settings.Length * 0.97f},
              {0, top + settings.BodyHeight * 0.5f, 0}, paint);
    } else if (settings.Kind == TrailerKind::Tank) {
        // The smaller measure decides, so the tank fits both: 2.5 wide and 2 high gives a radius
        // of 1. Its collider is the box around the cylinder, not the round shape.
        float radius = std::min(settings.Width, settings.BodyHeight) * 0.5f;
        root.AddComponent<BoxCollider>(Vector3{radius * 2, radius * 2, settings.Length * 0.9f},
                                       Vector3{0, top + radius, 0});
        Part(world, root.GetTransform(), "Tank", Mesh::Cylinder(radius, settings.Length * 0.9f, 16), paint,
             {0, top + radius, 0}, Quaternion::AngleAxis(90, Vector3::Right()));
    } else {
        // Any other kind is an open deck. The rails have no collider, so only the deck itself
        // holds a load.
        for (float side : {-1.0f, 1.0f})
            Part(world, root.GetTransform(), "Rail", Mesh::Box({0.08f, 0.3f, settings.Length}), paint,
                 {side * (settings.Width * 0.5f - 0.04f), top + 0.15f, 0});
    }
    GameObject& attach = world.CreateGameObject(AttachPointName, &root.GetTransform());
    attach.GetTransform().LocalPosition = settings.Kingpin;
    attach.Tag = TrailerTag;
    // A trigger reports overlaps without pushing, so the kingpin can enter another vehicle's space
    // while coupling.
    attach.AddComponent<BoxCollider>(Vector3{0.3f, 0.3f, 0.3f}).IsTrigger = true;
    Part(world, attach.GetTransform(), "Kingpin", Mesh::Cylinder(0.08f, 0.3f, 8),
         Paint("Steel", {0.4f, 0.4f, 0.42f, 1}), {});

    // The joint pivots at the kingpin: locked linear motion keeps that point in place, while the
    // limited angles let the trailer pitch, yaw and roll about it. PitchLimit is a magnitude used
    // both ways, so 15 allows -15 to 15.
    auto& joint = root.AddComponent<ConfigurableJoint>();
    joint.Anchor = settings.Kingpin;
    joint.XMotion = joint.YMotion = joint.ZMotion = JointMotion::Locked;
    joint.AngularXMotion = joint.AngularYMotion = joint.AngularZMotion = JointMotion::Limited;
    joint.LowAngularXLimit = -settings.PitchLimit;
    joint.HighAngularXLimit = settings.PitchLimit;
    joint.AngularYLimit = settings.YawLimit;
    joint.AngularZLimit = settings.RollLimit;

    trailer.WheelColliders = &world.CreateGameObject("WheelColliders", &root.GetTransform());
    auto tyre = Paint("Tyre", settings.WheelColor);
    auto hub = Paint("Hub", {0.7f, 0.7f, 0.72f, 1});
    // The same numbering as in BuildTruck, left before right on each axle.
    int index = 0;
    for (const AxleSettings& axle : settings.Axles)
        for (float side : {-1.0f, 1.0f})
            trailer.WheelVisuals.emplace_back(
                &Wheel(world, root.GetTransform(), index++, settings.WheelRadius, 0.4f,
                       {side * axle.HalfTrack, settings.WheelRadius, axle.Z}, tyre, hub));
    // The legs reach from the ground to the deck's underside, hence the centre at half of
    // DeckHeight. They are visible only and can't catch on anything.
    for (float side : {-1.0f, 1.0f})
        Part(world, root.GetTransform(), "LandingLeg", Mesh::Box({0.12f, settings.DeckHeight, 0.12f}), tyre,
             {side * (settings.Width * 0.5f - 0.3f), settings.DeckHeight * 0.5f, settings.Kingpin.z - 1.6f});
    Lamps(world, root.GetTransform(), "Lights",
          Paint("TailLight", {0.9f, 0.1f, 0.1f, 1}, {0.8f, 0.05f, 0.05f, 1}),
          {{-settings.Width * 0.5f + 0.15f, settings.DeckHeight - 0.1f, -settings.Length * 0.5f - 0.02f},
           {settings.Width * 0.5f - 0.15f, settings.DeckHeight - 0.1f, -settings.Length * 0.5f - 0.02f}},
          {0.25f, 0.15f, 0.05f});
    return root;
}

} // namespace engine
