#pragma once
// The settings panel's choices, shared by the menu and the level screen: the highlight of each
// group (sound, control type, control side, graphics), and the handlers that store a choice and
// apply it at once (master volume, the driving input mode, the renderer's quality level).

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class SettingsChoices {
public:
    engine::Ref<engine::GameObject> SoundOnGlow, SoundOffGlow;
    engine::Ref<engine::GameObject> TouchControlGlow, SteeringControlGlow, TiltControlGlow;
    engine::Ref<engine::GameObject> RightControlGlow, LeftControlGlow;
    engine::Ref<engine::GameObject> LowGlow, MediumGlow, HighGlow;

    // Shows the stored settings in the highlights and applies control type and graphics; a
    // stored code outside its group's table leaves that group as it is. A stored tilt is asked
    // of the system again, and falls back as a new pick of it does.
    void SetDefaultSettings();
    // Each handler acts only for its group's codes (sound 1/0; control 0 touch, 1 wheel, 2 tilt;
    // side 0 left, 1 right; graphics 0, 1, 2): highlight, apply, store. Any code plays the click.
    void OnSetSoundButtonClick(int s);
    void OnSetControlButtonClick(int c);
    void OnSetControlSideButtonClick(int s);
    void OnSetGraphicsButtonClick(int g);
    // Open the stored link when the game manager exists, then click (the link clicks too).
    void OnMoreGamesButtonClicked();
    void OnPrivacyButtonClicked();

    static constexpr const char* NoTiltText =
        "Tilt steering is not available here - the steering wheel steers";

private:
    // Asks the system for tilt readings; refused or absent, the steering wheel takes over
    // (stored and highlighted) with a quiet notice.
    void AskForTilt();
    bool ShowSound(int status);
    bool ShowControlType(int type);
    bool ShowControlSide(int side);
    bool ShowGraphics(int level);
};

} // namespace game
