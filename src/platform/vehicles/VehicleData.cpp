/*
 * Turns JSON text into truck and trailer settings. Parsing starts from a default-constructed
 * settings object and overwrites it field by field, so whatever the JSON omits or gets wrong keeps
 * its default. Each Reader covers one JSON object and carries its dotted path for warnings; Child
 * steps down into a section. The Load functions read a file and pass its text to the Parse
 * functions, and Truck and Trailer keep the results in a map by id. ParseTruck alone also checks
 * fields against each other, once they have all been read.
 */
#include "platform/vehicles/VehicleData.h"

#include "platform/engine/AssetFile.h"
#include "platform/engine/Log.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>

namespace engine {
namespace {

using nlohmann::json;

// Reads fields from one JSON object; a bad value is reported and leaves the default in place.
class Reader {
public:
    // Only a reference to the JSON object is kept, so the parsed document must outlive the reader
    // and any reader made from it by Child.
    Reader(const json& node, std::string where) : Node(node), Where(std::move(where)) {}

    // The range is tested on the double before it is narrowed, so a number too large for a float,
    // such as 1e300, is refused instead of being converted.
    void Number(const char* key, float& field, float low, float high) const {
        const json* value = Find(key);
        if (!value) return;
        if (!value->is_number() || value->get<double>() < low || value->get<double>() > high) {
            Warn(key, "a number from " + Text(low) + " to " + Text(high));
            return;
        }
        field = value->get<float>();
    }
    void Flag(const char* key, bool& field) const {
        const json* value = Find(key);
        if (!value) return;
        if (!value->is_boolean()) return Warn(key, "true or false");
        field = value->get<bool>();
    }
    // An empty string is refused like a wrong type, so a field that starts empty and is still
    // empty afterwards means no usable name was given.
    void Name(const char* key, std::string& field) const {
        const json* value = Find(key);
        if (!value) return;
        if (!value->is_string() || value->get<std::string>().empty()) return Warn(key, "a name");
        field = value->get<std::string>();
    }
    void Vector(const char* key, Vector3& field, float limit) const {
        const json* value = Find(key);
        if (!value) return;
        if (!IsNumbers(*value, 3, -limit, limit)) return Warn(key, "three numbers within +-" + Text(limit));
        field = {(*value)[0].get<float>(), (*value)[1].get<float>(), (*value)[2].get<float>()};
    }
    // Takes exactly three components; alpha is fixed at 1, and a list of four numbers is refused.
    void Colour(const char* key, Color& field) const {
        const json* value = Find(key);
        if (!value) return;
        if (!IsNumbers(*value, 3, 0, 1)) return Warn(key, "three numbers from 0 to 1 (red, green, blue)");
        field = {(*value)[0].get<float>(), (*value)[1].get<float>(), (*value)[2].get<float>(), 1};
    }
    void Ratios(const char* key, std::vector<float>& field) const {
        const json* value = Find(key);
        if (!value) return;
        // The size is tested before the elements. Passing the array's own size to IsNumbers makes
        // its count test pass, which leaves only the check of each number.
        bool ok = value->is_array() && !value->empty() && value->size() <= 16 &&
                  IsNumbers(*value, value->size(), 0.2f, 20);
        // Each ratio must be strictly below the one before: 6, 3.5, 1 passes, while 6, 6, 1 fails
        // at the second entry because 6 < 6 is false. Testing ok first also keeps get<float> away
        // from entries that are not numbers, where it would throw.
        for (size_t i = 1; ok && i < value->size(); ++i)
            ok = (*value)[i].get<float>() < (*value)[i - 1].get<float>();
        if (!ok) return Warn(key, "1 to 16 falling ratios from 20 down to 0.2");
        field = value->get<std::vector<float>>();
    }
    void Axles(const char* key, std::vector<AxleSettings>& field) const {
        const json* value = Find(key);
        if (!value) return;
        // Axles are gathered in a local list and handed over only at the end, so one malformed
        // entry drops the whole list. With {"z": 2} followed by {"steered": true}, the second has
        // no z and the default axles stay, not a vehicle with one axle.
        std::vector<AxleSettings> axles;
        bool ok = value->is_array() && !value->empty() && value->size() <= 6;
        for (size_t i = 0; ok && i < value->size(); ++i) {
            const json& axle = (*value)[i];
            // The order matters: the key must be known to exist before the const operator[] looks
            // it up. Only the type of z is settled here; a z of 20 gets past this test, then
            // Number warns and that axle keeps the default Z.
            ok = axle.is_object() && axle.contains("z") && axle["z"].is_number();
            if (!ok) break;
            AxleSettings settings;
            // The index goes into the path, so a warning about the first axle's z reads like
            // "<source>.wheels.axles[0].z should be ...".
            Reader r(axle, Where + "." + key + "[" + std::to_string(i) + "]");
            r.Number("z", settings.Z, -15, 15);
            r.Number("halfTrack", settings.HalfTrack, 0.3f, 2);
            r.Flag("steered", settings.Steered);
            r.Flag("driven", settings.Driven);
            axles.push_back(settings);
        }
        if (!ok) return Warn(key, "1 to 6 axles, each an object with a number \"z\"");
        field = axles;
    }
    // A missing section is silent and a section of the wrong type gives one warning. Either way
    // the result reads an empty object, so callers can go on reading fields without a check and
    // each keeps its default.
    Reader Child(const char* key) const {
        const json* value = Find(key);
        // Static because the returned reader refers to it after this function has ended; a local
        // object would leave that reference dangling.
        static const json Empty = json::object();
        if (value && !value->is_object()) Warn(key, "an object");
        return Reader(value && value->is_object() ? *value : Empty, Where + "." + key);
    }

private:
    // Gives nullptr only for an absent key. A key set to null is found, fails the type test of the
    // calling method and is warned about. The pointer leads into the parsed document, not to a
    // copy.
    const json* Find(const char* key) const {
        auto it = Node.find(key);
        return it == Node.end() ? nullptr : &*it;
    }
    // One pair of bounds serves all the elements. The type test comes before get<double>, which
    // throws on a value that is not a number.
    static bool IsNumbers(const json& value, size_t count, float low, float high) {
        if (!value.is_array() || value.size() != count) return false;
        for (const json& v : value)
            if (!v.is_number() || v.get<double>() < low || v.get<double>() > high) return false;
        return true;
    }
    void Warn(const char* key, const std::string& expected) const {
        Log::Warning(Where + "." + key + " should be " + expected + "; the built-in value is used");
    }
    // A stream prints 0.2f as 0.2, where std::to_string would give 0.200000 in the warning.
    static std::string Text(float v) {
        std::ostringstream out;
        out << v;
        return out.str();
    }

    // Find needs this to be an object: ParseObject ensures it for the root, Child for sections and
    // Axles for each entry.
    const json& Node;
    std::string Where;
};

// Shared by trucks and trailers, so a range changed here applies to both. Fields are checked one
// at a time: a bad stiffness does not discard a good travel.
void ReadSuspension(const Reader& r, SuspensionSettings& s) {
    r.Number("restLength", s.RestLength, 0.1f, 1.5f);
    r.Number("travel", s.Travel, 0.05f, 1.0f);
    r.Number("stiffness", s.Stiffness, 5, 200);
    r.Number("compressionDamping", s.CompressionDamping, 0.05f, 2);
    r.Number("relaxationDamping", s.RelaxationDamping, 0.05f, 2);
    r.Number("maxForce", s.MaxForce, 1000, 500000);
    r.Number("frictionSlip", s.FrictionSlip, 0.1f, 5);
    r.Number("rollInfluence", s.RollInfluence, 0, 1);
}

std::optional<json> ParseObject(const std::string& text, const std::string& source) {
    // The false turns exceptions off: malformed text comes back as a discarded value, which the
    // next test catches. Valid JSON with another root, such as an array, is refused there too.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Warning(source + " is not a JSON object; the built-in vehicle is used");
        return std::nullopt;
    }
    return root;
}

// The file's text; empty, with a warning that names the built-in stand-in, when it cannot be had.
std::optional<std::string> ReadFile(const std::string& path, const char* builtIn) {
    std::string text;
    AssetFile::Result result = AssetFile::Read(path, text);
    // Only Result::Read hands the text on; whatever another result may have left in it is dropped.
    if (result == AssetFile::Result::Read) return text;
    Log::Warning(AssetFile::Describe(result, path) + "; the built-in " + builtIn + " is used");
    return std::nullopt;
}

} // namespace

TruckSettings VehicleData::ParseTruck(const std::string& text, const std::string& source) {
    TruckSettings settings;
    // The parsed document stays in this local until the function returns, because all the readers
    // below refer into it.
    std::optional<json> root = ParseObject(text, source);
    if (!root) return settings;
    Reader r(*root, source);
    r.Name("name", settings.Name);
    r.Number("mass", settings.Mass, 500, 60000);
    r.Vector("centerOfMass", settings.CenterOfMass, 10);
    Reader body = r.Child("body");
    body.Number("width", settings.Width, 1, 4);
    body.Number("chassisLength", settings.ChassisLength, 2, 16);
    body.Number("chassisTop", settings.ChassisTop, 0.5f, 2.5f);
    body.Number("cabLength", settings.CabLength, 1, 5);
    body.Number("cabHeight", settings.CabHeight, 0.5f, 4);
    body.Number("bedLength", settings.BedLength, 0, 12);
    body.Number("bedHeight", settings.BedHeight, 0, 4);
    body.Colour("cabColor", settings.CabColor);
    body.Colour("chassisColor", settings.ChassisColor);
    body.Colour("bedColor", settings.BedColor);
    body.Colour("wheelColor", settings.WheelColor);
    Reader engine = r.Child("engine");
    engine.Number("maxTorque", settings.MaxTorque, 100, 10000);
    engine.Number("idleRpm", settings.IdleRpm, 300, 2000);
    engine.Number("peakTorqueRpm", settings.PeakTorqueRpm, 500, 6000);
    engine.Number("maxRpm", settings.MaxRpm, 1000, 9000);
    Reader gears = r.Child("gearbox");
    gears.Ratios("ratios", settings.GearRatios);
    gears.Number("reverse", settings.ReverseRatio, 0.5f, 20);
    gears.Number("finalDrive", settings.FinalDrive, 1, 15);
    gears.Number("efficiency", settings.Efficiency, 0.3f, 1);
    gears.Number("upshiftRpm", settings.UpshiftRpm, 500, 9000);
    gears.Number("downshiftRpm", settings.DownshiftRpm, 300, 8000);
    gears.Number("shiftSeconds", settings.ShiftSeconds, 0, 2);
    gears.Number("maxSpeedKmh", settings.MaxSpeedKmh, 10, 250);
    gears.Number("reverseMaxSpeedKmh", settings.ReverseMaxSpeedKmh, 2, 60);
    Reader brakes = r.Child("brakes");
    brakes.Number("force", settings.BrakeForce, 500, 100000);
    brakes.Number("handbrake", settings.HandbrakeForce, 0, 200000);
    brakes.Number("rollingResistance", settings.RollingResistance, 0, 0.2f);
    Reader wheels = r.Child("wheels");
    wheels.Number("radius", settings.WheelRadius, 0.2f, 1.5f);
    wheels.Number("width", settings.WheelWidth, 0.1f, 1);
    wheels.Axles("axles", settings.Axles);
    ReadSuspension(r.Child("suspension"), settings.Suspension);
    Reader steering = r.Child("steering");
    steering.Number("maxAngle", settings.MaxSteerAngle, 5, 60);
    steering.Number("highSpeedAngle", settings.HighSpeedSteerAngle, 1, 60);
    steering.Number("referenceKmh", settings.SteerReferenceKmh, 10, 250);
    steering.Number("rate", settings.SteerRate, 0.2f, 20);
    Reader coupling = r.Child("coupling");
    coupling.Flag("present", settings.HasCoupling);
    coupling.Vector("point", settings.CouplingPoint, 10);
    // Each value has passed its own range by now, yet together they may not fit: upshiftRpm 2500
    // and maxRpm 2000 are both in range, but 2500 > 2000 fails here. Upshift equal to maxRpm is
    // accepted. The test has to follow all the reads, since a value from the file may clash with a
    // default the file left alone.
    if (settings.DownshiftRpm >= settings.UpshiftRpm || settings.UpshiftRpm > settings.MaxRpm) {
        Log::Warning(source +
                     ": gearbox shift points must satisfy downshift < upshift <= maxRpm; the built-in "
                     "engine and gearbox are used");
        // The rpm values go back as a set, because replacing just one could leave it out of order
        // with the others from the file.
        TruckSettings builtIn;
        settings.IdleRpm = builtIn.IdleRpm, settings.MaxRpm = builtIn.MaxRpm,
        settings.UpshiftRpm = builtIn.UpshiftRpm;
        settings.DownshiftRpm = builtIn.DownshiftRpm, settings.PeakTorqueRpm = builtIn.PeakTorqueRpm;
    }
    return settings;
}

TrailerSettings VehicleData::ParseTrailer(const std::string& text, const std::string& source) {
    TrailerSettings settings;
    std::optional<json> root = ParseObject(text, source);
    if (!root) return settings;
    Reader r(*root, source);
    r.Name("name", settings.Name);
    // Starts empty so that a missing or refused kind can be told from an unknown word: Name has
    // already warned about a refused one, and the last branch skips empty text to avoid a second
    // warning. The word "flatbed" assigns nothing and leaves the default Kind.
    std::string kind;
    r.Name("kind", kind);
    if (kind == "box")
        settings.Kind = TrailerKind::Box;
    else if (kind == "tank")
        settings.Kind = TrailerKind::Tank;
    else if (!kind.empty() && kind != "flatbed")
        Log::Warning(source + ".kind should be flatbed, box or tank; the built-in value is used");
    r.Number("mass", settings.Mass, 500, 60000);
    r.Vector("centerOfMass", settings.CenterOfMass, 10);
    Reader body = r.Child("body");
    body.Number("length", settings.Length, 3, 20);
    body.Number("width", settings.Width, 1, 4);
    body.Number("deckHeight", settings.DeckHeight, 0.5f, 2.5f);
    body.Number("deckThickness", settings.DeckThickness, 0.05f, 1);
    body.Number("bodyHeight", settings.BodyHeight, 0, 4);
    body.Colour("bodyColor", settings.BodyColor);
    body.Colour("deckColor", settings.DeckColor);
    body.Colour("wheelColor", settings.WheelColor);
    Reader wheels = r.Child("wheels");
    wheels.Number("radius", settings.WheelRadius, 0.2f, 1.5f);
    wheels.Axles("axles", settings.Axles);
    wheels.Number("brakeForce", settings.BrakeForce, 0, 100000);
    ReadSuspension(r.Child("suspension"), settings.Suspension);
    Reader hitch = r.Child("hitch");
    hitch.Vector("kingpin", settings.Kingpin, 15);
    hitch.Number("pitchLimit", settings.PitchLimit, 1, 60);
    hitch.Number("rollLimit", settings.RollLimit, 1, 45);
    hitch.Number("yawLimit", settings.YawLimit, 10, 170);
    return settings;
}

// The path also serves as the source, so warnings about single values begin with the file they
// came from.
TruckSettings VehicleData::LoadTruck(const std::string& path) {
    std::optional<std::string> text = ReadFile(path, "truck");
    return text ? ParseTruck(*text, path) : TruckSettings{};
}

TrailerSettings VehicleData::LoadTrailer(const std::string& path) {
    std::optional<std::string> text = ReadFile(path, "trailer");
    return text ? ParseTrailer(*text, path) : TrailerSettings{};
}

// Id 3 reads truck3.json on the first request and later calls return the stored entry, so edits to
// the file show only after a restart. Defaults used for an unreadable file are stored too, which
// keeps its warning to one per id. References stay valid as more ids are added, because std::map
// does not move its elements. There is no lock, so calls must not overlap on different threads.
const TruckSettings& VehicleData::Truck(int id) {
    static std::map<int, TruckSettings> cache;
    auto it = cache.find(id);
    if (it == cache.end())
        it = cache.emplace(id, LoadTruck(Directory() + "/truck" + std::to_string(id) + ".json")).first;
    return it->second;
}

// Works like Truck with a map of its own, so truck 1 and trailer 1 do not collide.
const TrailerSettings& VehicleData::Trailer(int id) {
    static std::map<int, TrailerSettings> cache;
    auto it = cache.find(id);
    if (it == cache.end())
        it = cache.emplace(id, LoadTrailer(Directory() + "/trailer" + std::to_string(id) + ".json")).first;
    return it->second;
}

// Has no trailing slash; callers add it with the file name.
std::string VehicleData::Directory() {
    return AssetFile::Directory() + "/vehicles";
}

} // namespace engine
