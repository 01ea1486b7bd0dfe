/*
 * Takes the player from the consent question to the menu. With consent stored, Awake starts the
 * loading sequence directly; otherwise it shows the consent panel, and the accept handler saves
 * the answer and starts the same sequence.
 */
#include "frontend/LoadingGame.h"

#include "ads/AdsManager.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"

#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/prefs/PreferenceStore.h"

#include <cmath>
#include <string>

namespace game {
namespace {
const std::string PrivacyKey = "IsPrivacyPolicyAccepted";
constexpr float FillStep = 0.02f;
constexpr float StepWaitRealSeconds = 0.1f;
constexpr float FullBarWaitSeconds = 1.0f; // scaled game time
constexpr float BannerRealSeconds = 5.0f;

engine::PreferenceStore& Prefs() {
    return engine::World::Current().Service<engine::PreferenceStore>();
}
} // namespace

void LoadingGame::Awake() {
    // The wait after the bar is full runs on scaled time, so a time scale left at 0 would hold the
    // sequence there.
    engine::Time::SetScale(1.0f);
    // A missing key reads as "No", so only a stored "Yes" skips the question.
    if (Prefs().GetString(PrivacyKey, "No") == "Yes") {
        StartSequence(LoadingMain());
        return;
    }
    PrivacyPanel->SetActive(true);
    LoadingPanel->SetActive(false);
}

void LoadingGame::OnPrivacyPolicyButtonClick() {
    if (GameManager* manager = GameManager::Instance()) manager->OpenPrivacyPolicy();
}

void LoadingGame::OnPrivacyPolicyAcceptButtonClick() {
    // A confirmed choice is on disk before the frame ends: a crash or a kill must not ask again.
    Prefs().SetString(PrivacyKey, "Yes");
    Prefs().Save();
    StartSequence(LoadingMain());
}

engine::Sequence LoadingGame::LoadingMain() {
    PrivacyPanel->SetActive(false);
    Logo->SetActive(true);
    LoadingPanel->SetActive(true);

    while (LoadingFillBar->FillAmount() < 1.0f) {
        LoadingFillBar->SetFillAmount(LoadingFillBar->FillAmount() + FillStep);
        // Single precision throughout: fifty steps stay just below a full bar.
        float percent = LoadingFillBar->FillAmount() * 100.0f;
        LoadingBarText->SetText(std::to_string(static_cast<int>(std::floor(percent))) + "%");
        // Real time keeps the pace independent of the time scale. From an empty bar, fifty-one
        // steps of 0.1 s take about 5.1 s.
        co_await engine::WaitForSecondsRealtime(StepWaitRealSeconds);
    }
    co_await engine::WaitForSeconds(FullBarWaitSeconds);

    AdsManager::Instance().ShowBanner_Admob(0);
    AdsManager::Instance().ShowBanner_Admob(1);
    co_await engine::WaitForSecondsRealtime(BannerRealSeconds);
    // Only banner 1 is taken down here; this sequence leaves banner 0 showing.
    AdsManager::Instance().HideBanner_Admob(1);
    GetWorld().LoadScene(SceneNames::MainMenu);
}

} // namespace game
