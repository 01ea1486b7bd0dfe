#pragma once
// The full-screen cross-promotion ad: takes the feed's prepared picture as soon as it is ready
// and lies hidden until the menu shows it. Its close button works only once the close countdown
// (real seconds, so it also runs while the game is frozen) has run out; tapping the picture
// opens the promoted game's store page at any time. Does nothing while ads are removed.

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Sequence.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <string>

namespace game {

class CPInterstitialAd : public engine::Component {
public:
    bool UseCountdownToCloseAd = true;
    float CountdownTime = 3;                       // real seconds before the close button works
    engine::Ref<engine::Image> BgImage;            // full-screen backdrop, enabled while shown
    engine::Ref<engine::GameObject> AdHolder;      // the picture and its buttons
    engine::Ref<engine::Image> AdImage;            // shows the picture
    engine::Ref<engine::Button> AdBtn;             // tapping the picture
    engine::Ref<engine::Button> AdCloseBtn;        // the close button
    engine::Ref<engine::GameObject> CloseIcon;     // visible once the ad may be closed
    engine::Ref<engine::GameObject> CountdownText; // carries the countdown label
    std::string AdStoreLink;
    bool IsAdCloseableNow = false;
    bool IsAdLoaded = false; // a picture is on AdImage and has not been shown yet
    engine::SequenceHandle CountdownCoObj;

    // True while ads are on and a picture is loaded.
    bool CanShowAd() const;
    // Shows the loaded ad over the screen; the caller asks CanShowAd() first.
    void ShowAd();
    void OnAdClick();
    void OnAdClose();
    // Hides the ad and clears its state.
    void BeforeAdLoadSetup();

protected:
    void Start() override;

private:
    engine::Sequence CheckForInterstitialAdCo();
    engine::Sequence CountdownCo();
};

} // namespace game
