/*
 * Polls the preference store each frame and turns its save state into two one-time notices, with
 * Told as the latch between them; Tell reaches the same panel through the persistent instance.
 */
#include "core/SaveNotice.h"

#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"

namespace game {

engine::PersistentInstance<SaveNotice> SaveNotice::instance;

void SaveNotice::Awake() {
    instance.Claim(*this);
}

void SaveNotice::Update() {
    const double now = engine::Time::RealNow();
    if (HideAt >= 0 && now >= HideAt) {
        HideAt = -1;
        if (NoticePanel) NoticePanel->SetActive(false);
    }
    auto* prefs = GetWorld().FindService<engine::PreferenceStore>();
    if (!prefs) return;
    if (prefs->SaveFailed() && !Told) {
        Told = true;
        Show(FailedText);
    } else if (Told && !prefs->SaveFailed() && !prefs->HasUnsavedChanges()) {
        // Waiting until no changes are unsaved keeps a cleared failure flag alone from announcing
        // success.
        Told = false;
        Show(SavedText);
    }
}

void SaveNotice::Tell(const std::string& text) {
    if (SaveNotice* notice = instance.Find()) notice->Show(text);
}

void SaveNotice::Show(const std::string& text) {
    if (NoticeText) NoticeText->SetText(text);
    if (NoticePanel) NoticePanel->SetActive(true);
    // A newer notice replaces the text and restarts the full five seconds.
    HideAt = engine::Time::RealNow() + ShowSeconds;
}

} // namespace game
