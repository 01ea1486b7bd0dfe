#include "level/WaterParticle.h"

namespace game {

namespace {

// Deep water that fails the level, and the shallow water of a ford that the truck may cross.
bool IsWater(const engine::GameObject& other) {
    return other.Tag == "Water" || other.Tag == "Ford";
}

} // namespace

void WaterParticle::OnTriggerStay(engine::GameObject& other) {
    if (IsWater(other) && TireWater) TireWater->SetActive(true);
}

void WaterParticle::OnTriggerExit(engine::GameObject& other) {
    if (IsWater(other) && TireWater) TireWater->SetActive(false);
}

} // namespace game
