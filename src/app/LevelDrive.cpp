/*
 * Takes one level from the menu to a printed outcome as a chain of stages, with each Step call
 * running the current one. The level is chosen and loaded, and a route driver is attached once the
 * scene is up. From then on the code just compares the manager's selected level with the driven
 * one to see when the level is over. The outcome line is built at that moment but held back until
 * the game reports itself saved.
 */
#include "app/LevelDrive.h"

#include "app/DriveTapes.h"
#include "app/GameApp.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "level/GamePlay.h"
#include "level/LevelManager.h"
#include "level/PlayUI.h"
#include "level/RouteDriver.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

#include <cstdio>

namespace app {
namespace {

// Level is 1-based and not checked here, so it must lie within the set, which ParseLevel ensures:
// hill2 reads index 1.
game::LevelItem* DrivenLevel(const LevelPick& pick) {
    game::GameManager& manager = *game::GameManager::Instance();
    auto& list = pick.Offroad ? manager.OffroadLevelsDataList : manager.HillLevelsDataList;
    return list[static_cast<size_t>(pick.Level - 1)].get();
}

game::LevelItem* SelectedLevel(const LevelPick& pick) {
    game::GameManager& manager = *game::GameManager::Instance();
    return (pick.Offroad ? manager.SelectedOffroadLevel : manager.SelectedHillLevel).Get();
}

} // namespace

std::optional<LevelPick> LevelDrive::ParseLevel(const std::string& text, std::string& error) {
    std::optional<std::vector<LevelPick>> picks = LevelProver::ParseLevels(text, error);
    // A repeated level such as hill2,hill2 comes back as one pick and passes, while a bare hill
    // expands to the whole set.
    if (picks && picks->size() != 1) {
        error = "'" + text + "' names more than one level: give one, such as hill2";
        return std::nullopt;
    }
    return picks ? std::optional<LevelPick>(picks->front()) : std::nullopt;
}

void LevelDrive::Step(GameApp& game) {
    switch (Current) {
    case Stage::WaitForMenu:
        if (game.GetWorld().ActiveSceneName() == game::SceneNames::MainMenu) Enter(game);
        break;
    case Stage::WaitForLevel:
        if (game::GamePlay::Instance && game::PlayUI::Instance) AddDriver(game);
        break;
    case Stage::Driving:
        Watch(game);
        break;
    case Stage::Saving:
        if (game.GameSaved()) Confirm();
        break;
    case Stage::Done:
        break;
    }
}

void LevelDrive::ConfirmAtExit(GameApp& game) {
    if (Current == Stage::Saving && game.GameSaved()) Confirm();
}

// From the menu straight into the level, with the solo truck a new player has.
void LevelDrive::Enter(GameApp& game) {
    game::DrivingTape choice;
    choice.Setup = {{"Offroad", Settings.Level.Offroad ? 1 : 0},
                    {"Level", Settings.Level.Level},
                    {"Truck", LevelProver::SoloTruck},
                    {"Trailer", 1}};
    std::string refused;
    if (!DriveTapes::ChooseLevel(choice, refused)) {
        engine::Log::Error("the level cannot be driven: " + refused);
        Current = Stage::Done;
        return;
    }
    // Taken before the level can pay, so that Watch can tell the reward from the difference: 1000
    // coins here and 1250 later mean 250 paid.
    CoinsAtStart = game::GameManager::Instance()->Currency;
    game.GetWorld().LoadScene(game::SceneNames::GamePlay);
    Current = Stage::WaitForLevel;
}

void LevelDrive::AddDriver(GameApp& game) {
    auto& driver = game::GamePlay::Instance->GetGameObject().AddComponent<game::RouteDriver>();
    Current = Stage::Driving;
    if (!Settings.IntoWater) return;
    if (!game.GetWorld().FindIncludingInactive("Water0")) {
        engine::Log::Error(LevelProver::NameOf(Settings.Level) + " has no water to drive into");
        Current = Stage::Done;
        return;
    }
    driver.IntoWater = true;
}

// A completion pays the reward and moves the selection on; a skip moves it on unpaid. The last
// level of a set keeps its selection and says so in the level's controller.
void LevelDrive::Watch(GameApp& game) {
    game::PlayUI* ui = game::PlayUI::Instance.Get();
    bool lastDone = ui && ui->IsAllLevelsCompleted;
    // The same pointer means the level is still being played, unless the UI says the set's last
    // level is done.
    if (SelectedLevel(Settings.Level) == DrivenLevel(Settings.Level) && !lastDone) return;
    const int paid = game::GameManager::Instance()->Currency - CoinsAtStart;
    char line[160];
    if (paid > 0)
        std::snprintf(line, sizeof line, "completed %s at %.2f s: reward %d coins",
                      LevelProver::NameOf(Settings.Level).c_str(), game.GetWorld().Time.RealNow, paid);
    else
        std::snprintf(line, sizeof line, "skipped %s at %.2f s", LevelProver::NameOf(Settings.Level).c_str(),
                      game.GetWorld().Time.RealNow);
    Outcome = line;
    Current = Stage::Saving;
    // Saving must be set before this call, which then checks the save in the same frame; with
    // Driving still set it would come back into Watch without end.
    Step(game);
}

void LevelDrive::Confirm() {
    std::printf("%s\n", Outcome.c_str());
    // Flushed at once so that the line gets out even if the process is killed right after.
    std::fflush(stdout);
    Current = Stage::Done;
}

} // namespace app
