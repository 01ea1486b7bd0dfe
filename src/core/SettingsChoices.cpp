#include "core/SettingsChoices.h"

#include "core/GameManager.h"
#include "core/SaveNotice.h"
#include "core/SoundManager.h"

#include "platform/app/AppServices.h"
#include "platform/engine/World.h"
#include "platform/render/RenderSettings.h"
#include "vehicles/MobileInput.h"

#include <array>
#include <initializer_list>

namespace game {
namespace {

// Turns on the highlight at index `chosen` of a group and every other one off.
void Highlight(std::initializer_list<const engine::Ref<engine::GameObject>*> group, int chosen) {
    int index = 0;
    // The position in the list is the code, so the order of each caller's list matters. An empty
    // reference is skipped but still counted, which keeps the later highlights in step.
    for (const engine::Ref<engine::GameObject>* glow : group) {
        if (engine::GameObject* object = glow->Get()) object->SetActive(index == chosen);
        ++index;
    }
}

void SelectInputMode(int type) {
    if (auto* input = engine::World::Current().FindService<MobileInput>())
        input->Mode = static_cast<MobileInputMode>(type);
}

void SetQualityLevel(int level) {
    if (auto* look = engine::World::Current().FindService<engine::RenderSettings>())
        look->QualityLevel = level;
}

// The level this run was told to use over the saved one, or -1.
int OverriddenQuality() {
    auto* forced = engine::World::Current().FindService<engine::QualityOverride>();
    return forced ? forced->Level : -1;
}

// The player has picked a level: from now on it rules, whatever the run started with.
void DropQualityOverride() {
    if (auto* forced = engine::World::Current().FindService<engine::QualityOverride>()) forced->Level = -1;
}

void Click() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
}

constexpr int WheelType = 1, TiltType = 2; // control type codes

bool IsCode(int value, int count) {
    return value >= 0 && value < count;
}

} // namespace

bool SettingsChoices::ShowSound(int status) {
    if (status != 0 && status != 1) return false;
    // The "on" highlight is listed first, so status 1 becomes index 0 and status 0 becomes index
    // 1.
    Highlight({&SoundOnGlow, &SoundOffGlow}, status == 1 ? 0 : 1);
    return true;
}

bool SettingsChoices::ShowControlType(int type) {
    // This check also protects SelectInputMode, which casts the number straight to an enum value.
    if (!IsCode(type, 3)) return false;
    Highlight({&TouchControlGlow, &SteeringControlGlow, &TiltControlGlow}, type);
    return true;
}

bool SettingsChoices::ShowControlSide(int side) {
    if (!IsCode(side, 2)) return false;
    // Left is listed first because code 0 is left, the reverse of the order in which the fields
    // are declared.
    Highlight({&LeftControlGlow, &RightControlGlow}, side);
    return true;
}

bool SettingsChoices::ShowGraphics(int level) {
    if (!IsCode(level, 3)) return false;
    Highlight({&LowGlow, &MediumGlow, &HighGlow}, level);
    return true;
}

void SettingsChoices::SetDefaultSettings() {
    // The master volume is the sound manager's own business; only the highlights follow it.
    if (SoundManager* sound = SoundManager::Instance()) ShowSound(sound->GetSoundStatus());
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    if (int type = manager->GetControlType(); ShowControlType(type)) {
        SelectInputMode(type);
        // A stored tilt is asked for again: a browser grants it for one visit only.
        if (type == TiltType) AskForTilt();
    }
    ShowControlSide(manager->GetControlSide());
    int level = OverriddenQuality() >= 0 ? OverriddenQuality() : manager->GetGraphics();
    if (ShowGraphics(level)) SetQualityLevel(level);
}

void SettingsChoices::OnSetSoundButtonClick(int s) {
    if (ShowSound(s))
        if (SoundManager* sound = SoundManager::Instance()) sound->UpdateSoundStatus(s);
    // The click follows the volume change, so it is heard when sound has just been turned on and
    // silent when it has just been turned off.
    Click();
}

void SettingsChoices::OnSetControlButtonClick(int c) {
    if (ShowControlType(c)) {
        SelectInputMode(c);
        if (GameManager* manager = GameManager::Instance()) manager->UpdateControlType(c);
        if (c == TiltType) AskForTilt();
    }
    Click();
}

void SettingsChoices::AskForTilt() {
    auto* services = engine::World::Current().FindService<engine::AppServices>();
    if (!services) return;
    // The answer may come frames later, when this panel may be gone: it keeps handles only.
    std::array<engine::Ref<engine::GameObject>, 3> glows = {TouchControlGlow, SteeringControlGlow,
                                                            TiltControlGlow};
    services->RequestTiltSensor([glows](bool available) {
        GameManager* manager = GameManager::Instance();
        // Granted, or the player has chosen another type meanwhile.
        if (available || !manager || manager->GetControlType() != TiltType) return;
        Highlight({&glows[0], &glows[1], &glows[2]}, WheelType);
        SelectInputMode(WheelType);
        manager->UpdateControlType(WheelType);
        SaveNotice::Tell(NoTiltText);
    });
}

void SettingsChoices::OnSetControlSideButtonClick(int s) {
    if (ShowControlSide(s))
        if (GameManager* manager = GameManager::Instance()) manager->UpdateControlSide(s);
    Click();
}

void SettingsChoices::OnSetGraphicsButtonClick(int g) {
    if (ShowGraphics(g)) {
        DropQualityOverride();
        SetQualityLevel(g);
        if (GameManager* manager = GameManager::Instance()) manager->UpdateGraphicsSettings(g);
    }
    Click();
}

void SettingsChoices::OnMoreGamesButtonClicked() {
    if (GameManager* manager = GameManager::Instance()) manager->OpenMoreGames();
    Click();
}

void SettingsChoices::OnPrivacyButtonClicked() {
    if (GameManager* manager = GameManager::Instance()) manager->OpenPrivacyPolicy();
    Click();
}

} // namespace game
