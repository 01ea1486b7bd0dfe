#pragma once
// A screen effect for a button, badge or logo, chosen per object: an endless scale or position
// shake, an endless punch, blinking, or a one-time logo punch. The shakes and the punch run on
// real time, so they keep moving on a paused screen; blinking and the logo punch on game time.

#include "platform/engine/Component.h"

namespace engine {
class Image;
}

namespace game {

class UIActionManager : public engine::Component {
public:
    enum class ActionType {
        DONOTHING = 0,
        ShakeScale = 1,
        ShakePosition = 2,
        PUNCH = 3,
        BLINKEYEFAST = 4,
        BLINKEYESLOW = 5,
        PUNCHLOGO = 6,
    };

    ActionType actionType = ActionType::DONOTHING;
    float Duration = 2;     // shakes: seconds of one cycle
    float Strength = 0.1f;  // shakes: largest offset
    int Vibrato = 10;       // shakes: oscillations per cycle
    float Randomness = 90;  // shakes: degrees
    float PDuration = 0.8f; // punch: seconds of one cycle
    int PVibrato = 10;      // punch: swings per cycle
    float PElasticity = 1;  // punch: 0..1

    void ShakeScale();
    void ShakePosition();
    void Punch();
    // Switches the object's image on or off; nothing without an image.
    void BlinkEye();
    void PunchLogo();
    // A short press-like swell of the parent, undone 0.2 s later.
    void DoScale();
    void ResetScale();
    void DoNothing();

protected:
    void OnEnable() override;
    // Stops this object's animations where they are; blinking and a pending logo punch go on.
    void OnDisable() override;

private:
    engine::Image* OwnImage() const;
};

} // namespace game
