#pragma once
// The game's persistent state for the whole run: the catalogues with the player's unlocks, the
// coin balance, the selections that cross scenes, the outcome guard, the settings accessors and
// the two links. Placed in the first scene, it survives every scene load; reach it with
// GameManager::Instance().

#include "core/LevelChoice.h"
#include "core/LevelItem.h"
#include "core/VehicleItem.h"

#include "platform/engine/Component.h"
#include "platform/engine/PersistentInstance.h"
#include "platform/engine/Ref.h"

#include <string>

namespace engine {
class PreferenceStore;
}

namespace game {

class GameManager : public engine::Component {
public:
    std::string PrivacyLink;   // web address of the privacy policy; set in the scene
    std::string MoreGamesLink; // store listing of the maker's other games; set in the scene

    // The catalogues with unlocks applied; built at start-up and owned here for the whole run.
    VehicleItemList TrucksDataList;
    VehicleItemList TrailersDataList;
    LevelItemList HillLevelsDataList;
    LevelItemList OffroadLevelsDataList;

    bool IsCurrencyUpdated = false; // set by every balance change; cleared by the menu's coin display
    // The coin balance: the one every screen reads. The key "Currency" is its saved copy,
    // written only by UpdateCurrencyStatus.
    int Currency = 0;
    int SelectedTruckIndex = 0;   // mirrors "SelectedTruck"
    int SelectedTrailerIndex = 0; // mirrors "SelectedTrailer"
    // Selections: records of the lists above (never copies), or empty; they read empty once
    // SetData() rebuilds the lists.
    engine::Ref<LevelItem> SelectedHillLevel;
    engine::Ref<LevelItem> SelectedOffroadLevel;
    engine::Ref<VehicleItem> SelectedTruck;
    engine::Ref<VehicleItem> SelectedTrailer;
    bool IsGameEnded = false; // the level being played reached an outcome
    // The rating question was put in this run: a player asked once is not asked again until the
    // game starts anew (not kept in the saved game).
    bool IsFeedbackAsked = false;
    bool IsOffroadMode = false;
    bool IsHomeButtonClicked = false;

    // The live game manager: the registered one, else the one found in the loaded scenes
    // (then registered). nullptr when there is none.
    static GameManager* Instance();

    void SetData();
    // The level, truck and trailer the selections above name (the set's first level and the
    // garage's saved vehicles where a selection is empty), read once by the level scene; no
    // trailer for a truck that carries its cargo on its own bed.
    LevelChoice ChosenLevel();
    void SetSavedStates();
    void SetOffroadLevelsStatus();
    // Adds value (negative to spend; callers check the balance) and saves.
    void UpdateCurrencyStatus(int value);
    // Store the garage's selection index and save; the selected record is left alone.
    void UpdateSelectedTruckIndex(int index);
    void UpdateSelectedTrailerIndex(int index);

    // Settings: the getters read the store each call; the updates store and save, the caller
    // applies the setting.
    int GetControlType() const;
    void UpdateControlType(int value);
    int GetControlSide() const;
    void UpdateControlSide(int value);
    int GetGraphics() const;
    void UpdateGraphicsSettings(int value);

    // Open the link with the system's handler, then play the button click.
    void OpenPrivacyPolicy();
    void OpenMoreGames();
    // Unlocks every truck, trailer and level, in memory and in the store (not saved here).
    void UnlockEverything();

protected:
    void Awake() override;
    void Start() override;

private:
    engine::PreferenceStore& Prefs() const;
    void StoreSetting(const char* key, int value);
    // Reads a saved selection index; one outside its list is taken and stored as 0.
    int ReadSelection(const char* key, size_t count);
    // The first level of a set is opened when its second is still locked; otherwise the
    // saved unlocks of the set apply.
    void ApplyLevelUnlocks(LevelItemList& levels);
    void WriteLocalCurrencyDefaults();
    void OpenLink(const std::string& link);

    static engine::PersistentInstance<GameManager> instance;
};

} // namespace game
