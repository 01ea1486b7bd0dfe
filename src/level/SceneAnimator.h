#pragma once
// A gate's opening, driven by the bool parameter "GateOpen": the "Door" child swings about its
// hinge (its own origin) to OpenAngle over Seconds of game time and back when the parameter
// clears. The door's collider follows, on a kinematic body.

#include "platform/engine/Component.h"

#include <map>
#include <string>

namespace game {

class SceneAnimator : public engine::Component {
public:
    float OpenAngle = -90.0f; // degrees about the hinge's up axis: away from the approach
    float Seconds = 1.0f;    // game time for a full swing

    void SetBool(const std::string& name, bool value) { Parameters[name] = value; }
    bool GetBool(const std::string& name) const;
    // 0 closed .. 1 open.
    float Openness() const { return Open; }

protected:
    void Update() override;

private:
    std::map<std::string, bool> Parameters;
    float Open = 0;
};

} // namespace game
