#pragma once
// The guide line on the ground from the truck's coupling point back to the trailer's, drawn
// while the truck reverses onto its trailer: amber while the points are off line, green once
// they line up, with a dark border that keeps it readable on grass, snow, wet and night ground
// and a cross bar under the trailer's point. One mesh, rebuilt in place while shown, so it costs
// one draw call. Its object carries the MeshRenderer that draws it.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <memory>
#include <vector>

namespace engine {
class Mesh;
} // namespace engine

namespace game {

class CouplingGuide : public engine::Component {
public:
    engine::Color Off{1.0f, 0.72f, 0.15f, 1};   // off line
    engine::Color On{0.3f, 1.0f, 0.8f, 1};      // lined up: mint, apart from grass
    engine::Color Edge{0.04f, 0.05f, 0.08f, 1}; // the border
    float Width = 0.24f;                        // metres, the coloured strip
    float Border = 0.09f;                       // metres of border on either side
    float CrossBar = 1.3f;                      // metres, the bar across the line's trailer end

    // Lays the line on the ground between two points near the ground (each end and every metre
    // between follow the ground below) and shows it.
    void Show(engine::Vector3 from, engine::Vector3 to, bool linedUp);
    void Hide();
    bool IsShown() const;
    bool ShowsLinedUp() const { return LinedUp; }
    // The points the line follows now, truck end first (empty before it was first shown).
    const std::vector<engine::Vector3>& Path() const { return Points; }

protected:
    void Awake() override;

private:
    float GroundBelow(engine::Vector3 at) const;
    void AddStrip(const std::vector<engine::Vector3>& points, float width, float lift, engine::Color tint);

    std::shared_ptr<engine::Mesh> Line;
    std::vector<engine::Vector3> Points;
    bool LinedUp = false;
};

} // namespace game
