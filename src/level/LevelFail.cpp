/*
 * A cargo hit hides the panel, stops the timer and hands over to Wait, which reports the failure.
 */
#include "level/LevelFail.h"

#include "level/PlayUI.h"

namespace game {

void LevelFail::OnCollisionEnter(engine::GameObject& other) {
    if (other.Tag != "Cargo" || IsAdShow) return;
    if (PlayPanel) PlayPanel->SetActive(false);
    if (PlayUI* ui = PlayUI::Instance.Get()) ui->StopTimer();
    StartSequence(Wait());
    // While this is set, later hits return early.
    IsAdShow = true;
}

engine::Sequence LevelFail::Wait() {
    if (PlayPanel) PlayPanel->SetActive(false);
    co_await engine::WaitForSeconds(3);
    if (PlayUI* ui = PlayUI::Instance.Get()) ui->LevelFail(Reason);
}

} // namespace game
