/*
 * Turns the game manager's current selection into named numbers for a tape, and such numbers back
 * into a selection. LevelChoices and ChooseLevel share the names Offroad, Level, Truck and
 * Trailer, and both count list items from 1, so a change to either side must be made in the other.
 * The numbers are places in the manager's lists, so a reordered list makes an old tape choose
 * different items.
 */
#include "app/DriveTapes.h"

#include "app/CommandLine.h"

#include "core/GameManager.h"

#include <cstdio>
#include <map>

namespace app {
namespace {

// The item's place counted from 1, found by comparing pointers; 0 when the list does not hold it.
template <class List, class Item> int NumberIn(const List& list, const Item* item) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == item) return static_cast<int>(i) + 1;
    return 0;
}

// The item numbered 1.. in the list, or nullptr.
template <class List> auto* Numbered(const List& list, int number) {
    // The range is checked before the conversion to size_t; 0, which NumberIn gives for an absent
    // item, ends as nullptr.
    return number >= 1 && number <= static_cast<int>(list.size())
               ? list[static_cast<size_t>(number - 1)].get()
               : nullptr;
}

} // namespace

std::vector<std::pair<std::string, int>> DriveTapes::LevelChoices() {
    game::GameManager* manager = game::GameManager::Instance();
    if (!manager) return {};
    bool offroad = manager->IsOffroadMode;
    const auto& levels = offroad ? manager->OffroadLevelsDataList : manager->HillLevelsDataList;
    const game::LevelItem* level =
        (offroad ? manager->SelectedOffroadLevel : manager->SelectedHillLevel).Get();
    return {{"Offroad", offroad ? 1 : 0},
            {"Level", NumberIn(levels, level)},
            {"Truck", NumberIn(manager->TrucksDataList, manager->SelectedTruck.Get())},
            {"Trailer", NumberIn(manager->TrailersDataList, manager->SelectedTrailer.Get())}};
}

bool DriveTapes::ChooseLevel(const game::DrivingTape& tape, std::string& error) {
    game::GameManager* manager = game::GameManager::Instance();
    if (!manager) {
        error = "the game has no game manager yet";
        return false;
    }
    // Looking up a name the tape lacks gives 0: without Offroad the hill levels are used, and
    // without a level, truck or trailer the tape is refused below.
    std::map<std::string, int> choice(tape.Setup.begin(), tape.Setup.end());
    bool offroad = choice["Offroad"] == 1;
    auto* level =
        Numbered(offroad ? manager->OffroadLevelsDataList : manager->HillLevelsDataList, choice["Level"]);
    auto* truck = Numbered(manager->TrucksDataList, choice["Truck"]);
    auto* trailer = Numbered(manager->TrailersDataList, choice["Trailer"]);
    // Checked before the manager is touched, so a refused tape leaves the selection as it was.
    if (!level || !truck || !trailer) {
        error = "the recorded drive names a level, truck or trailer this game does not have";
        return false;
    }
    manager->IsOffroadMode = offroad;
    (offroad ? manager->SelectedOffroadLevel : manager->SelectedHillLevel) = level;
    // The indices too: the menu sets the selection from them when its view is filled.
    manager->SelectedTruckIndex = choice["Truck"] - 1;
    // Indices count from 0 and the tape from 1: trailer 3 has index 2.
    manager->SelectedTrailerIndex = choice["Trailer"] - 1;
    manager->SelectedTruck = truck;
    manager->SelectedTrailer = trailer;
    return true;
}

bool DriveTapes::ReadForReplay(const std::string& path, std::optional<game::DrivingTape>& into) {
    std::string error;
    into = game::DrivingTape::Read(path, error);
    if (!into) std::fprintf(stderr, "The recorded drive cannot be played: %s\n", error.c_str());
    return into.has_value();
}

void DriveTapes::AddOptions(CLI::App& cli, std::string& recordPath, std::string& replayPath) {
    cli.add_option("--record", recordPath, "Record the drive of the first level played in this file")
        ->check(CommandLine::NotEmpty("a file"));
    // The exclusion finds the other option by its name, so --record must be added first.
    cli.add_option("--replay", replayPath,
                   "Play back a recorded drive and say whether it ends in the recorded state")
        ->check(CommandLine::NotEmpty("a file"))
        ->excludes("--record");
}

} // namespace app
