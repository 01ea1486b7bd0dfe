/*
 * Turns truck and trailer settings into a tree of scene objects, in the root's own space: x to the
 * right, y up from the ground, z forward. Each root gets its rigid body and controller first,
 * because later steps add colliders to that root and store wheels, and on a truck lamps and sound,
 * in the controller. Small helpers add one part at a time; only the ones that name a BoxCollider
 * add something solid, and the rest is there to be seen. Several sizes and offsets are worked out
 * again in more than one function, so a change to one usually needs its twin changed too.
 */
#include "vehicles/VehicleBuilder.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundRecipes.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/MeshCache.h"
#include "platform/render/MeshRenderer.h"
#include "vehicles/TrailerController.h"
#include "vehicles/TruckController.h"

#include <functional>
#include <memory>

namespace game {

using namespace engine;
namespace {

// Each call makes a new material, even for a name and colour used before. Callers that want parts
// to share one keep the pointer and pass it on, as the wheels do with tyre and hub.
std::shared_ptr<Material> Paint(const std::string& name, Color colour, Color emission = {0, 0, 0, 0}) {
    auto material = std::make_shared<Material>();
    material->Name = name;
    material->BaseColor = colour;
    material->Emission = emission;
    return material;
}

// How a part's mesh is made. Made when the part is first shown, so the trucks and trailers left
// out of a level hold no vertices, and shared by shape and size, so a vehicle's wheels are one
// mesh drawn in one call.
using Shape = std::function<std::shared_ptr<Mesh>()>;

// The size is captured by value because the returned function runs long after this call has ended.
// The inner maker only refers to that copy, so it must be used within the Get call and not kept.
Shape BoxShape(Vector3 size) {
    return [size] { return MeshCache::Get({"Box", size}, [&] { return Mesh::Box(size); }); };
}

Shape CylinderShape(float radius, float height, int segments) {
    return [=] {
        // The number of segments is part of the key, so two cylinders of equal size but different
        // roundness do not get each other's mesh.
        return MeshCache::Get({"Cylinder", {radius, height, radius}, static_cast<unsigned>(segments)},
                              [&] { return Mesh::Cylinder(radius, height, segments); });
    };
}

Shape SphereShape(float radius, int rings, int segments) {
    return [=] {
        // Rings and segments are packed into one number: 8 rings and 16 segments give 8016.
        // Different pairs stay apart as long as segments is below 1000.
        return MeshCache::Get(
            {"Sphere", {radius, radius, radius}, static_cast<unsigned>(rings * 1000 + segments)},
            [&] { return Mesh::Sphere(radius, rings, segments); });
    };
}

// Position and rotation are relative to the parent. With a null shape the part has no renderer and
// the material is ignored, which is how lamp groups, wheel pivots and light beams are made.
GameObject& Part(World& world, Transform& parent, const std::string& name, Shape shape,
                 std::shared_ptr<Material> material, Vector3 position, Quaternion rotation = {}) {
    GameObject& part = world.CreateGameObject(name, &parent);
    part.GetTransform().LocalPosition = position;
    part.GetTransform().LocalRotation = rotation;
    if (shape) part.AddComponent<MeshRenderer>(MeshMaker{std::move(shape)}, std::move(material));
    return part;
}

// A box collider on the vehicle's root and a box of the same size to see.
void Block(World& world, GameObject& root, const std::string& name, Vector3 size, Vector3 centre,
           std::shared_ptr<Material> material) {
    // The collider sits on the root itself, offset by the centre, while the visible box is a child
    // moved by the same vector. Both are measured from the root, so they cover the same space.
    root.AddComponent<BoxCollider>(size, centre);
    Part(world, root.GetTransform(), name, BoxShape(size), std::move(material), centre);
}

// A wheel: its object turns and spins; the tyre inside lies on its side, axle along x.
GameObject& Wheel(World& world, Transform& parent, int index, float radius, float width, Vector3 at,
                  const std::shared_ptr<Material>& tyre, const std::shared_ptr<Material>& hub) {
    // The wheel object itself is left unrotated, so that whoever moves it need not know how the
    // tyre mesh is laid down inside it.
    GameObject& wheel = Part(world, parent, "Wheel" + std::to_string(index), nullptr, nullptr, at);
    // A quarter turn about the forward axis brings the cylinder's upright axis onto x.
    Quaternion onSide = Quaternion::AngleAxis(90, Vector3::Forward());
    Part(world, wheel.GetTransform(), "Tyre", CylinderShape(radius, width, 14), tyre, {}, onSide);
    // The hub is 5% wider than the tyre, so its ends stand out instead of lying in the tyre's
    // faces: a width of 0.4 gives 0.42, or 0.01 on each side.
    Part(world, wheel.GetTransform(), "Hub", CylinderShape(radius * 0.5f, width * 1.05f, 8), hub, {}, onSide);
    return wheel;
}

// The group sits at the parent's origin, so the places are given in the parent's space. The lamps
// are named by the group's name and a running number, such as "Lights0" and "Lights1".
GameObject& Lamps(World& world, Transform& parent, const std::string& name, std::shared_ptr<Material> glow,
                  std::initializer_list<Vector3> places, Vector3 size) {
    GameObject& group = Part(world, parent, name, nullptr, nullptr, {});
    int i = 0;
    for (Vector3 at : places)
        Part(world, group.GetTransform(), name + std::to_string(i++), BoxShape(size), glow, at);
    // Lamps start switched off. Activating the group shows all its lamps at once, and their meshes
    // are not made before that.
    group.SetActive(false);
    return group;
}

// Builds the solid part of the truck. The chassis is centred on the root lengthwise, so its front
// is at plus half its length, and the cab is placed back from there with its face flush with the
// chassis.
void TruckBody(World& world, GameObject& root, const TruckSettings& s) {
    float front = s.ChassisLength * 0.5f;
    // The underside of the chassis is a little below the wheel centres' top reach: a radius of 0.5
    // puts it at 0.45. Height and centre below both follow from this and ChassisTop.
    float bottom = s.WheelRadius * 0.9f;
    Block(world, root, "Chassis", {s.Width * 0.85f, s.ChassisTop - bottom, s.ChassisLength},
          {0, (s.ChassisTop + bottom) * 0.5f, 0}, Paint("Chassis", s.ChassisColor));
    Vector3 cabCentre{0, s.ChassisTop + s.CabHeight * 0.5f, front - s.CabLength * 0.5f};
    Block(world, root, "Cab", {s.Width, s.CabHeight, s.CabLength}, cabCentre, Paint("Cab", s.CabColor));
    // The pane's centre is 0.01 ahead of the cab's face, so with its thickness of 0.05 it shows
    // 0.035 outside the cab.
    Part(world, root.GetTransform(), "Windscreen", BoxShape({s.Width * 0.85f, s.CabHeight * 0.4f, 0.05f}),
         Paint("Glass", {0.15f, 0.25f, 0.35f, 1}), {0, cabCentre.y + s.CabHeight * 0.18f, front + 0.01f});
    // A length of zero means a truck without a bed, such as one that only pulls a trailer.
    if (s.BedLength <= 0) return;
    auto bed = Paint("Bed", s.BedColor);
    // Leaves a gap of 0.15 between cab and bed; the exhaust stacks are centred in this gap by
    // CabDetails.
    float bedFront = front - s.CabLength - 0.15f;
    float bedMiddle = bedFront - s.BedLength * 0.5f;
    // The floor is 0.12 thick and rests on the chassis, so its centre is 0.06 up and the walls
    // begin at 0.12, on top of the floor.
    float floorY = s.ChassisTop + 0.06f, wallY = s.ChassisTop + 0.12f + s.BedHeight * 0.5f;
    // Floor and four walls are five separate colliders, which leaves the bed open at the top and
    // hollow. One box around it would keep any load out.
    Block(world, root, "Bed", {s.Width, 0.12f, s.BedLength}, {0, floorY, bedMiddle}, bed);
    // The walls are 0.08 thick and moved in by half of that, so their outer faces are flush with
    // the truck's full width.
    for (float side : {-1.0f, 1.0f})
        Block(world, root, side < 0 ? "BedLeft" : "BedRight", {0.08f, s.BedHeight, s.BedLength},
              {side * (s.Width * 0.5f - 0.04f), wallY, bedMiddle}, bed);
    Block(world, root, "BedFront", {s.Width, s.BedHeight, 0.08f}, {0, wallY, bedFront - 0.04f}, bed);
    Block(world, root, "BedBack", {s.Width, s.BedHeight, 0.08f}, {0, wallY, bedFront - s.BedLength + 0.04f},
          bed);
}

// A thing to see and nothing to touch: a part with a mesh and no collider.
void Look(World& world, GameObject& root, const std::string& name, Shape shape,
          const std::shared_ptr<Material>& material, Vector3 at, Quaternion rotation = {}) {
    Part(world, root.GetTransform(), name, std::move(shape), material, at, rotation);
}

// The face of the cab: grille, bumper, lamp lenses, and a bonnet ahead of it where the style
// has one.
void CabFront(World& world, GameObject& root, const TruckSettings& s, const std::shared_ptr<Material>& trim) {
    float front = s.ChassisLength * 0.5f;
    // TruckLamps works out the same height and side offset for the headlights. Keep the two alike,
    // or the lit lamps will not line up with the lenses.
    float lampY = s.ChassisTop - 0.15f, x = s.Width * 0.5f - 0.1f;
    auto dark = Paint("Grille", {0.12f, 0.12f, 0.13f, 1});
    // The plane that grille, bumper and lenses are placed from. A bonnet pushes it forward by its
    // own length of 1.1, so all three move along with it.
    float faceZ = front + 0.03f;
    if (s.Cab == CabStyle::Bonnet) {
        Vector3 hood{s.Width * 0.8f, s.CabHeight * 0.42f, 1.1f};
        Look(world, root, "Bonnet", BoxShape(hood), Paint("Cab", s.CabColor),
             {0, s.ChassisTop + hood.y * 0.5f, front + hood.z * 0.5f});
        faceZ = front + hood.z + 0.03f;
        Look(world, root, "Grille", BoxShape({hood.x * 0.8f, hood.y * 0.8f, 0.05f}), dark,
             {0, s.ChassisTop + hood.y * 0.5f, faceZ});
    } else {
        Look(world, root, "Grille", BoxShape({s.Width * 0.6f, s.CabHeight * 0.28f, 0.05f}), dark,
             {0, s.ChassisTop + s.CabHeight * 0.2f, faceZ});
    }
    // The bumper's top edge is 0.11 below the lamp centres and the lenses reach down 0.1, so the
    // two just miss each other.
    Look(world, root, "Bumper", BoxShape({s.Width + 0.05f, 0.28f, 0.22f}), trim,
         {0, lampY - 0.25f, faceZ + 0.08f});
    auto lens = Paint("Lens", {0.85f, 0.85f, 0.8f, 1});
    for (float side : {-1.0f, 1.0f})
        Look(world, root, "HeadlampLens", BoxShape({0.35f, 0.2f, 0.04f}), lens,
             {side * (x - 0.25f), lampY, faceZ - 0.02f});
}

// Windows, mirrors on their arms, the roof by style, the exhaust stacks and the fuel tanks.
void CabDetails(World& world, GameObject& root, const TruckSettings& s,
                const std::shared_ptr<Material>& trim) {
    float front = s.ChassisLength * 0.5f, top = s.ChassisTop + s.CabHeight, half = s.Width * 0.5f;
    auto glass = Paint("Glass", {0.15f, 0.25f, 0.35f, 1});
    auto cab = Paint("Cab", s.CabColor);
    float windowY = s.ChassisTop + s.CabHeight * 0.68f;
    for (float side : {-1.0f, 1.0f}) {
        Look(world, root, "SideWindow", BoxShape({0.04f, s.CabHeight * 0.36f, s.CabLength * 0.42f}), glass,
             {side * (half + 0.01f), windowY, front - s.CabLength * 0.3f});
        // The arm is 0.4 long and centred 0.2 outside the cab, so it runs from the cab's side to
        // the mirror's centre at 0.4.
        Look(world, root, "MirrorArm", BoxShape({0.4f, 0.05f, 0.05f}), trim,
             {side * (half + 0.2f), windowY + 0.1f, front - 0.15f});
        Look(world, root, "Mirror", BoxShape({0.07f, 0.45f, 0.22f}),
             Paint("MirrorBack", {0.1f, 0.1f, 0.1f, 1}), {side * (half + 0.4f), windowY, front - 0.15f});
    }
    if (s.Cab == CabStyle::Sleeper) {
        // The sleeper box stands on the roof with its back flush with the back of the cab. The
        // deflector takes its height from the same box and leans in front of it.
        Vector3 box{s.Width * 0.96f, s.CabHeight * 0.32f, s.CabLength * 0.7f};
        Look(world, root, "Sleeper", BoxShape(box), cab,
             {0, top + box.y * 0.5f, front - s.CabLength + box.z * 0.5f});
        Look(world, root, "Deflector", BoxShape({s.Width * 0.9f, box.y, 0.08f}), cab,
             {0, top + box.y * 0.45f, front - s.CabLength * 0.22f},
             Quaternion::AngleAxis(-35, Vector3::Right()));
    }
    // The four lamps are spread evenly about the middle, at x of -0.6, -0.2, 0.2 and 0.6. On a
    // sleeper cab they are raised by 0.32 of the cab's height, which is the height of the sleeper
    // box above and has to follow it.
    if (s.RoofLights)
        for (int i = 0; i < 4; ++i)
            Look(world, root, "RoofLight", BoxShape({0.22f, 0.14f, 0.14f}),
                 Paint("RoofLamp", {1, 0.7f, 0.15f, 1}),
                 {(i - 1.5f) * 0.4f, top + 0.07f + (s.Cab == CabStyle::Sleeper ? s.CabHeight * 0.32f : 0),
                  front - 0.3f});
    float behind = front - s.CabLength - 0.12f;
    for (int i = 0; i < s.ExhaustStacks; ++i) {
        // A single stack stands on the right; of two, the first is on the left and the second on
        // the right. A third would land on the second, and VehicleData reads no more than 2.
        float x = (s.ExhaustStacks == 1 ? 1.0f : (i == 0 ? -1.0f : 1.0f)) * (half - 0.18f);
        // The pipe runs from just above the chassis to 7.5% of the cab's height above the roof, as
        // it is 1.05 cab heights long and centred at 0.55.
        Look(world, root, "Exhaust", CylinderShape(0.08f, s.CabHeight * 1.05f, 8), trim,
             {x, s.ChassisTop + s.CabHeight * 0.55f, behind});
    }
    // A quarter turn about the x axis lays the cylinder along the vehicle.
    Quaternion along = Quaternion::AngleAxis(90, Vector3::Right());
    // Only the left side has a tank. It is 1.1 long and centred 0.55 behind the cab, so it starts
    // right at the cab's back wall.
    Look(world, root, "FuelTank", CylinderShape(0.3f, 1.1f, 12), trim,
         {-(half - 0.32f), s.ChassisTop - 0.38f, front - s.CabLength - 0.55f}, along);
}

// Mud flaps behind the last wheels.
void MudFlaps(World& world, GameObject& root, const std::vector<AxleSettings>& axles, float radius) {
    // Calling back() on an empty list is undefined, so a vehicle without axles leaves here.
    if (axles.empty()) return;
    // Takes the last axle in the list, not the one with the lowest z. The flaps hang behind the
    // rearmost wheels only when the settings list the axles from front to back.
    const AxleSettings& last = axles.back();
    auto rubber = Paint("MudFlap", {0.06f, 0.06f, 0.06f, 1});
    for (float side : {-1.0f, 1.0f})
        Look(world, root, "MudFlap", BoxShape({0.45f, 0.5f, 0.03f}), rubber,
             {side * last.HalfTrack, radius * 0.75f, last.Z - radius - 0.12f});
}

// What tells the three trailers apart beyond their shape: ribs and rear doors on the box, end
// caps, bands and a walkway on the tank, stakes and a headboard on the flatbed.
void TrailerDetails(World& world, GameObject& root, const TrailerSettings& s) {
    float top = s.DeckHeight + s.DeckThickness, half = s.Width * 0.5f, rear = -s.Length * 0.5f;
    auto steel = Paint("Steel", {0.4f, 0.4f, 0.42f, 1});
    auto body = Paint("TrailerTrim", {s.BodyColor.r * 0.8f, s.BodyColor.g * 0.8f, s.BodyColor.b * 0.8f, 1});
    // The number of gaps between ribs, about one for each 1.25 of length; a length of 10 gives 8.
    // It is a divisor below, and so is half of it for the stakes, so the length must be at least
    // 2.5. VehicleData reads lengths from 3 up.
    int ribs = static_cast<int>(s.Length / 1.25f);
    if (s.Kind == TrailerKind::Box) {
        // Both ends are included, so there is one rib more than there are gaps. For a length of 10
        // that is 9 ribs a side, from z -4.85 to 4.85 in steps of 1.2125.
        for (int i = 0; i <= ribs; ++i)
            for (float side : {-1.0f, 1.0f})
                Look(world, root, "Rib", BoxShape({0.05f, s.BodyHeight, 0.08f}), body,
                     {side * (half + 0.02f), top + s.BodyHeight * 0.5f,
                      rear + 0.15f + i * (s.Length - 0.3f) / ribs});
        for (float side : {-1.0f, 1.0f}) {
            // Each door is 0.06 narrower than half the trailer, which leaves a seam of 0.06 in the
            // middle. The 0.97 is the share of the length that BuildTrailer gives the box, so the
            // doors sit on its rear face.
            Look(world, root, "RearDoor", BoxShape({half - 0.06f, s.BodyHeight * 0.94f, 0.04f}), body,
                 {side * half * 0.5f, top + s.BodyHeight * 0.5f, rear * 0.97f - 0.03f});
            Look(world, root, "DoorBar", BoxShape({0.05f, s.BodyHeight * 0.9f, 0.06f}), steel,
                 {side * half * 0.25f, top + s.BodyHeight * 0.5f, rear * 0.97f - 0.07f});
        }
    } else if (s.Kind == TrailerKind::Tank) {
        // The same radius and length as the tank in BuildTrailer. The caps, bands and ladder fit
        // only while the two agree.
        float radius = std::min(s.Width, s.BodyHeight) * 0.5f, length = s.Length * 0.9f;
        for (float end : {-1.0f, 1.0f}) {
            GameObject& cap = Part(world, root.GetTransform(), "TankEnd", SphereShape(radius, 8, 16),
                                   Paint("TrailerBody", s.BodyColor), {0, top + radius, end * length * 0.5f});
            // Flattens the sphere lengthwise, so a cap bulges out by 0.35 of the radius: 0.42 for
            // a radius of 1.2. The other half is hidden inside the tank.
            cap.GetTransform().LocalScale = {1, 1, 0.35f};
        }
        // The places are shares of the tank's length from its middle, and the bands are 3% wider
        // than the tank so that they show on its surface.
        for (float at : {-0.3f, 0.0f, 0.3f})
            Look(world, root, "TankBand", CylinderShape(radius * 1.03f, 0.12f, 16), steel,
                 {0, top + radius, at * length}, Quaternion::AngleAxis(90, Vector3::Right()));
        Look(world, root, "Walkway", BoxShape({0.6f, 0.05f, length * 0.8f}), steel,
             {0, top + radius * 2 + 0.03f, 0});
        // The offset of 0.36 of the radius puts the ladder just behind the rear cap, which reaches
        // 0.35.
        Look(world, root, "Ladder", BoxShape({0.4f, radius * 2, 0.05f}), steel,
             {0, top + radius, -length * 0.5f - radius * 0.36f});
    } else {
        // The front end is at minus rear. Half the board's thickness is taken off, so its face is
        // flush with the end of the deck.
        Look(world, root, "Headboard", BoxShape({s.Width, 1.1f, 0.1f}), body,
             {0, top + 0.55f, -rear - 0.05f});
        // Stakes use half as many gaps as ribs: a length of 10 gives 4 gaps and 5 stakes a side,
        // from z -4.8 to 4.8.
        for (int i = 0; i <= ribs / 2; ++i)
            for (float side : {-1.0f, 1.0f})
                Look(world, root, "Stake", BoxShape({0.08f, 0.7f, 0.08f}), body,
                     {side * (half - 0.04f), top + 0.35f, rear + 0.2f + i * (s.Length - 0.4f) / (ribs / 2)});
    }
    MudFlaps(world, root, s.Axles, s.WheelRadius);
}

void TruckLamps(World& world, GameObject& root, TruckController& truck, const TruckSettings& s) {
    // The lamps are centred 0.02 beyond the ends of the chassis, so they are not buried in it.
    float front = s.ChassisLength * 0.5f + 0.02f, back = -s.ChassisLength * 0.5f - 0.02f;
    float x = s.Width * 0.5f - 0.1f, y = s.ChassisTop - 0.15f;
    auto amber = Paint("Indicator", {1, 0.6f, 0.1f, 1}, {1, 0.55f, 0.05f, 1});
    // Each indicator group holds the front and the rear lamp of one side, so the controller has
    // one object per side to switch.
    truck.LeftIndicatorLamps = Lamps(world, root.GetTransform(), "IndicatorLeft", amber,
                                     {{-x, y, front}, {-x, y, back}}, {0.2f, 0.12f, 0.05f});
    truck.RightIndicatorLamps = Lamps(world, root.GetTransform(), "IndicatorRight", amber,
                                      {{x, y, front}, {x, y, back}}, {0.2f, 0.12f, 0.05f});
    GameObject& head =
        Lamps(world, root.GetTransform(), "Headlights", Paint("Headlight", {1, 1, 0.9f, 1}, {1, 1, 0.85f, 1}),
              {{-x + 0.25f, y, front}, {x - 0.25f, y, front}}, {0.35f, 0.2f, 0.05f});
    // The beams are children of the headlight group, so they go on and off together with the
    // visible lamps. Their places repeat those of the two lamps above.
    for (float side : {-1.0f, 1.0f}) {
        GameObject& beam =
            Part(world, head.GetTransform(), "Beam", nullptr, nullptr, {side * (x - 0.25f), y, front});
        auto& light = beam.AddComponent<Light>();
        light.Type = LightType::Spot;
        light.Range = 60;
        light.Intensity = 2;
        light.Shadows = LightShadows::None;
    }
    // No field of the controller is set to this group or to the headlights, so their names, as
    // listed in the header, have to stay as they are.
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
    // Comes before the parts, because the wheels, indicator groups and engine sound made below are
    // stored in its fields.
    auto& truck = root.AddComponent<TruckController>(settings);
    TruckBody(world, root, settings);
    auto trim = Paint("Trim", settings.TrimColor);
    CabFront(world, root, settings, trim);
    CabDetails(world, root, settings, trim);
    MudFlaps(world, root, settings.Axles, settings.WheelRadius);
    auto tyre = Paint("Tyre", settings.WheelColor);
    auto hub = Paint("Hub", {0.7f, 0.7f, 0.72f, 1});
    int index = 0;
    // Wheels are added axle by axle, left before right, so axle n has the entries 2n and 2n + 1:
    // Wheel3 is the right wheel of the second axle. A wheel's centre is one radius up, which makes
    // the tyre touch the ground at y = 0.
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
    // The loop is silent until something raises the volume.
    engineSound.Volume = 0;
    engineSound.PausesWithGame = true; // a frozen truck (a failed or paused level) falls silent
    truck.EngineSound = &engineSound;
    if (settings.HasCoupling) {
        GameObject& coupling = world.CreateGameObject(CouplingPointName, &root.GetTransform());
        coupling.GetTransform().LocalPosition = settings.CouplingPoint;
        // The plate lies on top of the chassis and takes only its z from the coupling point, 0.35
        // behind it. It has no collider.
        Part(world, root.GetTransform(), "FifthWheel", CylinderShape(0.55f, 0.1f, 12),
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
    // Comes before the wheels for the same reason as on the truck: they are stored in its fields.
    auto& trailer = root.AddComponent<TrailerController>(settings);
    float deckY = settings.DeckHeight + settings.DeckThickness * 0.5f;
    Block(world, root, "Deck", {settings.Width, settings.DeckThickness, settings.Length}, {0, deckY, 0},
          Paint("Deck", settings.DeckColor));
    float top = settings.DeckHeight + settings.DeckThickness;
    auto paint = Paint("TrailerBody", settings.BodyColor);
    if (settings.Kind == TrailerKind::Box) {
        // The box is a little shorter than the deck, which leaves 1.5% of the length bare at each
        // end.
        Block(world, root, "Box", {settings.Width, settings.BodyHeight, settings.Length * 0.97f},
              {0, top + settings.BodyHeight * 0.5f, 0}, paint);
    } else if (settings.Kind == TrailerKind::Tank) {
        // The smaller of width and height sets the diameter, so the round tank stays within both.
        float radius = std::min(settings.Width, settings.BodyHeight) * 0.5f;
        // The solid shape is a plain box around the cylinder. It is added by hand because Block
        // would also draw that box.
        root.AddComponent<BoxCollider>(Vector3{radius * 2, radius * 2, settings.Length * 0.9f},
                                       Vector3{0, top + radius, 0});
        Part(world, root.GetTransform(), "Tank", CylinderShape(radius, settings.Length * 0.9f, 16), paint,
             {0, top + radius, 0}, Quaternion::AngleAxis(90, Vector3::Right()));
    } else {
        // The rails are only for show, as are the headboard and stakes, so on a flatbed the deck
        // is the one solid part of the body.
        for (float side : {-1.0f, 1.0f})
            Part(world, root.GetTransform(), "Rail", BoxShape({0.08f, 0.3f, settings.Length}), paint,
                 {side * (settings.Width * 0.5f - 0.04f), top + 0.15f, 0});
    }
    TrailerDetails(world, root, settings);
    GameObject& attach = world.CreateGameObject(AttachPointName, &root.GetTransform());
    // The trigger, the visible pin and the joint's anchor all use the kingpin setting, so the
    // place where a trailer is found is the place where it is held.
    attach.GetTransform().LocalPosition = settings.Kingpin;
    attach.Tag = TrailerTag;
    attach.AddComponent<BoxCollider>(Vector3{0.3f, 0.3f, 0.3f}).IsTrigger = true;
    Part(world, attach.GetTransform(), "Kingpin", CylinderShape(0.08f, 0.3f, 8),
         Paint("Steel", {0.4f, 0.4f, 0.42f, 1}), {});

    auto& joint = root.AddComponent<ConfigurableJoint>();
    joint.Anchor = settings.Kingpin;
    // The kingpin cannot slide away from its anchor, while turning is allowed within the limits
    // below.
    joint.XMotion = joint.YMotion = joint.ZMotion = JointMotion::Locked;
    joint.AngularXMotion = joint.AngularYMotion = joint.AngularZMotion = JointMotion::Limited;
    // Pitch has a separate lower and upper end, given here as the same angle both ways: a limit of
    // 10 means -10 to 10. Yaw and roll take a single number.
    joint.LowAngularXLimit = -settings.PitchLimit;
    joint.HighAngularXLimit = settings.PitchLimit;
    joint.AngularYLimit = settings.YawLimit;
    joint.AngularZLimit = settings.RollLimit;

    // The group is created empty and handed to the controller.
    trailer.WheelColliders = &world.CreateGameObject("WheelColliders", &root.GetTransform());
    auto tyre = Paint("Tyre", settings.WheelColor);
    auto hub = Paint("Hub", {0.7f, 0.7f, 0.72f, 1});
    int index = 0;
    // The same order as on the truck: axle by axle, left before right. The wheel width is fixed at
    // 0.4.
    for (const AxleSettings& axle : settings.Axles)
        for (float side : {-1.0f, 1.0f})
            trailer.WheelVisuals.emplace_back(
                &Wheel(world, root.GetTransform(), index++, settings.WheelRadius, 0.4f,
                       {side * axle.HalfTrack, settings.WheelRadius, axle.Z}, tyre, hub));
    // The legs reach from the ground to the underside of the deck, 1.6 behind the kingpin. Without
    // a collider they carry nothing.
    for (float side : {-1.0f, 1.0f})
        Part(world, root.GetTransform(), "LandingLeg", BoxShape({0.12f, settings.DeckHeight, 0.12f}), tyre,
             {side * (settings.Width * 0.5f - 0.3f), settings.DeckHeight * 0.5f, settings.Kingpin.z - 1.6f});
    Lamps(world, root.GetTransform(), "Lights",
          Paint("TailLight", {0.9f, 0.1f, 0.1f, 1}, {0.8f, 0.05f, 0.05f, 1}),
          {{-settings.Width * 0.5f + 0.15f, settings.DeckHeight - 0.1f, -settings.Length * 0.5f - 0.02f},
           {settings.Width * 0.5f - 0.15f, settings.DeckHeight - 0.1f, -settings.Length * 0.5f - 0.02f}},
          {0.25f, 0.15f, 0.05f});
    return root;
}

} // namespace game
