/*
 * Takes one full-screen ad round a loop: hidden, loaded, shown, then hidden again while the next
 * picture is fetched. Start() resets the state and begins a wait on CPManager; once a picture is
 * ready, the wait copies the link and image and sets IsAdLoaded, which CanShowAd() reads. ShowAd()
 * uses that picture up. OnAdClose() and OnAdClick() both reset the state, ask the manager for
 * another ad and begin a new wait.
 */
#include "ads/CPInterstitialAd.h"

#include "ads/CPManager.h"

#include "platform/app/AppServices.h"
#include "platform/engine/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"

#include <sstream>

namespace game {
namespace {
bool AdsOn(engine::World& world) {
    return world.Service<engine::PreferenceStore>().GetString("IsAdRemoved", "No") == "No";
}
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
// The seconds left as a plain number: "3", or "2.5" for a length that is not whole.
std::string PlainNumber(float seconds) {
    if (seconds == static_cast<float>(static_cast<int>(seconds)))
        return std::to_string(static_cast<int>(seconds));
    // A stream drops trailing zeros, where std::to_string would turn 2.5 into "2.500000".
    std::ostringstream text;
    text << seconds;
    return text.str();
}
} // namespace

void CPInterstitialAd::Start() {
    if (!AdsOn(GetWorld())) {
        // With ads removed the object goes inactive before a listener or a wait is set up.
        GetGameObject().SetActive(false);
        return;
    }
    if (AdCloseBtn) AdCloseBtn->OnClick.AddListener([this] { OnAdClose(); });
    if (AdBtn) AdBtn->OnClick.AddListener([this] { OnAdClick(); });
    BeforeAdLoadSetup();
    StartSequence(CheckForInterstitialAdCo());
}

bool CPInterstitialAd::CanShowAd() const {
    return AdsOn(GetWorld()) && IsAdLoaded;
}

engine::Sequence CPInterstitialAd::CheckForInterstitialAdCo() {
    auto ready = [] { return CPManager::Instance().IsInterstitialAdReady(); };
    co_await engine::WaitUntil(std::move(ready));
    CPManager& manager = CPManager::Instance();
    // A copy, so a later LoadInterstitialAd() in the manager does not change where a tap on this
    // ad leads.
    AdStoreLink = manager.InterstitialAdStoreLink;
    if (!manager.InterstitialAdTexture) co_return;
    if (AdImage) AdImage->Sprite = manager.InterstitialAdTexture;
    IsAdLoaded = true;
}

void CPInterstitialAd::ShowAd() {
    if (!AdsOn(GetWorld())) return;
    if (UseCountdownToCloseAd) {
        CountdownCoObj = {};
        CountdownCoObj = StartSequence(CountdownCo());
    } else {
        IsAdCloseableNow = true;
        SetActive(CloseIcon, true);
    }
    if (BgImage) BgImage->SetEnabled(true);
    SetActive(AdHolder, true);
    // The picture is spent: CanShowAd() stays false until a wait has brought in the next one.
    IsAdLoaded = false;
}

engine::Sequence CPInterstitialAd::CountdownCo() {
    SetActive(CountdownText, true);
    engine::Text* label = CountdownText ? CountdownText->GetComponentInChildren<engine::Text>(true) : nullptr;
    float t = CountdownTime;
    while (t > 0) {
        if (label) label->SetText(PlainNumber(t));
        // Each number stands for one second: a CountdownTime of 3 shows 3, 2, 1 and then lets the
        // ad be closed.
        t -= 1;
        co_await engine::WaitForSecondsRealtime(1.0f);
    }
    IsAdCloseableNow = true;
    SetActive(CloseIcon, true);
    SetActive(CountdownText, false);
    CountdownCoObj = {};
}

void CPInterstitialAd::OnAdClose() {
    // The listener is attached from Start() on, so taps during the countdown arrive here and are
    // dropped.
    if (!IsAdCloseableNow) return;
    BeforeAdLoadSetup();
    // Clears the manager's ready flag at once, so it has to come before the new wait, which would
    // otherwise take the old picture again.
    CPManager::Instance().LoadInterstitialAd();
    StartSequence(CheckForInterstitialAdCo());
}

void CPInterstitialAd::OnAdClick() {
    // A countdown left running would later bring up the close icon and set IsAdCloseableNow on a
    // hidden ad.
    if (CountdownCoObj.IsRunning()) StopSequence(CountdownCoObj);
    CountdownCoObj = {};
    BeforeAdLoadSetup();
    GetWorld().Service<engine::AppServices>().OpenUrl(AdStoreLink);
    CPManager::Instance().LoadInterstitialAd();
    StartSequence(CheckForInterstitialAdCo());
}

void CPInterstitialAd::BeforeAdLoadSetup() {
    if (BgImage) BgImage->SetEnabled(false);
    SetActive(AdHolder, false);
    SetActive(CloseIcon, false);
    SetActive(CountdownText, false);
    IsAdCloseableNow = false;
    IsAdLoaded = false;
}

} // namespace game
