/*
 * Keeps one ad of each full-screen kind ready, drives the banner slots and stores the ads-removed
 * switch. Awake sets up the main-thread queue and the preferences, Start configures and starts the
 * network, and the first loads wait for its completion callback. From then on LoadAd sends a
 * request, OnAdLoaded keeps the ad or schedules a retry, a show uses the ad, and its closed or
 * failed event loads the next. Tables of member pointers let one set of templates serve the three
 * kinds. Network callbacks that touch the manager pass through OnMainThread first.
 */
#include "ads/AdsManager.h"

#include "ads/AdRequests.h"

#include "platform/ads/AdOverlay.h"
#include "platform/engine/MainThreadQueueSystem.h"
#include "platform/engine/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <type_traits>
#include <utility>

namespace game {
namespace {
// Holds "No" while ads are on. The checks compare with "No", so whatever else is stored counts as
// removed.
const std::string AdRemovedKey = "IsAdRemoved";
const std::string PrivacyKey = "IsPrivacyPolicyAccepted";
constexpr int MaxRetryExponent = 6; // retries wait at most 2^6 = 64 s

engine::PreferenceStore& Prefs() {
    return engine::World::Current().Service<engine::PreferenceStore>();
}
engine::AdNetwork& Network() {
    return engine::World::Current().Service<engine::AdNetwork>();
}

// The failure is counted before this is called, so the first retry waits 2 s, the third 8 s, and
// the sixth and later ones 64 s.
float RetryDelaySeconds(int attempts) {
    return static_cast<float>(std::pow(2.0, std::min(MaxRetryExponent, attempts)));
}
} // namespace

engine::PersistentInstance<AdsManager> AdsManager::instance;

// Member pointers rather than references: the tables are static and shared, and each use names the
// manager it applies to, as in this->*kind.Held.
template <class Ad> struct AdsManager::Kind {
    using NetworkLoad = void (engine::AdNetwork::*)(const std::string&, const engine::AdRequest&,
                                                    engine::AdNetwork::LoadCallback<Ad>);
    std::shared_ptr<Ad> AdsManager::*Held;
    int AdsManager::*ReloadAttempts;
    std::string AdsManager::*AdUnitId;
    const char* LoadName; // the delayed retry's name
    // Retries and reloads go through this method, not straight to LoadAd, so that an interstitial
    // retry meets the ads-removed check again.
    void (AdsManager::*Load)();
    NetworkLoad LoadOnNetwork;
    void (*Gone)(AdsManager&); // after the ad closed or failed to show
};

const AdsManager::Kind<engine::InterstitialAd>& AdsManager::Interstitials() {
    // An interstitial has a caller waiting for IsMoveOn, so its Gone must run AfterAd besides
    // loading the next ad. The rewarded kinds have no such caller and just reload.
    static const Kind<engine::InterstitialAd> kind{&AdsManager::interstitialAd_Admob,
                                                   &AdsManager::ReloadInterstitialAdAttempts,
                                                   &AdsManager::InterstitialAdId_Admob,
                                                   "LoadInterstitialAd_Admob",
                                                   &AdsManager::LoadInterstitialAd_Admob,
                                                   &engine::AdNetwork::LoadInterstitialAd,
                                                   [](AdsManager& self) {
                                                       self.AfterAd();
                                                       self.LoadInterstitialAd_Admob();
                                                   }};
    return kind;
}

const AdsManager::Kind<engine::RewardedAd>& AdsManager::RewardedVideos() {
    static const Kind<engine::RewardedAd> kind{&AdsManager::rewardedAd_Admob,
                                               &AdsManager::ReloadRewardedAdAttempts,
                                               &AdsManager::RewardedAdId_Admob,
                                               "LoadRewardedAd_Admob",
                                               &AdsManager::LoadRewardedAd_Admob,
                                               &engine::AdNetwork::LoadRewardedAd,
                                               [](AdsManager& self) { self.LoadRewardedAd_Admob(); }};
    return kind;
}

const AdsManager::Kind<engine::RewardedInterstitialAd>& AdsManager::RewardedInterstitials() {
    static const Kind<engine::RewardedInterstitialAd> kind{
        &AdsManager::rewardedInterstitialAd_Admob,
        &AdsManager::ReloadRewardedInterstitialAdAttempts,
        &AdsManager::RewardedInterstitialAdId_Admob,
        "LoadRewardedInterstitialAd_Admob",
        &AdsManager::LoadRewardedInterstitialAd_Admob,
        &engine::AdNetwork::LoadRewardedInterstitialAd,
        [](AdsManager& self) { self.LoadRewardedInterstitialAd_Admob(); }};
    return kind;
}

AdsManager& AdsManager::Instance() {
    if (AdsManager* live = instance.Get()) return *live;
    engine::GameObject& object = engine::World::Current().CreateGameObject("AdsManager");
    AdsManager& created = object.AddComponent<AdsManager>();
    // Inside a scene build it wakes later; it is the instance from now on.
    instance.Claim(created);
    return created;
}

// The returned wrapper may be called on a network thread. It copies the arguments by value into a
// tuple, since a reference such as const AdError& may be dead by the time the queue runs the work.
// It also shares ownership of the queue, so posting still works after the manager is gone. Queue
// must be set before wrapping, which Awake does.
template <class Handler> auto AdsManager::OnMainThread(Handler handler) {
    return [queue = Queue, self = engine::Ref<AdsManager>(this), handler](auto&&... args) {
        auto run = [self, handler,
                    values = std::make_tuple(std::decay_t<decltype(args)>(args)...)]() mutable {
            // Looked up when the work runs, not when the network calls: the manager may be
            // destroyed between the two.
            AdsManager* manager = self.Get();
            if (!manager) return;
            std::apply([&](auto&... unpacked) { handler(*manager, unpacked...); }, values);
        };
        queue->RunOnMainThread(std::move(run));
    };
}

// --- Creation and network set-up -----------------------------------------------------------------

void AdsManager::Awake() {
    if (!instance.Claim(*this)) return;
    Queue = engine::InstallMainThreadQueue(GetWorld());
    // A first run has no key. Without this default the comparisons with "No" would depend on what
    // a missing key reads as.
    if (!Prefs().HasKey(AdRemovedKey)) Prefs().SetString(AdRemovedKey, "No");
    IsPrivacyPolicyAccepted = Prefs().GetString(PrivacyKey, "Yes") == "Yes";
}

void AdsManager::Start() {
    engine::RequestConfiguration configuration;
    configuration.MaxRating = GetMaxAdContentRating();
    configuration.SameAppKeyEnabled = IsPrivacyPolicyAccepted;
    configuration.ChildDirected = engine::TagForChildDirectedTreatment::False;
    // Set before Initialize, whose completion sends the first requests, so that those already fall
    // under the rating and consent settings.
    Network().SetRequestConfiguration(configuration);
    Network().Initialize(OnMainThread(
        [](AdsManager& self, const engine::InitializationStatus&) { self.OnInitializationComplete(); }));
}

void AdsManager::OnInitializationComplete() {
    if (Prefs().GetString(AdRemovedKey) == "No") {
        // Slots loaded here may run before the player answers: a missing key counts as no consent.
        bool consent = Prefs().GetString(PrivacyKey, "No") == "Yes";
        // Banner slots build their own requests from their own flag, so consent has to be written
        // before LoadBannerAd.
        for (Banner_Admob& slot : bannerAd_Admob) {
            slot.IsPrivacyPolicyAcceptedBanner = consent;
            slot.LoadBannerAd();
        }
        LoadInterstitialAd_Admob();
    }
    // Outside the check above: rewarded ads stay available to a player who removed the others.
    LoadRewardedAd_Admob();
    LoadRewardedInterstitialAd_Admob();
}

engine::MaxAdContentRating AdsManager::GetMaxAdContentRating() const {
    switch (Macr) {
    case MaximumAdContentRatting::G:
        return engine::MaxAdContentRating::G;
    case MaximumAdContentRatting::PG:
        return engine::MaxAdContentRating::PG;
    case MaximumAdContentRatting::T:
        return engine::MaxAdContentRating::T;
    case MaximumAdContentRatting::MA:
        return engine::MaxAdContentRating::MA;
    // No default case, so a compiler can warn when a new rating is left out; a value outside the
    // enum also ends up as Unspecified.
    case MaximumAdContentRatting::Unspecified:
        break;
    }
    return engine::MaxAdContentRating::Unspecified;
}

engine::AdRequest AdsManager::CreateAdmobAdRequest() const {
    return MakeAdRequest(IsPrivacyPolicyAccepted);
}

// Read from the preferences on each call, so RemoveAds takes effect at once, even for a retry that
// is already scheduled.
bool AdsManager::AdsOn() const {
    return Prefs().GetString(AdRemovedKey) == "No";
}

// --- Loads, retries and events --------------------------------------------------------------------

void AdsManager::LoadInterstitialAd_Admob() {
    // If ads are removed while a retry waits, the retry ends here and schedules no other.
    if (AdsOn()) LoadAd(Interstitials());
}

void AdsManager::LoadRewardedAd_Admob() {
    LoadAd(RewardedVideos());
}

void AdsManager::LoadRewardedInterstitialAd_Admob() {
    LoadAd(RewardedInterstitials());
}

template <class Ad> void AdsManager::LoadAd(const Kind<Ad>& kind) {
    std::shared_ptr<Ad>& held = this->*kind.Held;
    // The old ad goes before the new request is sent, so nothing is held until the answer arrives.
    // A show in that gap takes the no-ad path.
    if (held) {
        held->Destroy();
        held.reset();
    }
    const Kind<Ad>* loaded = &kind; // the kinds are static: the callback may outlive this call
    (Network().*kind.LoadOnNetwork)(this->*kind.AdUnitId, CreateAdmobAdRequest(),
                                    OnMainThread([loaded](AdsManager& self, std::shared_ptr<Ad> ad,
                                                          std::optional<engine::AdError> error) {
                                        self.OnAdLoaded(*loaded, std::move(ad), std::move(error));
                                    }));
}

template <class Ad>
void AdsManager::OnAdLoaded(const Kind<Ad>& kind, std::shared_ptr<Ad> ad,
                            std::optional<engine::AdError> error) {
    // Loads can overlap: a show without an ad starts one while a retry is still waiting. Whichever
    // answer comes first cancels that retry, so a kind has at most one pending.
    if (IsInvoking(kind.LoadName)) CancelInvoke(kind.LoadName);
    int& attempts = this->*kind.ReloadAttempts;
    // An error counts as a failure even if an ad came with it.
    if (!ad || error) {
        ++attempts;
        // A delayed call runs on the scaled clock: no retries while the game is paused.
        void (AdsManager::*load)() = kind.Load;
        Invoke(kind.LoadName, RetryDelaySeconds(attempts), [this, load] { (this->*load)(); });
        return;
    }
    // The next failure after a success starts again at a 2 s wait.
    attempts = 0;
    // At most one ad of a kind: one that arrives while another is held replaces it.
    std::shared_ptr<Ad>& held = this->*kind.Held;
    // The same object delivered twice must not be destroyed just before it is kept.
    if (held && held != ad) held->Destroy();
    held = std::move(ad);
    // Uses the held pointer, because `ad` has been moved from.
    RegisterEventHandlers(kind, *held);
}

template <class Ad> void AdsManager::RegisterEventHandlers(const Kind<Ad>& kind, Ad& ad) {
    ad.OnAdPaid = [](const engine::AdValue&) {};
    ad.OnAdImpressionRecorded = [] {};
    ad.OnAdClicked = [] {};
    ad.OnAdFullScreenContentOpened = [] {};
    void (*gone)(AdsManager&) = kind.Gone;
    // A failed show has to run the same step as a close: for an interstitial it is what hides the
    // notice and sets IsMoveOn, and without it the caller would wait on.
    ad.OnAdFullScreenContentClosed = OnMainThread([gone](AdsManager& self) { gone(self); });
    ad.OnAdFullScreenContentFailed =
        OnMainThread([gone](AdsManager& self, const engine::AdError&) { gone(self); });
}

// --- Interstitials ----------------------------------------------------------------------------------------

void AdsManager::ShowInterstitial() {
    if (AdsOn())
        StartSequence(InterstitialHandler());
    else
        AfterAd();
}

engine::Sequence AdsManager::InterstitialHandler() {
    // Clears the true left by the previous ad, which would otherwise let the caller go on before
    // this one is over.
    IsMoveOn = false;
    if (AdMayAppearPanel) AdMayAppearPanel->SetActive(true);
    // Real time, so the notice also runs out while the game clock is stopped.
    co_await engine::WaitForSecondsRealtime(1.0f);
    // Tested after the wait, since the held ad can be replaced or dropped during that second.
    if (interstitialAd_Admob && interstitialAd_Admob->CanShowAd()) {
        interstitialAd_Admob->Show(); // the closed or failed event lets the caller go on
    } else {
        AfterAd();
        LoadInterstitialAd_Admob();
    }
}

// The one place that releases the caller. Running it twice does no harm, and a manager without a
// notice panel skips that part.
void AdsManager::AfterAd() {
    if (AdMayAppearPanel) AdMayAppearPanel->SetActive(false);
    IsMoveOn = true;
}

// --- Rewarded ads ------------------------------------------------------------------------------------------

void AdsManager::ShowRewardedVideoAd(RewardRequest request) {
    ShowRewarded(RewardedVideos(), std::move(request));
}

void AdsManager::ShowRewardedInterstitialAd(RewardRequest request) {
    ShowRewarded(RewardedInterstitials(), std::move(request));
}

template <class Ad> void AdsManager::ShowRewarded(const Kind<Ad>& kind, RewardRequest request) {
    // Recorded before the ad is checked, so it names the last request even when no ad was shown.
    RewardedAdFor = request.For;
    std::shared_ptr<Ad>& held = this->*kind.Held;
    if (held && held->CanShowAd()) {
        // The closure owns the request until the reward arrives. If the ad closes without a reward
        // event, neither the reward nor the no-ad message runs. The next load comes from the
        // closed event, not from here.
        held->Show(OnMainThread([request = std::move(request)](AdsManager&, const engine::Reward&) {
            RewardedVideoAdResult(true, request);
        }));
        return;
    }
    // Also reached when an ad is held but can no longer be shown; the load that follows destroys
    // it and asks for a new one.
    RewardedVideoAdResult(false, request);
    (this->*kind.Load)();
}

void AdsManager::RewardedVideoAdResult(bool result, const RewardRequest& request) {
    if (!request.Payer) return; // its scene is gone: the reward and the message with it
    // A copy runs, so a handler that ends the request's owner does not end itself mid-call.
    std::function<void()> call = result ? request.Pay : request.ShowNoAdMessage;
    // Either handler may be left empty, and calling an empty std::function would throw.
    if (call) call();
}

// --- Banners
// -------------------------------------------------------------------------------------------------

Banner_Admob* AdsManager::Slot(int BannerIndex) {
    // With two slots, indexes 0 and 1 pass while -1 and 2 give null. The pointer returned goes
    // into the vector, so it must not be kept across a change to the slots.
    if (!AdsOn() || BannerIndex < 0 || BannerIndex >= static_cast<int>(bannerAd_Admob.size())) return nullptr;
    return &bannerAd_Admob[static_cast<size_t>(BannerIndex)];
}

void AdsManager::ShowBanner_Admob(int BannerIndex) {
    if (Banner_Admob* slot = Slot(BannerIndex)) slot->ShowBanner();
}

void AdsManager::HideBanner_Admob(int BannerIndex) {
    if (Banner_Admob* slot = Slot(BannerIndex)) slot->HideBanner();
}

void AdsManager::ShareBannerAreas() const {
    // A world without a UI system has no layout to inform, so the call ends quietly.
    auto* ui = GetWorld().FindService<engine::UiSystem>();
    if (!ui) return;
    for (size_t i = 0; i < bannerAd_Admob.size(); ++i)
        ui->SetKeepOut(static_cast<int>(i),
                       engine::AdOverlay::BannerArea(bannerAd_Admob[i].GetBannerPosition(),
                                                     bannerAd_Admob[i].GetBannerAdSize()));
}

void AdsManager::DestroyBanner_Admob(int BannerIndex) {
    if (Banner_Admob* slot = Slot(BannerIndex)) slot->DestroyBanner();
}

void AdsManager::RemoveAds() {
    // Must come before the switch is written: afterwards Slot returns null and the hide would do
    // nothing.
    HideBanner_Admob(0);
    Prefs().SetString(AdRemovedKey, "Yes");
    Prefs().Save(); // bought: kept even if the game is killed next
}

} // namespace game
