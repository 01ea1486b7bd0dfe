#pragma once
// A fingerprint of the world's moving state: where every rigid body is, how it is turned
// and how fast it moves, hashed over the exact bits. Two runs that end with the same hash ended
// in the same state.

#include <cstdint>
#include <string>

namespace engine {
class World;
} // namespace engine

namespace game {

std::uint64_t StateHash(const engine::World& world);
// The hash as 16 lower-case hex digits.
std::string StateHashText(const engine::World& world);

} // namespace game
