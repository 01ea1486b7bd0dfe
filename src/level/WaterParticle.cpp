#include "level/WaterParticle.h"

namespace game {

void WaterParticle::OnTriggerStay(engine::GameObject& other) {
    if (other.Tag == "Water" && TireWater) TireWater->SetActive(true);
}

void WaterParticle::OnTriggerExit(engine::GameObject& other) {
    if (other.Tag == "Water" && TireWater) TireWater->SetActive(false);
}

} // namespace game
