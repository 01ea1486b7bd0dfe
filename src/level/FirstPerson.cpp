/*
 * Moves the player from walking to driving by switching canvases, the driving camera and the
 * character's own object. Both buttons end in that handover, but only the skip stores the choice,
 * which Start reads in later levels. The trigger pair shows and hides the enter prompt.
 */
#include "level/FirstPerson.h"

#include "level/GamePlay.h"

#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PreferenceStore.h"

namespace game {

namespace {

void Activate(const engine::Ref<engine::GameObject>& object, bool active = true) {
    if (object) object->SetActive(active);
}

} // namespace

void FirstPerson::Start() {
    // A remembered skip takes the enter path, so the entry zone is disabled too; an unset
    // preference reads as 0 and leaves the player on foot.
    if (GetWorld().Service<engine::PreferenceStore>().GetInt("FpSkipped", 0) == 1) OnEnterButtonClick();
}

void FirstPerson::OnEnterButtonClick() {
    if (GamePlay* truck = GamePlay::Instance.Get(); truck && truck->EntryZone)
        truck->EntryZone->SetEnabled(false);
    Activate(DrivingCanvas);
    Activate(FPCanvas, false);
    Activate(InstructionText, false);
    Activate(EnterText, false);
    Activate(DrivingMainCamera);
    GetGameObject().SetActive(false);
}

void FirstPerson::OnSkipButtonClick() {
    Activate(DrivingCanvas);
    Activate(FPCanvas, false);
    Activate(DrivingMainCamera);
    GetGameObject().SetActive(false);
    // A choice for every later level: on disk at once, so a crash does not undo it.
    engine::PreferenceStore& prefs = GetWorld().Service<engine::PreferenceStore>();
    prefs.SetInt("FpSkipped", 1);
    prefs.Save();
}

void FirstPerson::OnTriggerEnter(engine::GameObject& other) {
    // This tag marks the truck's entry zone, not the walking character.
    if (other.Tag != "Player") return;
    Activate(EnterText);
    Activate(EnterButton);
}

void FirstPerson::OnTriggerExit(engine::GameObject& other) {
    if (other.Tag != "Player") return;
    Activate(EnterText, false);
    Activate(EnterButton, false);
}

} // namespace game
