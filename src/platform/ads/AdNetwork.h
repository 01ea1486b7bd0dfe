#pragma once
// The mobile ad network as the game sees it: configuration, initialisation, loading of the three
// full-screen kinds and banner views. Callbacks may arrive later and on another thread; a failed
// load reaches its callback with no ad and an error, never as an exception.

#include "platform/ads/AdRequest.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/FullScreenAd.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class AdNetwork {
public:
    template <class Ad>
    using LoadCallback = std::function<void(std::shared_ptr<Ad> ad, std::optional<AdError> error)>;

    virtual ~AdNetwork() = default;

    // Becomes the configuration of every later request.
    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
    // Starts the network; the callback runs when it is ready (late, or never when unreachable).
    virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;

    virtual void LoadInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                    LoadCallback<InterstitialAd> onLoaded) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                                LoadCallback<RewardedAd> onLoaded) = 0;
    virtual void LoadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                            LoadCallback<RewardedInterstitialAd> onLoaded) = 0;

    // A new, hidden and empty banner view; the caller owns it.
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
};

} // namespace engine
