#pragma once
// What makes one trailer: mass, size, axles, suspension, the kingpin that couples it and how
// far the hitch lets it turn. The member defaults are the built-in trailer.

#include "vehicles/TruckSettings.h"

#include <string>
#include <vector>

namespace game {

enum class TrailerKind { Flatbed, Box, Tank };

struct TrailerSettings {
    std::string Name = "Trailer";
    TrailerKind Kind = TrailerKind::Flatbed;
    float Mass = 5000.0f; // kg
    engine::Vector3 CenterOfMass{0, 0.9f, -0.5f};
    float Length = 10.0f; // metres, centred on the origin
    float Width = 2.45f;
    float DeckHeight = 1.35f; // metres above the ground: the underside of the deck
    float DeckThickness = 0.25f;
    float BodyHeight = 2.2f; // box or tank above the deck
    engine::Color BodyColor{0.85f, 0.85f, 0.82f, 1};
    engine::Color DeckColor{0.3f, 0.3f, 0.33f, 1};
    engine::Color WheelColor{0.08f, 0.08f, 0.08f, 1};

    float WheelRadius = 0.48f;
    std::vector<AxleSettings> Axles{{-2.6f, 1.0f, false, false}, {-3.9f, 1.0f, false, false}};
    SuspensionSettings Suspension;
    float BrakeForce = 6000.0f; // N per wheel at a full pedal of the truck

    // The kingpin under the front: the trailer's joint anchor, and its coupling collider.
    engine::Vector3 Kingpin{0, 1.25f, 4.0f};
    float PitchLimit = 20.0f; // degrees either way
    float RollLimit = 8.0f;
    float YawLimit = 85.0f;
};

} // namespace game
