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

namespace game {
namespace {
const std::string AdRemovedKey = "IsAdRemoved";
const std::string PrivacyKey = "IsPrivacyPolicyAccepted";
constexpr int MaxRetryExponent = 6; // retries wait at most 2^6 = 64 s

engine::PreferenceStore& Prefs() {
    return engine::World::Current().Service<engine::PreferenceStore>();
}
engine::AdNetwork& Network() {
    return engine::World::Current().Service<engine::AdNetwork>();
}

float RetryDelaySeconds(int attempts) {
    return static_cast<float>(std::pow(2.0, std::min(MaxRetryExponent, attempts)));
}
} // namespace

engine::PersistentInstance<AdsManager> AdsManager::instance;
std::array<RewardReceiver, 2> AdsManager::Receivers;

AdsManager& AdsManager::Instance() {
    if (AdsManager* live = instance.Get()) return *live;
    engine::GameObject& object = engine::World::Current().CreateGameObject("AdsManager");
    AdsManager& created = object.AddComponent<AdsManager>();
    // Inside a scene build it wakes later; it is the instance from now on.
    instance.Claim(created);
    return created;
}

template <class Handler> auto AdsManager::OnMainThread(Handler handler) {
    return [queue = Queue, self = engine::Ref<AdsManager>(this), handler](auto&&... args) {
        auto run = [self, handler,
                    values = std::make_tuple(std::decay_t<decltype(args)>(args)...)]() mutable {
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
    if (!Prefs().HasKey(AdRemovedKey)) Prefs().SetString(AdRemovedKey, "No");
    IsPrivacyPolicyAccepted = Prefs().GetString(PrivacyKey, "Yes") == "Yes";
}

void AdsManager::Start() {
    engine::RequestConfiguration configuration;
    configuration.MaxRating = GetMaxAdContentRating();
    configuration.SameAppKeyEnabled = IsPrivacyPolicyAccepted;
    configuration.ChildDirected = engine::TagForChildDirectedTreatment::False;
    Network().SetRequestConfiguration(configuration);
    Network().Initialize(OnMainThread(
        [](AdsManager& self, const engine::InitializationStatus&) { self.OnInitializationComplete(); }));
}

void AdsManager::OnInitializationComplete() {
    if (Prefs().GetString(AdRemovedKey) == "No") {
        // Slots loaded here may run before the player answers: a missing key counts as no consent.
        bool consent = Prefs().GetString(PrivacyKey, "No") == "Yes";
        for (Banner_Admob& slot : bannerAd_Admob) {
            slot.IsPrivacyPolicyAcceptedBanner = consent;
            slot.LoadBannerAd();
        }
        LoadInterstitialAd_Admob();
    }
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
    case MaximumAdContentRatting::Unspecified:
        break;
    }
    return engine::MaxAdContentRating::Unspecified;
}

engine::AdRequest AdsManager::CreateAdmobAdRequest() const {
    return MakeAdRequest(IsPrivacyPolicyAccepted);
}

bool AdsManager::AdsOn() const {
    return Prefs().GetString(AdRemovedKey) == "No";
}

// --- Loads and retries ------------------------------------------------------------------------------

void AdsManager::LoadInterstitialAd_Admob() {
    if (!AdsOn()) return;
    if (interstitialAd_Admob) {
        interstitialAd_Admob->Destroy();
        interstitialAd_Admob.reset();
    }
    Network().LoadInterstitialAd(InterstitialAdId_Admob, CreateAdmobAdRequest(),
                                 OnMainThread([](AdsManager& self, std::shared_ptr<engine::InterstitialAd> ad,
                                                 std::optional<engine::AdError> error) {
                                     self.OnInterstitialAdLoaded(std::move(ad), std::move(error));
                                 }));
}

void AdsManager::LoadRewardedAd_Admob() {
    if (rewardedAd_Admob) {
        rewardedAd_Admob->Destroy();
        rewardedAd_Admob.reset();
    }
    Network().LoadRewardedAd(RewardedAdId_Admob, CreateAdmobAdRequest(),
                             OnMainThread([](AdsManager& self, std::shared_ptr<engine::RewardedAd> ad,
                                             std::optional<engine::AdError> error) {
                                 self.OnRewardedAdLoaded(std::move(ad), std::move(error));
                             }));
}

void AdsManager::LoadRewardedInterstitialAd_Admob() {
    if (rewardedInterstitialAd_Admob) {
        rewardedInterstitialAd_Admob->Destroy();
        rewardedInterstitialAd_Admob.reset();
    }
    Network().LoadRewardedInterstitialAd(
        RewardedInterstitialAdId_Admob, CreateAdmobAdRequest(),
        OnMainThread([](AdsManager& self, std::shared_ptr<engine::RewardedInterstitialAd> ad,
                        std::optional<engine::AdError> error) {
            self.OnRewardedInterstitialAdLoaded(std::move(ad), std::move(error));
        }));
}

// Keeps at most one ad of a kind: one that arrives while another is held replaces it.
template <class Ad> static void Keep(std::shared_ptr<Ad>& field, std::shared_ptr<Ad> ad) {
    if (field && field != ad) field->Destroy();
    field = std::move(ad);
}

void AdsManager::OnInterstitialAdLoaded(std::shared_ptr<engine::InterstitialAd> ad,
                                        std::optional<engine::AdError> error) {
    if (!ad || error)
        return ScheduleRetry("LoadInterstitialAd_Admob", ReloadInterstitialAdAttempts,
                             &AdsManager::LoadInterstitialAd_Admob);
    ReloadInterstitialAdAttempts = 0;
    if (IsInvoking("LoadInterstitialAd_Admob")) CancelInvoke("LoadInterstitialAd_Admob");
    Keep(interstitialAd_Admob, std::move(ad));
    RegisterInterstitialAdAdmobEventHandlers(*interstitialAd_Admob);
}

void AdsManager::OnRewardedAdLoaded(std::shared_ptr<engine::RewardedAd> ad,
                                    std::optional<engine::AdError> error) {
    if (!ad || error)
        return ScheduleRetry("LoadRewardedAd_Admob", ReloadRewardedAdAttempts,
                             &AdsManager::LoadRewardedAd_Admob);
    ReloadRewardedAdAttempts = 0;
    if (IsInvoking("LoadRewardedAd_Admob")) CancelInvoke("LoadRewardedAd_Admob");
    Keep(rewardedAd_Admob, std::move(ad));
    RegisterRewardedAdAdmobEventHandlers(*rewardedAd_Admob);
}

void AdsManager::OnRewardedInterstitialAdLoaded(std::shared_ptr<engine::RewardedInterstitialAd> ad,
                                                std::optional<engine::AdError> error) {
    if (!ad || error)
        return ScheduleRetry("LoadRewardedInterstitialAd_Admob", ReloadRewardedInterstitialAdAttempts,
                             &AdsManager::LoadRewardedInterstitialAd_Admob);
    ReloadRewardedInterstitialAdAttempts = 0;
    if (IsInvoking("LoadRewardedInterstitialAd_Admob")) CancelInvoke("LoadRewardedInterstitialAd_Admob");
    Keep(rewardedInterstitialAd_Admob, std::move(ad));
    RegisterRewardedInterstititialAdAdmobEventHandlers(*rewardedInterstitialAd_Admob);
}

void AdsManager::ScheduleRetry(const std::string& loadName, int& attempts, void (AdsManager::*load)()) {
    if (IsInvoking(loadName)) CancelInvoke(loadName);
    ++attempts;
    // A delayed call runs on the scaled clock: no retries while the game is paused.
    Invoke(loadName, RetryDelaySeconds(attempts), [this, load] { (this->*load)(); });
}

// --- Events --------------------------------------------------------------------------------------------

void AdsManager::RegisterInterstitialAdAdmobEventHandlers(engine::InterstitialAd& ad) {
    ad.OnAdPaid = [](const engine::AdValue&) {};
    ad.OnAdImpressionRecorded = [] {};
    ad.OnAdClicked = [] {};
    ad.OnAdFullScreenContentOpened = [] {};
    ad.OnAdFullScreenContentClosed = OnMainThread([](AdsManager& self) {
        self.AfterAd();
        self.LoadInterstitialAd_Admob();
    });
    ad.OnAdFullScreenContentFailed = OnMainThread([](AdsManager& self, const engine::AdError&) {
        self.AfterAd();
        self.LoadInterstitialAd_Admob();
    });
}

void AdsManager::RegisterRewardedAdAdmobEventHandlers(engine::RewardedAd& ad) {
    ad.OnAdPaid = [](const engine::AdValue&) {};
    ad.OnAdImpressionRecorded = [] {};
    ad.OnAdClicked = [] {};
    ad.OnAdFullScreenContentOpened = [] {};
    ad.OnAdFullScreenContentClosed = OnMainThread([](AdsManager& self) { self.LoadRewardedAd_Admob(); });
    ad.OnAdFullScreenContentFailed =
        OnMainThread([](AdsManager& self, const engine::AdError&) { self.LoadRewardedAd_Admob(); });
}

void AdsManager::RegisterRewardedInterstititialAdAdmobEventHandlers(engine::RewardedInterstitialAd& ad) {
    ad.OnAdPaid = [](const engine::AdValue&) {};
    ad.OnAdImpressionRecorded = [] {};
    ad.OnAdClicked = [] {};
    ad.OnAdFullScreenContentOpened = [] {};
    ad.OnAdFullScreenContentClosed =
        OnMainThread([](AdsManager& self) { self.LoadRewardedInterstitialAd_Admob(); });
    ad.OnAdFullScreenContentFailed = OnMainThread(
        [](AdsManager& self, const engine::AdError&) { self.LoadRewardedInterstitialAd_Admob(); });
}

// --- Interstitials ----------------------------------------------------------------------------------------

void AdsManager::ShowInterstitial() {
    if (AdsOn())
        StartSequence(InterstitialHandler());
    else
        AfterAd();
}

engine::Sequence AdsManager::InterstitialHandler() {
    IsMoveOn = false;
    if (AdMayAppearPanel) AdMayAppearPanel->SetActive(true);
    co_await engine::WaitForSecondsRealtime(1.0f);
    if (interstitialAd_Admob && interstitialAd_Admob->CanShowAd()) {
        interstitialAd_Admob->Show(); // the closed or failed event lets the caller go on
    } else {
        AfterAd();
        LoadInterstitialAd_Admob();
    }
}

void AdsManager::AfterAd() {
    if (AdMayAppearPanel) AdMayAppearPanel->SetActive(false);
    IsMoveOn = true;
}

// --- Rewarded ads ------------------------------------------------------------------------------------------

void AdsManager::ShowRewardedVideoAd() {
    if (rewardedAd_Admob && rewardedAd_Admob->CanShowAd()) {
        rewardedAd_Admob->Show(
            OnMainThread([](AdsManager& self, const engine::Reward&) { self.RewardedVideoAdResult(true); }));
        return;
    }
    RewardedVideoAdResult(false);
    LoadRewardedAd_Admob();
}

void AdsManager::ShowRewardedInterstitialAd() {
    if (rewardedInterstitialAd_Admob && rewardedInterstitialAd_Admob->CanShowAd()) {
        rewardedInterstitialAd_Admob->Show(
            OnMainThread([](AdsManager& self, const engine::Reward&) { self.RewardedVideoAdResult(true); }));
        return;
    }
    RewardedVideoAdResult(false);
    LoadRewardedInterstitialAd_Admob();
}

void AdsManager::RegisterRewardReceiver(RewardScene scene, RewardReceiver receiver) {
    Receivers[static_cast<size_t>(scene)] = std::move(receiver);
}

const RewardReceiver* AdsManager::PresentReceiver() {
    for (RewardScene scene : {RewardScene::Menu, RewardScene::Level}) {
        const RewardReceiver& receiver = Receivers[static_cast<size_t>(scene)];
        if (receiver.Controller) return &receiver;
    }
    return nullptr;
}

void AdsManager::RewardedVideoAdResult(bool result) {
    const RewardReceiver* receiver = PresentReceiver();
    if (!receiver) return;
    // A copy runs, so a handler that registers a new receiver does not end itself mid-call.
    std::function<void()> call;
    if (!result) {
        call = receiver->ShowNoAdMessage;
    } else if (auto reward = receiver->Rewards.find(RewardedAdFor); reward != receiver->Rewards.end()) {
        call = reward->second;
    }
    if (call) call();
}

// --- Banners
// -------------------------------------------------------------------------------------------------

Banner_Admob* AdsManager::Slot(int BannerIndex) {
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
    HideBanner_Admob(0);
    Prefs().SetString(AdRemovedKey, "Yes");
    Prefs().Save(); // bought: kept even if the game is killed next
}

} // namespace game
