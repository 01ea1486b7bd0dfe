#pragma once
// The game's one facade over the ad network: interstitials behind a one-second notice, rewarded
// ads paid through the routing key, banner slots, the ads-removed switch and the consent-derived
// request settings. It lives for the whole run and survives scene loads. Failed loads retry on
// the scaled clock; nothing is reported to callers.

#include "ads/Banner_Admob.h"
#include "ads/RewardReceiver.h"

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
    std::string RewardedAdFor = "None";               // routing key; callers set it before a show
    int ReloadInterstitialAdAttempts = 0;
    bool IsMoveOn = false;
    int ReloadRewardedAdAttempts = 0;
    int ReloadRewardedInterstitialAdAttempts = 0;

    // Starts the notice and the interstitial; with ads removed lets the caller go on at once.
    void ShowInterstitial();
    // True once the caller of ShowInterstitial() may go on.
    bool MoveOnAfterAd() const { return IsMoveOn; }
    // A scene controller's receiver of rewards, registered when the controller is created; it
    // replaces the one its scene had before.
    static void RegisterRewardReceiver(RewardScene scene, RewardReceiver receiver);
    // Shows the rewarded ad; without one the present controller shows its no-ad message.
    void ShowRewardedVideoAd();
    void ShowRewardedInterstitialAd();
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
    static engine::PersistentInstance<AdsManager> instance;
    static std::array<RewardReceiver, 2> Receivers; // by RewardScene

    // The menu's receiver while its controller lives, else the level's; nullptr when neither.
    static const RewardReceiver* PresentReceiver();

    engine::MaxAdContentRating GetMaxAdContentRating() const;
    engine::AdRequest CreateAdmobAdRequest() const;
    bool AdsOn() const; // "IsAdRemoved" is "No"
    void OnInitializationComplete();
    void LoadInterstitialAd_Admob();
    void LoadRewardedAd_Admob();
    void LoadRewardedInterstitialAd_Admob();
    void OnInterstitialAdLoaded(std::shared_ptr<engine::InterstitialAd> ad,
                                std::optional<engine::AdError> error);
    void OnRewardedAdLoaded(std::shared_ptr<engine::RewardedAd> ad, std::optional<engine::AdError> error);
    void OnRewardedInterstitialAdLoaded(std::shared_ptr<engine::RewardedInterstitialAd> ad,
                                        std::optional<engine::AdError> error);
    // Cancels a pending retry of the load, counts the failure and schedules the next retry.
    void ScheduleRetry(const std::string& loadName, int& attempts, void (AdsManager::*load)());
    void RegisterInterstitialAdAdmobEventHandlers(engine::InterstitialAd& ad);
    void RegisterRewardedAdAdmobEventHandlers(engine::RewardedAd& ad);
    void RegisterRewardedInterstititialAdAdmobEventHandlers(engine::RewardedInterstitialAd& ad);
    engine::Sequence InterstitialHandler();
    void AfterAd();
    void RewardedVideoAdResult(bool result);
    Banner_Admob* Slot(int BannerIndex);
    // Wraps a handler for the network: it runs on the main thread, and only while this manager
    // lives, whatever thread the network calls back on.
    template <class Handler> auto OnMainThread(Handler handler);

    std::shared_ptr<engine::MainThreadQueue> Queue;
};

} // namespace game
