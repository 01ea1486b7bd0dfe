/*
 * Turns data files into truck and trailer settings. Reading starts from a built-in vehicle and
 * overwrites each value that is present and in range, so a bad value costs only itself; then the
 * vehicle is judged as a whole and replaced by the built-in one if it could not drive. The Parse
 * and Load functions for a text or path warn about what they found and return the best result,
 * while the game's own vehicles first try the user's file and accept it only without issues. Truck
 * and Trailer keep the game's vehicles after the first load. Issues gather in the DataFile along
 * the way, so values must be read before the checks, and the checks made before the warnings.
 */
#include "vehicles/VehicleData.h"

#include "platform/data/AssetFiles.h"
#include "platform/data/DataFile.h"
#include "platform/engine/Log.h"

#include <cmath>
#include <map>

namespace game {

using namespace engine;
namespace {

constexpr const char* BuiltInValue = "the built-in value is used";
constexpr const char* BuiltInVehicle = "the built-in vehicle is used";
// Turns a mass into a weight, so that it can be compared with the pulling, braking and spring
// forces.
constexpr float Gravity = 9.81f;

// Rounds to the nearest whole percent, for the message only: 0.124 becomes "12%". The tests
// themselves compare unrounded values.
std::string Percent(float share) {
    return std::to_string(static_cast<int>(std::lround(share * 100))) + "%";
}

// Values each in range can still make a vehicle that cannot drive: a truck too weak to climb a
// slope or stop, or one its springs cannot hold up. Empty when the vehicle drives; else why not.
std::string WhyUndrivable(const TruckSettings& t) {
    const float weight = t.Mass * Gravity;
    // Each axle has two wheels. Brake force and spring force are settings for one wheel, so both
    // are multiplied by this.
    const auto wheels = static_cast<float>(2 * t.Axles.size());
    bool driven = false, steered = false;
    for (const AxleSettings& axle : t.Axles)
        driven = driven || axle.Driven, steered = steered || axle.Steered;
    // The checks run in order and the first that fails gives the reason, so a vehicle with several
    // faults names one at a time.
    if (!driven || !steered) return "no driven axle or no steered axle";
    // An empty gear list counts as no pull at all, so it fails the next test instead of reading a
    // missing element.
    const float firstGear = t.GearRatios.empty() ? 0 : t.GearRatios.front();
    // Torque at the wheels divided by the radius gives the force on the road. With a torque of
    // 1000, ratios of 10 and 4, an efficiency of 0.9 and a radius of 0.5 it is 72000, about 73% of
    // the weight of a truck of 10000 kg.
    const float pull = t.MaxTorque * firstGear * t.FinalDrive * t.Efficiency / t.WheelRadius;
    if (pull < 0.15f * weight)
        return "its first gear pulls " + Percent(pull / weight) +
               " of its weight (at least 15% climbs a slope)";
    // A truck of 10000 kg weighs 98100, so its brakes must reach 29430 together, or about 7358 on
    // each of four wheels.
    if (t.BrakeForce * wheels < 0.3f * weight)
        return "its brakes hold " + Percent(t.BrakeForce * wheels / weight) + " of its weight (at least 30%)";
    if (t.Suspension.MaxForce * wheels < weight)
        return "its springs carry " + Percent(t.Suspension.MaxForce * wheels / weight) +
               " of its weight (at least 100%)";
    return {};
}

// A trailer has no engine to judge, so only its springs are tested. They must hold the whole
// weight, with nothing taken off for the share that rests on the truck. A trailer without axles
// has no springs and fails.
std::string WhyUndrivable(const TrailerSettings& t) {
    const float weight = t.Mass * Gravity;
    const auto wheels = static_cast<float>(2 * t.Axles.size());
    if (t.Suspension.MaxForce * wheels < weight)
        return "its springs carry " + Percent(t.Suspension.MaxForce * wheels / weight) +
               " of its weight (at least 100%)";
    return {};
}

// A colour is three numbers from 0 to 1 and is always opaque. The field changes only when the read
// succeeds, so otherwise the built-in colour stays.
void ReadColour(const DataNode& node, const char* key, Color& field) {
    Vector3 rgb;
    if (node.Read(key, rgb, 0, 1)) field = {rgb.x, rgb.y, rgb.z, 1};
}

// Reads into a list of its own first, so a list that is refused leaves the built-in gears
// untouched instead of half replaced.
void ReadRatios(const DataNode& node, const char* key, std::vector<float>& field) {
    std::vector<float> ratios;
    if (!node.Read(key, ratios, 0.2f, 20, 16)) return;
    // Each gear must be lower than the one before; 6, 3.5, 3.5 is refused because of the repeat.
    // WhyUndrivable relies on this order when it takes the first ratio as the strongest.
    for (size_t i = 1; i < ratios.size(); ++i)
        if (ratios[i] >= ratios[i - 1]) return node.Report(key, "falling ratios from 20 down to 0.2");
    field = ratios;
}

// Replaces the whole set of axles or none of it. Axles from the file are never mixed with built-in
// ones, and they keep the order they have in the file.
void ReadAxles(const DataNode& node, const char* key, std::vector<AxleSettings>& field) {
    // A file that does not mention axles is not at fault: the built-in set stays and nothing is
    // reported.
    if (!node.Has(key)) return;
    std::vector<DataNode> items = node.Items(key, 6);
    std::vector<AxleSettings> axles;
    for (const DataNode& axle : items) {
        AxleSettings settings;
        // An axle without its place along the truck is no axle: the built-in set is kept.
        if (!axle.Require("z", "a number") || !axle.Read("z", settings.Z, -15, 15)) return;
        // These three are optional. One that is left out keeps the default of a new AxleSettings,
        // not the value of a built-in axle at the same place in the list.
        axle.Read("halfTrack", settings.HalfTrack, 0.3f, 2);
        axle.Read("steered", settings.Steered);
        axle.Read("driven", settings.Driven);
        axles.push_back(settings);
    }
    if (axles.empty()) return node.Report(key, "1 to 6 axles, each an object with a number \"z\"");
    field = axles;
}

// Used for trucks and trailers alike. Each value is read on its own, so one out of range keeps its
// built-in value while the others are taken from the file.
void ReadSuspension(const DataNode& r, SuspensionSettings& s) {
    r.Read("restLength", s.RestLength, 0.1f, 1.5f);
    r.Read("travel", s.Travel, 0.05f, 1.0f);
    r.Read("stiffness", s.Stiffness, 5, 200);
    r.Read("compressionDamping", s.CompressionDamping, 0.05f, 2);
    r.Read("relaxationDamping", s.RelaxationDamping, 0.05f, 2);
    r.Read("maxForce", s.MaxForce, 1000, 500000);
    r.Read("frictionSlip", s.FrictionSlip, 0.1f, 5);
    r.Read("rollInfluence", s.RollInfluence, 0, 1);
}

// Checks the vehicle as a whole once every value is read: one that cannot drive is an issue of
// the file and gives way to the built-in vehicle. Adds an issue for every key never read.
template <class Settings> Settings Checked(const DataFile& file, Settings settings, const Settings& builtIn) {
    // Has to come after all reading, since a key counts as unread until something asks for it.
    file.ReportUnreadKeys();
    std::string why = WhyUndrivable(settings);
    if (why.empty()) return settings;
    // Recorded as an issue on the file, so that WarnIssues and the HasIssues test in GameVehicle
    // both take it into account.
    file.Root().Report("", "a vehicle that can drive: " + why);
    return builtIn;
}

// Reports what the reader found, as warnings: the vehicle is built from what was good, or is the
// built-in one when the file could not be read or its vehicle cannot drive.
template <class Settings> Settings Warned(const DataFile& file, Settings settings, const Settings& builtIn) {
    // Judged on the settings as they were read. After Checked they may already be the built-in
    // ones, which would hide that the vehicle was replaced.
    const bool whole = !file.IsReadable() || !WhyUndrivable(settings).empty();
    // Must run before WarnIssues, because it adds the unread keys and the reason why a vehicle
    // cannot drive to the issues.
    Settings checked = Checked(file, settings, builtIn);
    file.WarnIssues(whole ? BuiltInVehicle : BuiltInValue);
    return checked;
}

// The settings come in as a copy of the built-in vehicle and go out with the file's good values
// laid over it. Nothing here judges the truck as a whole except for the shift points at the end.
TruckSettings ReadTruckValues(const DataFile& file, TruckSettings settings) {
    DataNode r = file.Root();
    r.Read("name", settings.Name);
    r.Read("mass", settings.Mass, 500, 60000);
    r.Read("centerOfMass", settings.CenterOfMass, -10, 10);
    DataNode body = r.Child("body");
    body.Read("width", settings.Width, 1, 4);
    body.Read("chassisLength", settings.ChassisLength, 2, 16);
    body.Read("chassisTop", settings.ChassisTop, 0.5f, 2.5f);
    body.Read("cabLength", settings.CabLength, 1, 5);
    body.Read("cabHeight", settings.CabHeight, 0.5f, 4);
    // Zero is allowed and means no bed; the builder then leaves out floor and walls.
    body.Read("bedLength", settings.BedLength, 0, 12);
    body.Read("bedHeight", settings.BedHeight, 0, 4);
    ReadColour(body, "cabColor", settings.CabColor);
    ReadColour(body, "chassisColor", settings.ChassisColor);
    ReadColour(body, "bedColor", settings.BedColor);
    ReadColour(body, "wheelColor", settings.WheelColor);
    body.ReadChoice("cabStyle", settings.Cab,
                    {{"flat", CabStyle::Flat}, {"sleeper", CabStyle::Sleeper}, {"bonnet", CabStyle::Bonnet}});
    ReadColour(body, "trimColor", settings.TrimColor);
    // The upper limit matches the builder, which has places for two stacks.
    body.Read("exhaustStacks", settings.ExhaustStacks, 0, 2);
    body.Read("roofLights", settings.RoofLights);
    DataNode engine = r.Child("engine");
    engine.Read("maxTorque", settings.MaxTorque, 100, 10000);
    engine.Read("idleRpm", settings.IdleRpm, 300, 2000);
    engine.Read("peakTorqueRpm", settings.PeakTorqueRpm, 500, 6000);
    engine.Read("maxRpm", settings.MaxRpm, 1000, 9000);
    DataNode gears = r.Child("gearbox");
    ReadRatios(gears, "ratios", settings.GearRatios);
    gears.Read("reverse", settings.ReverseRatio, 0.5f, 20);
    gears.Read("finalDrive", settings.FinalDrive, 1, 15);
    gears.Read("efficiency", settings.Efficiency, 0.3f, 1);
    gears.Read("upshiftRpm", settings.UpshiftRpm, 500, 9000);
    gears.Read("downshiftRpm", settings.DownshiftRpm, 300, 8000);
    gears.Read("shiftSeconds", settings.ShiftSeconds, 0, 2);
    gears.Read("maxSpeedKmh", settings.MaxSpeedKmh, 10, 250);
    gears.Read("reverseMaxSpeedKmh", settings.ReverseMaxSpeedKmh, 2, 60);
    DataNode brakes = r.Child("brakes");
    // The force of one wheel; WhyUndrivable multiplies it by the number of wheels.
    brakes.Read("force", settings.BrakeForce, 500, 100000);
    brakes.Read("handbrake", settings.HandbrakeForce, 0, 200000);
    brakes.Read("rollingResistance", settings.RollingResistance, 0, 0.2f);
    DataNode wheels = r.Child("wheels");
    wheels.Read("radius", settings.WheelRadius, 0.2f, 1.5f);
    wheels.Read("width", settings.WheelWidth, 0.1f, 1);
    ReadAxles(wheels, "axles", settings.Axles);
    ReadSuspension(r.Child("suspension"), settings.Suspension);
    DataNode steering = r.Child("steering");
    steering.Read("maxAngle", settings.MaxSteerAngle, 5, 60);
    steering.Read("highSpeedAngle", settings.HighSpeedSteerAngle, 1, 60);
    steering.Read("referenceKmh", settings.SteerReferenceKmh, 10, 250);
    steering.Read("rate", settings.SteerRate, 0.2f, 20);
    DataNode coupling = r.Child("coupling");
    // Without this key the truck keeps the value it came in with, which for the game's trucks
    // depends on their number.
    coupling.Read("present", settings.HasCoupling);
    coupling.Read("point", settings.CouplingPoint, -10, 10);
    // The ranges above overlap, so each speed can be valid while their order is not: a downshift
    // at 2000 with an upshift at 1800 is caught here. An upshift equal to maxRpm is allowed, a
    // downshift equal to the upshift is not.
    if (settings.DownshiftRpm >= settings.UpshiftRpm || settings.UpshiftRpm > settings.MaxRpm) {
        Log::Warning(file.Source() +
                     ": gearbox shift points must satisfy downshift < upshift <= maxRpm; the built-in "
                     "engine and gearbox are used");
        TruckSettings builtIn;
        // All five speeds are put back together, as they only make sense as a set; replacing a
        // single one could leave the order broken.
        settings.IdleRpm = builtIn.IdleRpm, settings.MaxRpm = builtIn.MaxRpm,
        settings.UpshiftRpm = builtIn.UpshiftRpm;
        settings.DownshiftRpm = builtIn.DownshiftRpm, settings.PeakTorqueRpm = builtIn.PeakTorqueRpm;
    }
    return settings;
}

// Works like ReadTruckValues: a copy of the built-in trailer comes in, and each good value from
// the file replaces its own field.
TrailerSettings ReadTrailerValues(const DataFile& file, TrailerSettings settings) {
    DataNode r = file.Root();
    r.Read("name", settings.Name);
    r.ReadChoice("kind", settings.Kind,
                 {{"flatbed", TrailerKind::Flatbed}, {"box", TrailerKind::Box}, {"tank", TrailerKind::Tank}});
    r.Read("mass", settings.Mass, 500, 60000);
    r.Read("centerOfMass", settings.CenterOfMass, -10, 10);
    DataNode body = r.Child("body");
    // The lower limit also matters to the builder, which divides by a count of ribs and stakes
    // worked out from the length.
    body.Read("length", settings.Length, 3, 20);
    body.Read("width", settings.Width, 1, 4);
    body.Read("deckHeight", settings.DeckHeight, 0.5f, 2.5f);
    body.Read("deckThickness", settings.DeckThickness, 0.05f, 1);
    body.Read("bodyHeight", settings.BodyHeight, 0, 4);
    ReadColour(body, "bodyColor", settings.BodyColor);
    ReadColour(body, "deckColor", settings.DeckColor);
    ReadColour(body, "wheelColor", settings.WheelColor);
    DataNode wheels = r.Child("wheels");
    wheels.Read("radius", settings.WheelRadius, 0.2f, 1.5f);
    ReadAxles(wheels, "axles", settings.Axles);
    wheels.Read("brakeForce", settings.BrakeForce, 0, 100000);
    ReadSuspension(r.Child("suspension"), settings.Suspension);
    DataNode hitch = r.Child("hitch");
    hitch.Read("kingpin", settings.Kingpin, -15, 15);
    hitch.Read("pitchLimit", settings.PitchLimit, 1, 60);
    hitch.Read("rollLimit", settings.RollLimit, 1, 45);
    hitch.Read("yawLimit", settings.YawLimit, 10, 170);
    return settings;
}

// Without a second argument the base is a default TruckSettings, not one of the game's numbered
// trucks.
TruckSettings ReadTruck(const DataFile& file, const TruckSettings& builtIn = {}) {
    return Warned(file, ReadTruckValues(file, builtIn), builtIn);
}

TrailerSettings ReadTrailer(const DataFile& file, const TrailerSettings& builtIn = {}) {
    return Warned(file, ReadTrailerValues(file, builtIn), builtIn);
}

// A vehicle of the game: the user's file when it reads clean and drives, else the shipped one.
// A user's file with any mistake is passed over whole (with a warning naming its issues): a
// vehicle made half of the user's values and half of built-in ones is nobody's vehicle.
template <class Settings, class ReadValues>
Settings GameVehicle(const std::string& relative, const Settings& builtIn, ReadValues readValues) {
    Settings user;
    bool isUsers = false;
    // The function passed in decides whether a candidate is accepted, and leaves the finished
    // settings and the verdict in the two variables above.
    DataFile file = DataFile::ReadUserOrShipped(relative, [&](const DataFile& candidate) {
        // Checked has to run before HasIssues is asked, because unread keys and a vehicle that
        // cannot drive become issues only there.
        user = Checked(candidate, readValues(candidate, builtIn), builtIn);
        return isUsers = candidate.IsReadable() && !candidate.HasIssues();
    });
    // An accepted user's vehicle is already read and checked. Otherwise the returned file is read
    // again from the built-in values, and here single bad values are tolerated with a warning.
    return isUsers ? user : Warned(file, readValues(file, builtIn), builtIn);
}

} // namespace

// The starting point for a game truck, which its file can still change: number 2 has no coupling
// and number 3 has one, unless the file says otherwise.
TruckSettings VehicleData::BuiltInTruck(int id) {
    TruckSettings settings;
    settings.HasCoupling = id > 2; // the game's trucks 3 to 5 pull a trailer
    return settings;
}

// Number 3 reads "vehicles/truck3.json". The file is read anew on each call; Truck is the one that
// remembers the result.
TruckSettings VehicleData::LoadGameTruck(int id) {
    return GameVehicle("vehicles/truck" + std::to_string(id) + ".json", BuiltInTruck(id), ReadTruckValues);
}

// Unlike trucks, trailers of every number start from the same built-in settings.
TrailerSettings VehicleData::LoadGameTrailer(int id) {
    return GameVehicle("vehicles/trailer" + std::to_string(id) + ".json", TrailerSettings{},
                       ReadTrailerValues);
}

// The source is the name given to the text, used where a warning has to say what it is about.
TruckSettings VehicleData::ParseTruck(const std::string& text, const std::string& source) {
    return ReadTruck(DataFile::Parse(text, source));
}

TrailerSettings VehicleData::ParseTrailer(const std::string& text, const std::string& source) {
    return ReadTrailer(DataFile::Parse(text, source));
}

// Reads just the given path, with no search for a user's file. If it cannot be read, the result is
// the default truck and a warning.
TruckSettings VehicleData::LoadTruck(const std::string& path) {
    return ReadTruck(DataFile::Read(path));
}

TrailerSettings VehicleData::LoadTrailer(const std::string& path) {
    return ReadTrailer(DataFile::Read(path));
}

// Loads a truck on first use and returns the same object from then on, so later changes to its
// file are not seen. The reference stays valid when others are added, because a std::map does not
// move its elements. The map has no lock, so calls must not overlap between threads.
const TruckSettings& VehicleData::Truck(int id) {
    static std::map<int, TruckSettings> cache;
    auto it = cache.find(id);
    if (it == cache.end()) it = cache.emplace(id, LoadGameTruck(id)).first;
    return it->second;
}

// Works like Truck, with a cache of its own, so a truck and a trailer may have the same number.
const TrailerSettings& VehicleData::Trailer(int id) {
    static std::map<int, TrailerSettings> cache;
    auto it = cache.find(id);
    if (it == cache.end()) it = cache.emplace(id, LoadGameTrailer(id)).first;
    return it->second;
}

std::string VehicleData::Directory() {
    return AssetFiles::Path("vehicles");
}

} // namespace game
