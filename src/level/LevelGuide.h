#pragma once
// Tells the player of a level what to do next, in the words of the input they use (touch,
// keyboard or pad): a hint line on foot, at the door, in the seat and on the road; the truck's
// speed and gear; and an arrow over the truck that points along the route to the parking zone,
// or to the trailer from any distance until it is coupled.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/ui/UiSystem.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace game {

class LevelGuide : public engine::Component {
public:
    enum class Step { OnFoot, AtTheDoor, EngineOff, Coupling, ChoosingCargo, LoadingCargo, Driving };

    engine::Ref<engine::Text> OnFootLabel, DoorLabel, GuideLabel, SpeedLabel;
    std::vector<engine::Ref<engine::Text>> CargoHintLabels; // on the cargo panels, over the guide line
    engine::Ref<engine::GameObject> RouteArrow;
    std::vector<engine::Ref<engine::GameObject>> CargoPanels;
    engine::Ref<engine::GameObject> LoadingCargoPanel;
    float ArrowHeight = 3.3f;      // metres over the truck's origin
    float AheadMetres = 12.0f;     // metres from the truck towards its target, at most half the way
    float LookAheadMetres = 18.0f; // the route point the arrow points at lies at least this far

    Step CurrentStep() const;
    // The hint for a step, a gear lever position (-1 reverse, 0 neutral, 1 drive) and an input.
    static std::string HintFor(Step step, int lever, engine::InputKind input);
    // The point the arrow points at: the trailer until coupled, else the first route point at
    // least LookAheadMetres ahead of the truck's nearest one (the parking zone's at the end).
    bool Target(engine::Vector3& target) const;
    // "42 km/h  D": whole km/h, never negative, and the lever's letter.
    static std::string SpeedText(float kmh, int lever);

protected:
    void LateUpdate() override;

private:
    int Lever() const;
    void PlaceArrow();
};

} // namespace game
