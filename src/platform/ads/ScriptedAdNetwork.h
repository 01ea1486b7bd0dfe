#pragma once
// The stand-in ad network: serves house ads in-process, behaves as its settings say (fill,
// latency, show failures, late or missing initialisation, early closes, callbacks from another
// thread) and records every configuration and request it receives. It runs on its own real-time
// clock, advanced once a frame; tests drive it by script, the desktop presents what it shows.

#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdNetworkSettings.h"
#include "platform/engine/Random.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ScriptedAd;
class ScriptedBannerView;

class ScriptedAdNetwork : public AdNetwork {
public:
    // One request the network received, in order of arrival.
    struct RequestRecord {
        AdKind Kind = AdKind::Interstitial;
        std::string AdUnitId;
        AdRequest Request;
        double At = 0;     // network clock, real seconds
        int BannerId = -1; // the banner view loaded, for banner requests
    };
    // A banner view the game created, as it stands now.
    struct BannerRecord {
        int Id = 0;
        std::string AdUnitId;
        AdSize Size;
        AdPosition Position = AdPosition::Top;
        int Loads = 0;
        bool Filled = false;  // the last load filled
        bool Visible = false; // shown and not hidden
        bool Destroyed = false;
        bool OnScreen() const { return Filled && Visible && !Destroyed; }
    };
    // The full-screen ad on screen, if any.
    struct ShowingAd {
        AdKind Kind = AdKind::Interstitial;
        std::string AdUnitId;
        double OpenedAt = 0;
        bool RewardEarned = false;
        float SecondsUntilReward = 0; // 0 for interstitials and once earned
    };

    explicit ScriptedAdNetwork(AdNetworkSettings settings = {});
    ~ScriptedAdNetwork() override;

    AdNetworkSettings Settings; // read at every request and step; change at will

    // --- AdNetwork ----------------------------------------------------------------------------
    void SetRequestConfiguration(const RequestConfiguration& configuration) override;
    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    void LoadInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                            LoadCallback<InterstitialAd> onLoaded) override;
    void LoadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                        LoadCallback<RewardedAd> onLoaded) override;
    void LoadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                    LoadCallback<RewardedInterstitialAd> onLoaded) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override;

    // --- Clock and script ------------------------------------------------------------------------
    // Moves the network clock on and delivers what is due. Main thread.
    void Advance(float realSeconds);
    double Now() const { return Clock; }
    // Completes an initialisation that is pending (late or never); false when none is.
    bool CompleteInitialization();
    // The player closes the full-screen ad on screen (its close button); before the reward of a
    // rewarded kind this is an early close. False when nothing is showing.
    bool CloseShowingAd();

    // --- Records ---------------------------------------------------------------------------------
    const std::vector<RequestConfiguration>& Configurations() const { return ConfigurationLog; }
    const std::vector<RequestRecord>& Requests() const { return RequestLog; }
    std::vector<RequestRecord> RequestsOf(AdKind kind) const;
    int InitializeCalls() const { return InitCalls; }
    bool IsInitialized() const { return Initialized; }
    // Full-screen ads that opened on screen, per kind.
    int OpenedCount(AdKind kind) const;
    const std::optional<ShowingAd>& Showing() const { return ShowingNow; }
    std::vector<BannerRecord> Banners() const;
    // Banners currently on screen (filled, shown, not destroyed), in order of creation.
    std::vector<BannerRecord> BannersOnScreen() const;

private:
    friend class ScriptedAd;
    friend class ScriptedBannerView;
    struct Delivery {
        double Due;
        std::function<void()> Call;
    };
    struct Presentation {
        std::shared_ptr<ScriptedAd> Ad;
        std::function<void(const Reward&)> OnReward;
    };

    template <class Ad, class Made>
    void Load(AdKind kind, const std::string& adUnitId, const AdRequest& request, LoadCallback<Ad> onLoaded);
    void Schedule(float delay, std::function<void()> call);
    // Runs a callback on the thread the settings ask for.
    void Deliver(const std::function<void()>& call);
    bool Roll(float rate);
    void ShowAd(const std::shared_ptr<ScriptedAd>& ad, std::function<void(const Reward&)> onReward);
    void StepShowing();
    void CloseShowing();
    void LoadBanner(ScriptedBannerView& view, const AdRequest& request);
    void SetBannerVisible(int id, bool visible);
    void DestroyBanner(int id);
    BannerRecord* BannerById(int id);

    double Clock = 0;
    std::vector<Delivery> Pending;
    Random Rng;
    std::vector<RequestConfiguration> ConfigurationLog;
    std::vector<RequestRecord> RequestLog;
    std::vector<BannerRecord> BannerLog;
    std::vector<std::weak_ptr<ScriptedAd>> Ads;
    std::vector<std::weak_ptr<ScriptedBannerView>> Views;
    std::function<void(const InitializationStatus&)> PendingInit;
    int InitCalls = 0;
    bool Initialized = false;
    std::optional<Presentation> Presenting;
    std::optional<ShowingAd> ShowingNow;
    int Opened[3] = {0, 0, 0};
};

} // namespace engine
