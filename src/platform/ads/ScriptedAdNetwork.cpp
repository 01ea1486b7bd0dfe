/*
 * Simulates an ad network on its own clock, with fills and failures decided by the settings and a
 * seeded generator. Loads, initialisation and show events are queued by Schedule; Advance runs
 * those that are due, then moves the ad on screen towards its reward and close. Without calls to
 * Advance the queue stands still. Ads and banner views reach the network through a plain pointer
 * that the destructor clears, while the network tracks them weakly and owns an ad just while
 * presenting it or holding a queued call for it. Requests, configurations and banners are logged
 * as they come.
 */
#include "platform/ads/ScriptedAdNetwork.h"

#include <algorithm>
#include <thread>

namespace engine {
namespace {
// Absorbs rounding in the summed steps: at clock 2.0 a call due at 2.0000005 runs now instead of
// waiting one more step.
constexpr double ClockEpsilon = 1e-6;
constexpr int NoFillCode = 3;
constexpr int ShowFailedCode = 1;

// Index into the Opened counters: 0, 1 and 2 for the full-screen kinds. Banner would be clamped
// onto slot 2, so OpenedCount answers for it before coming here.
int KindIndex(AdKind kind) {
    return std::min(static_cast<int>(kind), 2);
}
} // namespace

// What the network knows of one full-screen ad it served, whatever its kind.
class ScriptedAd {
public:
    ScriptedAd(ScriptedAdNetwork* network, AdKind kind, std::string adUnitId)
        : Network(network), Kind(kind), AdUnitId(std::move(adUnitId)) {}
    virtual ~ScriptedAd() = default;
    // The public face whose events the network raises.
    virtual FullScreenAd& Events() = 0;
    // An ad is good for one show. Once the network is gone this is false too, so CanShowAd turns
    // false on ads the game still holds.
    bool Showable() const { return Network && !Shown && !Destroyed; }
    // The caller passes its own shared pointer so that the presentation and the queued events keep
    // the ad alive, even if the game drops it while it is on screen.
    void RequestShow(const std::shared_ptr<ScriptedAd>& self, std::function<void(const Reward&)> onReward) {
        if (Network) Network->ShowAd(self, std::move(onReward));
    }

    ScriptedAdNetwork* Network; // nullptr once the network is gone
    AdKind Kind;
    std::string AdUnitId;
    bool Shown = false;
    bool Destroyed = false;
};

namespace {

// Joins the interface the game sees to the bookkeeping the network uses, once for all three kinds.
// Instances must be owned by a shared_ptr, as Load makes them, because ShowWith calls
// shared_from_this.
template <class Interface>
class ScriptedFullScreenAd : public Interface,
                             public ScriptedAd,
                             public std::enable_shared_from_this<ScriptedFullScreenAd<Interface>> {
public:
    using ScriptedAd::ScriptedAd;
    bool CanShowAd() const override { return Showable(); }
    // Only marks the ad. Queued open, fail and close events check the mark when they run, so an
    // event already waiting is dropped as well.
    void Destroy() override { Destroyed = true; }
    FullScreenAd& Events() override { return *this; }

protected:
    void ShowWith(std::function<void(const Reward&)> onReward) {
        RequestShow(this->shared_from_this(), std::move(onReward));
    }
};

class ScriptedInterstitialAd final : public ScriptedFullScreenAd<InterstitialAd> {
public:
    using ScriptedFullScreenAd::ScriptedFullScreenAd;
    // The empty function means there is no reward callback to run.
    void Show() override { ShowWith({}); }
};

class ScriptedRewardedAd final : public ScriptedFullScreenAd<RewardedAd> {
public:
    using ScriptedFullScreenAd::ScriptedFullScreenAd;
    void Show(std::function<void(const Reward&)> onRewardEarned) override {
        ShowWith(std::move(onRewardEarned));
    }
};

class ScriptedRewardedInterstitialAd final : public ScriptedFullScreenAd<RewardedInterstitialAd> {
public:
    using ScriptedFullScreenAd::ScriptedFullScreenAd;
    void Show(std::function<void(const Reward&)> onRewardEarned) override {
        ShowWith(std::move(onRewardEarned));
    }
};

} // namespace

// Holds just an id; the banner's state lives in the network's log. Dropping the view therefore
// does not remove the banner, only Destroy does.
class ScriptedBannerView final : public BannerView {
public:
    ScriptedBannerView(ScriptedAdNetwork* network, int id) : Network(network), Id(id) {}
    void LoadAd(const AdRequest& request) override {
        if (Network) Network->LoadBanner(*this, request);
    }
    void Show() override {
        if (Network) Network->SetBannerVisible(Id, true);
    }
    void Hide() override {
        if (Network) Network->SetBannerVisible(Id, false);
    }
    void Destroy() override {
        if (Network) Network->DestroyBanner(Id);
    }

    ScriptedAdNetwork* Network; // nullptr once the network is gone
    int Id;
};

ScriptedAdNetwork::ScriptedAdNetwork(AdNetworkSettings settings) : Settings(settings), Rng(settings.Seed) {}

ScriptedAdNetwork::~ScriptedAdNetwork() {
    // The game may still hold ads and views; they go quiet rather than dangle.
    for (auto& weak : Ads)
        if (auto ad = weak.lock()) ad->Network = nullptr;
    for (auto& weak : Views)
        if (auto view = weak.lock()) view->Network = nullptr;
}

// --- AdNetwork ------------------------------------------------------------------------------------

void ScriptedAdNetwork::SetRequestConfiguration(const RequestConfiguration& configuration) {
    // Recorded only: the loads below do not consult it.
    ConfigurationLog.push_back(configuration);
}

// With InitNever the callback stays pending until CompleteInitialization is called directly.
void ScriptedAdNetwork::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    ++InitCalls;
    PendingInit = std::move(onComplete);
    if (!Settings.InitNever) Schedule(Settings.InitLatency, [this] { CompleteInitialization(); });
}

// Returns false when nothing is pending, which also makes the scheduled call harmless if
// initialisation was already completed by hand.
bool ScriptedAdNetwork::CompleteInitialization() {
    if (!PendingInit) return false;
    auto onComplete = std::move(PendingInit);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. This
    // happens before delivery, so that a callback that calls Initialize again does not have its
    // new request wiped.
    PendingInit = nullptr;
    Initialized = true;
    Deliver([&onComplete] { onComplete(InitializationStatus{}); });
    return true;
}

// The fill is rolled at the request, not when the callback is due, so changing FillRate in between
// does not affect a load under way. Until then the queued call owns the new ad; if the callback
// does not keep it, it is freed.
template <class Ad, class Made>
void ScriptedAdNetwork::Load(AdKind kind, const std::string& adUnitId, const AdRequest& request,
                             LoadCallback<Ad> onLoaded) {
    // The -1 marks a request that belongs to no banner.
    RequestLog.push_back({kind, adUnitId, request, Clock, -1});
    const AdKindBehaviour& behaviour = Settings.For(kind);
    std::shared_ptr<Ad> ad;
    if (Roll(behaviour.FillRate)) {
        auto made = std::make_shared<Made>(this, kind, adUnitId);
        Ads.push_back(made);
        ad = made;
    }
    Schedule(behaviour.LoadLatency, [this, ad, onLoaded = std::move(onLoaded)] {
        if (ad)
            Deliver([&] { onLoaded(ad, std::nullopt); });
        else
            Deliver([&] { onLoaded(nullptr, AdError{NoFillCode, "No fill."}); });
    });
}

void ScriptedAdNetwork::LoadInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                           LoadCallback<InterstitialAd> onLoaded) {
    Load<InterstitialAd, ScriptedInterstitialAd>(AdKind::Interstitial, adUnitId, request,
                                                 std::move(onLoaded));
}

void ScriptedAdNetwork::LoadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                                       LoadCallback<RewardedAd> onLoaded) {
    Load<RewardedAd, ScriptedRewardedAd>(AdKind::Rewarded, adUnitId, request, std::move(onLoaded));
}

void ScriptedAdNetwork::LoadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                                   LoadCallback<RewardedInterstitialAd> onLoaded) {
    Load<RewardedInterstitialAd, ScriptedRewardedInterstitialAd>(AdKind::RewardedInterstitial, adUnitId,
                                                                 request, std::move(onLoaded));
}

std::shared_ptr<BannerView> ScriptedAdNetwork::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                                AdPosition position) {
    // The id is the record's index in the log. Records must never be erased or reordered, or views
    // would address the wrong banner.
    int id = static_cast<int>(BannerLog.size());
    BannerRecord record;
    record.Id = id;
    record.AdUnitId = adUnitId;
    record.Size = size;
    record.Position = position;
    BannerLog.push_back(record);
    auto view = std::make_shared<ScriptedBannerView>(this, id);
    Views.push_back(view);
    return view;
}

// --- Clock and delivery -----------------------------------------------------------------------------

void ScriptedAdNetwork::Advance(float realSeconds) {
    Clock += realSeconds;
    std::vector<Delivery> due;
    // Due calls are moved out of Pending before any of them runs, because a call may schedule
    // another and the append could invalidate an iteration over Pending.
    auto firstLater = std::stable_partition(
        Pending.begin(), Pending.end(), [this](const Delivery& d) { return d.Due <= Clock + ClockEpsilon; });
    std::move(Pending.begin(), firstLater, std::back_inserter(due));
    Pending.erase(Pending.begin(), firstLater);
    // Stable, so calls due at the same moment keep the order they were scheduled in. If an ad is
    // shown and closed between two steps, its opened event still comes before its closed event.
    std::stable_sort(due.begin(), due.end(),
                     [](const Delivery& a, const Delivery& b) { return a.Due < b.Due; });
    for (auto& delivery : due)
        delivery.Call(); // may schedule more: they wait for the next step
    // Comes after the deliveries so that the opened event is out before a reward or an automatic
    // close, even when ShowSeconds is 0.
    StepShowing();
}

// A negative delay counts as 0. Even then the call waits for a later Advance and never runs inside
// the caller.
void ScriptedAdNetwork::Schedule(float delay, std::function<void()> call) {
    Pending.push_back({Clock + std::max(0.0f, delay), std::move(call)});
}

// The worker is joined before returning, so callbacks run on another thread but one at a time.
// Callers rely on this wait when they capture locals by reference.
void ScriptedAdNetwork::Deliver(const std::function<void()>& call) {
    if (!Settings.CallbacksFromOtherThread) {
        call();
        return;
    }
    std::thread worker(call);
    worker.join();
}

// Rates of 1 and above or 0 and below draw no random number, so kinds with a certain outcome do
// not shift the sequence seen by the others.
bool ScriptedAdNetwork::Roll(float rate) {
    if (rate >= 1.0f) return true;
    if (rate <= 0.0f) return false;
    return Rng.Value() < rate;
}

// --- Full-screen presentation --------------------------------------------------------------------------

void ScriptedAdNetwork::ShowAd(const std::shared_ptr<ScriptedAd>& ad,
                               std::function<void(const Reward&)> onReward) {
    // Failures are reported through the queue, so Show returns before its failure event arrives.
    auto fail = [this, ad](std::string why) {
        Schedule(0, [this, ad, why] {
            FullScreenAd& events = ad->Events();
            if (!ad->Destroyed && events.OnAdFullScreenContentFailed)
                Deliver([&] { events.OnAdFullScreenContentFailed(AdError{ShowFailedCode, why}); });
        });
    };
    if (!ad->Showable()) return fail("The ad has been shown or destroyed.");
    // The ad is not marked as shown here, so it can be tried again once the other one has closed.
    if (Presenting) return fail("Another ad is on screen.");
    // Set before the roll: an ad that fails to show is used up all the same.
    ad->Shown = true;
    if (Roll(Settings.For(ad->Kind).ShowFailRate)) return fail("The ad failed to show.");

    Presenting = Presentation{ad, std::move(onReward)};
    bool rewarded = ad->Kind != AdKind::Interstitial;
    // Opened at the current clock with no reward earned; the countdown starts at the full
    // RewardSeconds, or 0 for an interstitial.
    ShowingNow = ShowingAd{ad->Kind, ad->AdUnitId, Clock, false, rewarded ? Settings.RewardSeconds : 0.0f};
    ++Opened[KindIndex(ad->Kind)];
    Schedule(0, [this, ad] {
        FullScreenAd& events = ad->Events();
        if (ad->Destroyed) return;
        Deliver([&] {
            if (events.OnAdFullScreenContentOpened) events.OnAdFullScreenContentOpened();
            if (events.OnAdImpressionRecorded) events.OnAdImpressionRecorded();
            // 1000 micros are 0.001 USD.
            if (events.OnAdPaid) events.OnAdPaid(AdValue{1000, "USD"});
        });
    });
}

// Pays the reward, then decides whether the scripted player closes. With RewardSeconds 5 and
// ShowSeconds 2, a rewarded ad stays past 2 seconds because its reward is pending, then pays and
// closes in the step that reaches 5. With PlayerClosesEarly it closes at 2 without a reward. A
// negative ShowSeconds leaves it open until CloseShowingAd.
void ScriptedAdNetwork::StepShowing() {
    if (!Presenting) return;
    double elapsed = Clock - ShowingNow->OpenedAt;
    bool rewarded = ShowingNow->Kind != AdKind::Interstitial;
    if (rewarded && !ShowingNow->RewardEarned && !Settings.PlayerClosesEarly) {
        ShowingNow->SecondsUntilReward = static_cast<float>(std::max(0.0, Settings.RewardSeconds - elapsed));
        if (elapsed + ClockEpsilon >= Settings.RewardSeconds) {
            // Set before the callback, so the reward is paid once and Showing() already reports it
            // as earned. The callback runs directly while the close event is queued, which keeps
            // the reward ahead of it.
            ShowingNow->RewardEarned = true;
            if (auto onReward = Presenting->OnReward) Deliver([&] { onReward(Reward{"coins", 1}); });
        }
    }
    bool rewardPending = rewarded && !ShowingNow->RewardEarned && !Settings.PlayerClosesEarly;
    if (Settings.ShowSeconds >= 0 && elapsed + ClockEpsilon >= Settings.ShowSeconds && !rewardPending)
        CloseShowing();
}

// Works at any moment, also before the reward is earned, in which case the reward callback does
// not run.
bool ScriptedAdNetwork::CloseShowingAd() {
    if (!Presenting) return false;
    CloseShowing();
    return true;
}

// Requires an ad on screen. The presentation is cleared before the closed event goes out, so a
// handler of that event can show the next ad without hitting "Another ad is on screen."
void ScriptedAdNetwork::CloseShowing() {
    std::shared_ptr<ScriptedAd> ad = Presenting->Ad;
    Presenting.reset();
    ShowingNow.reset();
    Schedule(0, [this, ad] {
        FullScreenAd& events = ad->Events();
        if (!ad->Destroyed && events.OnAdFullScreenContentClosed)
            Deliver([&] { events.OnAdFullScreenContentClosed(); });
    });
}

// --- Banners
// ------------------------------------------------------------------------------------------------

void ScriptedAdNetwork::LoadBanner(ScriptedBannerView& view, const AdRequest& request) {
    // A destroyed banner ignores the load, and it is not logged as a request.
    BannerRecord* record = BannerById(view.Id);
    if (!record || record->Destroyed) return;
    RequestLog.push_back({AdKind::Banner, record->AdUnitId, request, Clock, view.Id});
    ++record->Loads;
    bool fills = Roll(Settings.Banner.FillRate);
    // The queued call keeps the id rather than the view or the record pointer: the view may be
    // gone by then, and the log may have grown and moved its records. Each finished load
    // overwrites Filled, so a later load without fill empties a banner that was filled.
    int id = view.Id;
    Schedule(Settings.Banner.LoadLatency, [this, id, fills] {
        if (BannerRecord* loaded = BannerById(id); loaded && !loaded->Destroyed) loaded->Filled = fills;
    });
}

void ScriptedAdNetwork::SetBannerVisible(int id, bool visible) {
    if (BannerRecord* record = BannerById(id); record && !record->Destroyed) record->Visible = visible;
}

// The record stays in the log, marked, so the ids of the other banners remain valid and the
// history can still be read.
void ScriptedAdNetwork::DestroyBanner(int id) {
    if (BannerRecord* record = BannerById(id)) {
        record->Destroyed = true;
        record->Visible = false;
    }
}

// Null for an id outside the log. Use the pointer at once; CreateBannerView may move the records.
ScriptedAdNetwork::BannerRecord* ScriptedAdNetwork::BannerById(int id) {
    if (id < 0 || id >= static_cast<int>(BannerLog.size())) return nullptr;
    return &BannerLog[static_cast<size_t>(id)];
}

// --- Records
// ------------------------------------------------------------------------------------------------

std::vector<ScriptedAdNetwork::RequestRecord> ScriptedAdNetwork::RequestsOf(AdKind kind) const {
    std::vector<RequestRecord> found;
    for (const auto& record : RequestLog)
        if (record.Kind == kind) found.push_back(record);
    return found;
}

// Counts ads that reached the screen; failed shows are not included. Banners do not open, so they
// report 0.
int ScriptedAdNetwork::OpenedCount(AdKind kind) const {
    return kind == AdKind::Banner ? 0 : Opened[KindIndex(kind)];
}

std::vector<ScriptedAdNetwork::BannerRecord> ScriptedAdNetwork::Banners() const {
    return BannerLog;
}

// Copies in creation order, which decides the strip each banner gets in the overlay.
std::vector<ScriptedAdNetwork::BannerRecord> ScriptedAdNetwork::BannersOnScreen() const {
    std::vector<BannerRecord> found;
    for (const auto& record : BannerLog)
        if (record.OnScreen()) found.push_back(record);
    return found;
}

} // namespace engine
