/*
 * Keeps the player's coins, unlocks, selections and settings, in memory and in the preference
 * store. Start fetches fresh catalogue lists, then lays the saved state over them, so the lists
 * must exist before any saved value is applied. Later changes go through the Update methods, which
 * write the store and save at once. ChosenLevel finally turns the selections into the plain ids
 * that a level is started with.
 */
#include "core/GameManager.h"

#include "core/DataProvider.h"
#include "core/GameUtils.h"
#include "core/SoundManager.h"

#include "platform/app/AppServices.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/prefs/PreferenceStore.h"

#include <algorithm>

namespace game {

engine::PersistentInstance<GameManager> GameManager::instance;

namespace {
// Applies saved unlocks to one list: a locked key that reads 0 unlocks its record.
template <class List> void ApplySavedUnlocks(List& list, const engine::PreferenceStore& prefs) {
    // This only ever opens records: a missing key reads as 1, and any value but 0 leaves the
    // catalogue's own lock state, so a record that is open by default stays open.
    for (auto& record : list)
        if (prefs.GetInt(GameUtils::LockedKey(record->Name), 1) == 0) record->IsLocked = false;
}

// Writes 0 to every record's locked key and unlocks the record once the key reads back 0.
template <class List> void UnlockAll(List& list, engine::PreferenceStore& prefs) {
    for (auto& record : list) {
        std::string key = GameUtils::LockedKey(record->Name);
        prefs.SetInt(key, 0);
        // Reading the key back keeps memory in line with the store: if the 0 did not take, the
        // record stays locked.
        if (prefs.GetInt(key, 1) == 0) record->IsLocked = false;
    }
}
} // namespace

GameManager* GameManager::Instance() {
    return instance.Find();
}

void GameManager::Awake() {
    // A later scene's copy destroys itself: the registered manager and its state stay.
    instance.Claim(*this);
}

void GameManager::Start() {
    IsGameEnded = false;
    // Cleared before SetSavedStates, so that a top-up of the coins made there can set it again and
    // still be seen.
    IsCurrencyUpdated = false;
    SelectedHillLevel = nullptr;
    SelectedOffroadLevel = nullptr;
    SelectedTruck = nullptr;
    SelectedTrailer = nullptr;
    // Must precede the two calls below: the saved indices are checked against the list sizes, and
    // the unlocks are written into these records.
    SetData();
    {
        // Whatever the start-up corrects or tops up is stored in one save.
        engine::SaveTransaction startUp(Prefs());
        SetSavedStates();
        SetOffroadLevelsStatus();
    }
    // Runs after the transaction has closed and does not call Save itself.
    WriteLocalCurrencyDefaults();
}

engine::PreferenceStore& GameManager::Prefs() const {
    return GetWorld().Service<engine::PreferenceStore>();
}

void GameManager::SetData() {
    TrucksDataList = DataProvider::GetVehiclesDataList();
    TrailersDataList = DataProvider::GetTrailersDataList();
    HillLevelsDataList = DataProvider::GetHillLevelsDataList();
    OffroadLevelsDataList = DataProvider::GetOffroadLevelsDataList();
    // The platform services are optional here; without them the screen setting is skipped.
    if (auto* services = GetWorld().FindService<engine::AppServices>()) services->SetKeepScreenOn(true);
}

void GameManager::SetSavedStates() {
    engine::PreferenceStore& prefs = Prefs();
    Currency = prefs.GetInt(GameUtils::TAG_CURRENCY, 0);
    // Checked against the list just built, so a catalogue that has become shorter cannot leave an
    // index past its end.
    SelectedTruckIndex = ReadSelection(GameUtils::SELECTED_TRUCK, TrucksDataList.size());
    SelectedTrailerIndex = ReadSelection(GameUtils::SELECTED_TRAILER, TrailersDataList.size());
    // A balance of exactly 0, on the first start or after spending all: the starting coins again.
    if (Currency == 0) UpdateCurrencyStatus(GameUtils::START_CURRENCY);
    ApplySavedUnlocks(TrucksDataList, prefs);
    ApplySavedUnlocks(TrailersDataList, prefs);
    ApplyLevelUnlocks(HillLevelsDataList);
}

void GameManager::SetOffroadLevelsStatus() {
    ApplyLevelUnlocks(OffroadLevelsDataList);
}

void GameManager::ApplyLevelUnlocks(LevelItemList& levels) {
    // A set of one level has nothing to unlock, and its level 1 is already open from the
    // catalogue. The check also guards levels[1] below.
    if (levels.size() < 2) return;
    engine::PreferenceStore& prefs = Prefs();
    // The second level's key decides for the whole set. If it is missing or 1, a stored 0 for
    // level 3 is ignored and level 3 stays locked; once it is 0, every saved unlock of the set
    // applies.
    if (prefs.GetInt(GameUtils::LockedKey(levels[1]->Name), 1) == 1) {
        // Only level 1 is open: store it, and apply no other saved key of this set.
        prefs.SetInt(GameUtils::LockedKey(levels[0]->Name), 0);
        prefs.Save();
        return;
    }
    ApplySavedUnlocks(levels, prefs);
}

int GameManager::ReadSelection(const char* key, size_t count) {
    engine::PreferenceStore& prefs = Prefs();
    int index = prefs.GetInt(key, 0);
    // With 5 items, 0 to 4 pass, while 5 or -1 is replaced by 0. For an empty list even 0 fails,
    // so 0 is returned with no item behind it; ChosenLevel copes with that.
    if (index >= 0 && static_cast<size_t>(index) < count) return index;
    engine::Log::Warning(std::string("saved ") + key + " " + std::to_string(index) +
                         " is not in the catalogue; the first item is selected");
    prefs.SetInt(key, 0);
    prefs.Save();
    return 0;
}

void GameManager::WriteLocalCurrencyDefaults() {
    static constexpr std::pair<const char*, const char*> Defaults[] = {{"IsLocalCurrencySet", "No"},
                                                                       {"LocalCurrencyOne", "USD 01"},
                                                                       {"LocalCurrencyTwo", "USD 02"},
                                                                       {"LocalCurrencyThree", "USD 05"}};
    engine::PreferenceStore& prefs = Prefs();
    // Only missing keys are written, so values already stored survive later starts.
    for (auto [key, value] : Defaults)
        if (!prefs.HasKey(key)) prefs.SetString(key, value);
}

void GameManager::UpdateCurrencyStatus(int value) {
    // Neither the sign nor the result is checked: 300 with -120 gives 180, but 100 with -120 gives
    // -20. At start-up the balance is 0, so adding the starting coins sets it to exactly that
    // amount.
    Currency += value;
    engine::PreferenceStore& prefs = Prefs();
    prefs.SetInt(GameUtils::TAG_CURRENCY, Currency);
    prefs.Save();
    IsCurrencyUpdated = true;
}

void GameManager::UpdateSelectedTruckIndex(int index) {
    // Once SelectedTruck holds a record, ChosenLevel uses that record and not this index, so a
    // caller that changes the truck has to set both. The same goes for the trailer below.
    SelectedTruckIndex = index;
    StoreSetting(GameUtils::SELECTED_TRUCK, index);
}

void GameManager::UpdateSelectedTrailerIndex(int index) {
    SelectedTrailerIndex = index;
    StoreSetting(GameUtils::SELECTED_TRAILER, index);
}

void GameManager::StoreSetting(const char* key, int value) {
    engine::PreferenceStore& prefs = Prefs();
    prefs.SetInt(key, value);
    prefs.Save();
}

int GameManager::GetControlType() const {
    return Prefs().GetInt(GameUtils::TAG_CONTROL_TYPE, 0);
}
void GameManager::UpdateControlType(int value) {
    StoreSetting(GameUtils::TAG_CONTROL_TYPE, value);
}
int GameManager::GetControlSide() const {
    return Prefs().GetInt(GameUtils::TAG_CONTROL_SIDE, 0);
}
void GameManager::UpdateControlSide(int value) {
    StoreSetting(GameUtils::TAG_CONTROL_SIDE, value);
}
int GameManager::GetGraphics() const {
    // Defaults to 1 when nothing is stored, unlike the two control settings, which default to 0.
    return Prefs().GetInt(GameUtils::TAG_GRAPHICS, 1);
}
void GameManager::UpdateGraphicsSettings(int value) {
    StoreSetting(GameUtils::TAG_GRAPHICS, value);
}

void GameManager::OpenPrivacyPolicy() {
    OpenLink(PrivacyLink);
}

void GameManager::OpenMoreGames() {
    OpenLink(MoreGamesLink);
}

void GameManager::OpenLink(const std::string& link) {
    // A link the platform refuses or cannot open changes nothing else.
    if (auto* services = GetWorld().FindService<engine::AppServices>()) services->OpenUrl(link);
    // The click is played whether or not the link could be opened, provided there is a sound
    // manager.
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
}

void GameManager::UnlockEverything() {
    engine::PreferenceStore& prefs = Prefs();
    UnlockAll(TrucksDataList, prefs);
    UnlockAll(TrailersDataList, prefs);
    UnlockAll(OffroadLevelsDataList, prefs);
    UnlockAll(HillLevelsDataList, prefs);
    // One save covers all four lists.
    prefs.Save();
}

LevelChoice GameManager::ChosenLevel() {
    // Fills empty selections in the members themselves, so they stay set after this call. Both
    // level sets are filled, whichever mode is on.
    if (!SelectedHillLevel && !HillLevelsDataList.empty())
        SelectedHillLevel = HillLevelsDataList.front().get();
    if (!SelectedOffroadLevel && !OffroadLevelsDataList.empty())
        SelectedOffroadLevel = OffroadLevelsDataList.front().get();
    auto pick = [](VehicleItemList& list, int index) -> VehicleItem* {
        // Has to come before the clamp, whose upper bound would be -1 for an empty list, below the
        // lower bound of 0. Otherwise an index of 7 in a list of 5 gives the last item, 4.
        if (list.empty()) return nullptr;
        return list[static_cast<size_t>(std::clamp<int>(index, 0, static_cast<int>(list.size()) - 1))].get();
    };
    if (!SelectedTruck) SelectedTruck = pick(TrucksDataList, SelectedTruckIndex);
    if (!SelectedTrailer) SelectedTrailer = pick(TrailersDataList, SelectedTrailerIndex);
    LevelChoice choice;
    choice.Offroad = IsOffroadMode;
    // If the set of the current mode is empty, the choice keeps its default level.
    if (const LevelItem* level = (IsOffroadMode ? SelectedOffroadLevel : SelectedHillLevel).Get())
        choice.Level = level->Id;
    if (SelectedTruck) choice.Truck = SelectedTruck->Id;
    // Asked only after the truck's id is in the choice, because the answer depends on the truck.
    // Otherwise the trailer keeps its default, even if one is selected.
    if (choice.TruckPullsTrailer() && SelectedTrailer) choice.Trailer = SelectedTrailer->Id;
    return choice;
}

} // namespace game
