#pragma once
// The game's one facade over the ad network: interstitials behind a one-second notice, rewarded
// ads that pay what their request asks for, banner slots, the ads-removed switch and the
// consent-derived request settings. It lives for the whole run and survives scene loads. The
// three full-screen kinds share one load, retry and event flow; failed loads retry on the scaled
// clock; nothing is reported to callers.

#include "ads/Banner_Admob.h"
#include "ads/RewardRequest.h"

#include "platform/ads/AdNetwork.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/PersistentInstance.h"
#include "platform/engine/Ref.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class AdsManager : public engine::Component {
public:
    enum class MaximumAdContentRatting { G = 0, PG = 1, T = 2, MA = 3, Unspecified = 4 };

    // The live manager; creates a bare "AdsManager" object (no ids, slots or notice) when none
    // exists.
    static AdsManager& Instance();

    MaximumAdContentRatting Macr = MaximumAdContentRatting::MA;
    std::vector<Banner_Admob> bannerAd_Admob; // the game uses slots 0 and 1
    std::string InterstitialAdId_Admob;
    std::string RewardedAdId_Admob;
    std::string RewardedInterstitialAdId_Admob;
    std::shared_ptr<engine::InterstitialAd> interstitialAd_Admob;
    std::shared_ptr<engine::RewardedAd> rewardedAd_Admob;
    std::shared_ptr<engine::RewardedInterstitialAd> rewardedInterstitialAd_Admob;
    engine::Ref<engine::GameObject> AdMayAppearPanel; // shown while an interstitial is about to appear
    bool IsPrivacyPolicyAccepted = true;              // read once, at creation
    std::string RewardedAdFor = "None";               // the reward last asked for, for the record
    int ReloadInterstitialAdAttempts = 0;
    bool IsMoveOn = false;
    int ReloadRewardedAdAttempts = 0;
    int ReloadRewardedInterstitialAdAttempts = 0;

    // Starts the notice and the interstitial; with ads removed lets the caller go on at once.
    void ShowInterstitial();
    // True once the caller of ShowInterstitial() may go on.
    bool MoveOnAfterAd() const { return IsMoveOn; }
    // Shows the rewarded ad for the request; the reward goes to the request's payer while it
    // lives. Without an ad ready the payer's no-ad message shows and a new load starts.
    void ShowRewardedVideoAd(RewardRequest request);
    void ShowRewardedInterstitialAd(RewardRequest request);
    // Banner calls do nothing with ads removed or an index outside the slots.
    void ShowBanner_Admob(int BannerIndex);
    void HideBanner_Admob(int BannerIndex);
    void DestroyBanner_Admob(int BannerIndex);
    // Tells the UI where each banner slot shows, so that screens lay themselves out beside them
    // (the keep-out area of slot i is numbered i). Called once the slots are set.
    void ShareBannerAreas() const;
    // Turns banners and interstitials off for good; rewarded ads stay.
    void RemoveAds();
    bool IsRewardedInterstitialAdNull() const { return rewardedInterstitialAd_Admob == nullptr; }

protected:
    void Awake() override;
    void Start() override;

private:
    // What differs between the three full-screen kinds: their fields, their load operation's
    // name (the delayed retry's) and what the network's load of the kind is.
    template <class Ad> struct Kind;
    static const Kind<engine::InterstitialAd>& Interstitials();
    static const Kind<engine::RewardedAd>& RewardedVideos();
    static const Kind<engine::RewardedInterstitialAd>& RewardedInterstitials();

    static engine::PersistentInstance<AdsManager> instance;

    engine::MaxAdContentRating GetMaxAdContentRating() const;
    engine::AdRequest CreateAdmobAdRequest() const;
    bool AdsOn() const; // "IsAdRemoved" is "No"
    void OnInitializationComplete();
    void LoadInterstitialAd_Admob();
    void LoadRewardedAd_Admob();
    void LoadRewardedInterstitialAd_Admob();
    // The kind's load: the ad still held goes, a fresh request is sent.
    template <class Ad> void LoadAd(const Kind<Ad>& kind);
    // Keeps a loaded ad with its events, or counts the failure and schedules the next retry.
    template <class Ad>
    void OnAdLoaded(const Kind<Ad>& kind, std::shared_ptr<Ad> ad, std::optional<engine::AdError> error);
    // The closed and failed events both run `gone`: the ad is spent.
    template <class Ad> void RegisterEventHandlers(const Kind<Ad>& kind, Ad& ad);
    template <class Ad> void ShowRewarded(const Kind<Ad>& kind, RewardRequest request);
    engine::Sequence InterstitialHandler();
    void AfterAd();
    // Pays the request's reward when result is true, else shows its no-ad message; nothing once
    // its payer is gone.
    static void RewardedVideoAdResult(bool result, const RewardRequest& request);
    Banner_Admob* Slot(int BannerIndex);
    // Wraps a handler for the network: it runs on the main thread, and only while this manager
    // lives, whatever thread the network calls back on.
    template <class Handler> auto OnMainThread(Handler handler);

    std::shared_ptr<engine::MainThreadQueue> Queue;
};

} // namespace game
