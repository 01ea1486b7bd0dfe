#pragma once
// The loading screen of the first scene: asks once for the privacy-policy consent, then fills the
// loading bar in fixed steps with its percentage label, shows the two banners for a few seconds
// and loads the menu scene.

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

class LoadingGame : public engine::Component {
public:
    engine::Ref<engine::Image> LoadingFillBar; // fill amount 0..1, raised by the loading steps
    engine::Ref<engine::Text> LoadingBarText;  // the percentage under the bar
    engine::Ref<engine::GameObject> Logo;
    engine::Ref<engine::GameObject> LoadingPanel; // holds the bar and its label
    engine::Ref<engine::GameObject> PrivacyPanel; // the consent question with its two buttons

    // The privacy-policy link of the consent panel; the panel stays open.
    void OnPrivacyPolicyButtonClick();
    // Stores the consent and starts loading.
    void OnPrivacyPolicyAcceptButtonClick();
    // The loading steps, the banners and the menu's load; started once per run.
    engine::Sequence LoadingMain();

protected:
    void Awake() override;
};

} // namespace game
