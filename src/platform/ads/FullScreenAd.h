#pragma once
// A loaded full-screen ad of the network and its events. The network may raise the events on any
// thread; a subscriber that touches the game passes them to the main thread first.

#include "platform/ads/AdTypes.h"

#include <functional>

namespace engine {

class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;

    // True while the ad is loaded, not destroyed and not yet shown.
    virtual bool CanShowAd() const = 0;
    // Releases the ad; it raises no further events.
    virtual void Destroy() = 0;

    std::function<void(const AdValue&)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
};

class InterstitialAd : public FullScreenAd {
public:
    virtual void Show() = 0;
};

// A rewarded ad: the callback runs when the player has earned the reward, before the close event.
class RewardedAd : public FullScreenAd {
public:
    virtual void Show(std::function<void(const Reward&)> onRewardEarned) = 0;
};

class RewardedInterstitialAd : public FullScreenAd {
public:
    virtual void Show(std::function<void(const Reward&)> onRewardEarned) = 0;
};

} // namespace engine
