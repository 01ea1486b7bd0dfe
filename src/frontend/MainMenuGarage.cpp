// MainMenu: the garage stand, its arrows and the purchases of trucks and trailers, both through
// one purchase flow.

#include "frontend/MainMenu.h"

#include "ads/AdsManager.h"
#include "core/GameManager.h"
#include "core/GameUtils.h"
#include "core/SoundManager.h"

#include "platform/engine/World.h"
#include "platform/prefs/PreferenceStore.h"

namespace game {
namespace {
constexpr int StandTrucks = 5; // the stand is cleared of this many models
constexpr int StandTrailers = 3;
constexpr float StandHeight = 0.7f; // local height of a vehicle standing on the stand

// The index after a step of -1 or +1, wrapping around a list of count items.
int Wrapped(int index, int count) {
    // With 5 items, stepping right from 4 gives 5 and so 0, and stepping left from 0 gives -1 and
    // so 4. Larger steps are not carried over; they land on the first or last item.
    if (index >= count) return 0;
    if (index < 0) return count - 1;
    return index;
}

// An index outside the list and an empty scene reference are both skipped, so callers may pass a
// fixed count or a catalogue index without checking how many models the scene has.
void SetActiveAt(std::vector<MainMenu::ObjectRef>& models, int index, bool active) {
    if (index >= 0 && index < static_cast<int>(models.size()) && models[index])
        models[index]->SetActive(active);
}

// Shows the play button for an unlocked vehicle, the buy button and price for a locked one.
void ShowLockState(const VehicleItem& item, engine::GameObject& play, engine::GameObject& buy,
                   engine::Text& price) {
    // Exactly one of the two buttons is on afterwards. For an unlocked vehicle the price text
    // keeps its old words.
    play.SetActive(!item.IsLocked);
    buy.SetActive(item.IsLocked);
    if (item.IsLocked) price.SetText(std::to_string(item.Price));
}

// The vehicle's name and figures over the stand, when the scene gives them.
void ShowTitle(const std::vector<MainMenu::VehicleTitle>& titles, int index, engine::Text* name,
               engine::Text* figures) {
    // The titles are a separate list from the catalogue, so an index without a title clears both
    // texts instead of leaving the previous vehicle's words there.
    bool known = index >= 0 && index < static_cast<int>(titles.size());
    if (name) name->SetText(known ? titles[index].Name : "");
    if (figures) figures->SetText(known ? titles[index].Figures : "");
}

// The buy options' line: the price, and how many coins are missing when the balance is short.
void ShowBuyOptions(engine::Text* line, int price, int coins) {
    if (!line) return;
    // The same comparison decides in OpenBuyOptions whether the coins button works, so words and
    // button agree. At a price of 500, a balance of 500 offers payment, while 320 reads "500
    // coins: 180 more needed."
    if (coins >= price)
        line->SetText("Pay " + std::to_string(price) + " coins or watch a short video");
    else
        line->SetText(std::to_string(price) + " coins: " + std::to_string(price - coins) +
                      " more needed. Watch a short video instead.");
}

engine::PreferenceStore& Prefs() {
    return engine::World::Current().Service<engine::PreferenceStore>();
}

// The key is built from the item's Name, so renaming an item makes this write to a different key.
void SaveUnlock(const VehicleItem& item) {
    // Made permanent by the selection's save that follows, in the same save.
    Prefs().SetInt(item.Name + GameUtils::TAG_IS_LOCKED, 0);
}
} // namespace

// Holds references into the menu and the game manager, so whatever the purchase flow changes
// through it changes the real fields. It is built anew for each operation and must not outlive
// either object.
struct MainMenu::Shelf {
    engine::Ref<VehicleItem>& Selected; // the game manager's record on the stand
    int& StandIndex;                    // the menu's index of the stand
    // Called with StandIndex by Unlock, which therefore need not know whether it handles a truck
    // or a trailer.
    void (GameManager::*SaveSelection)(int index);
    ObjectRef& PlayButton;
    ObjectRef& BuyButton;
    engine::Ref<engine::Button>& CoinsButton;
    engine::Ref<engine::Text>& BuyOptionsText;
    ObjectRef& BuyOptionsPanel;
    ObjectRef& UnlockedMsg;
    const char* Reward;                // the rewarded video's reward
    void (MainMenu::*UnlockByVideo)(); // the operation that reward pays
};

// The values are matched to Shelf's fields by position. Swapping two of the same type, such as the
// play and buy buttons, would still compile and would show the wrong one after a purchase.
MainMenu::Shelf MainMenu::TruckShelf() {
    GameManager& manager = Manager();
    return {manager.SelectedTruck,
            SelectedTruckIndex,
            &GameManager::UpdateSelectedTruckIndex,
            PlayButtonOnTruckSelection,
            BuyButtonOnTruckSelection,
            BWCBtnOnTruckBOP,
            TruckBuyOptionsText,
            TruckBuyOptionsPanel,
            NewTruckUnlockMsg,
            "TruckUnlock",
            &MainMenu::UnlockTruck};
}

// Must stay in step with TruckShelf, entry for entry: a field added to Shelf needs its value in
// both.
MainMenu::Shelf MainMenu::TrailerShelf() {
    GameManager& manager = Manager();
    return {manager.SelectedTrailer,
            SelectedTrailerIndex,
            &GameManager::UpdateSelectedTrailerIndex,
            PlayButtonOnTrailerSelection,
            BuyButtonOnTrailerSelection,
            BWCBtnOnTrailerBOP,
            TrailerBuyOptionsText,
            TrailerBuyOptionsPanel,
            NewTailerUnlockMsg,
            "TrailerUnlock",
            &MainMenu::UnlockTrailer};
}

// --- Buying, the same for both shelves -----------------------------------------------------------

void MainMenu::OpenBuyOptions(const Shelf& shelf) {
    // Price and balance are read on each opening, so coins earned since the last one count.
    int price = shelf.Selected->Price, coins = Manager().Currency;
    shelf.CoinsButton->SetInteractable(coins >= price);
    ShowBuyOptions(shelf.BuyOptionsText.Get(), price, coins);
    ShowObjectWithScale(*shelf.BuyOptionsPanel);
    Click();
}

void MainMenu::CloseBuyOptions(const Shelf& shelf) {
    HideObjectWithScale(*shelf.BuyOptionsPanel);
    Click();
}

void MainMenu::BuyWithCoins(const Shelf& shelf) {
    Click();
    GameManager& manager = Manager();
    int price = shelf.Selected->Price;
    // Checked here as well as through the button's state, before anything is charged. A balance
    // equal to the price is enough and leaves 0.
    if (manager.Currency < price) return;
    // Lives until the method returns, so it spans the payment and the whole of Unlock, which opens
    // a transaction of its own inside it.
    engine::SaveTransaction purchase(Prefs()); // the coins with the unlock they pay for, or neither
    // Takes a change to the balance, not a new balance, hence the minus sign.
    manager.UpdateCurrencyStatus(-price);
    Unlock(shelf);
}

// Unlocks nothing itself and takes no coins: the request carries the reward's name and the
// operation that pays it, and the vehicle stays locked until that operation runs.
void MainMenu::BuyWithVideo(const Shelf& shelf) {
    AdsManager::Instance().ShowRewardedVideoAd(Reward(shelf.Reward, shelf.UnlockByVideo));
    Click();
}

// Both ways of paying end here. It relies on Selected and StandIndex meaning the same vehicle,
// because the first is unlocked and the second is saved as the selection.
void MainMenu::Unlock(const Shelf& shelf) {
    VehicleItem& item = *shelf.Selected;
    engine::SaveTransaction unlock(Prefs()); // the unlock with the selection of what it unlocked
    SaveUnlock(item);
    // The record in memory has to change along with the stored value, because the stand reads this
    // flag. Without it the buy button would be back the next time the arrows reach this vehicle.
    item.IsLocked = false;
    (Manager().*shelf.SaveSelection)(shelf.StandIndex);
    // The stand is not redrawn after a purchase, so the buttons are switched here to the state
    // ShowLockState gives an unlocked vehicle.
    shelf.PlayButton->SetActive(true);
    shelf.BuyButton->SetActive(false);
    HideObjectWithScale(*shelf.BuyOptionsPanel);
    ShowNotificationWithScale(*shelf.UnlockedMsg);
}

void MainMenu::SetViewContents() {
    GameManager& manager = Manager();
    // The indices come first, since the records below are looked up with them; at() throws if an
    // index lies outside its catalogue.
    SelectedTruckIndex = manager.SelectedTruckIndex;
    SelectedTrailerIndex = manager.SelectedTrailerIndex;
    manager.SelectedTruck = manager.TrucksDataList.at(SelectedTruckIndex).get();
    manager.SelectedTrailer = manager.TrailersDataList.at(SelectedTrailerIndex).get();
    // Every model is switched off before one is shown, so it does not matter which of them the
    // scene left on.
    for (int i = 0; i < StandTrucks; ++i)
        SetActiveAt(Trucks, i, false);
    for (int i = 0; i < StandTrailers; ++i)
        SetActiveAt(Trailers, i, false);
    // Only a truck is shown at first; the trailers stay off until the trailer page is opened.
    ShowTruckOnStand();
    // Set last, when the indices, the records and the stand agree, because IsReady reports it.
    StandFilled = true;
}

// --- Trucks ------------------------------------------------------------------------------------------

void MainMenu::ShowTruckOnStand() {
    // The model and title are chosen by index, the bars and lock state by the manager's record, so
    // callers must update both before calling this.
    GameManager& manager = Manager();
    SetActiveAt(Trucks, SelectedTruckIndex, true);
    const VehicleItem& truck = *manager.SelectedTruck;
    PowerFillBar->SetFillAmount(truck.Power);
    SuspensionFillBar->SetFillAmount(truck.Suspension);
    BrakesFillBar->SetFillAmount(truck.Brakes);
    TorqueFillBar->SetFillAmount(truck.Torque);
    ShowLockState(truck, *PlayButtonOnTruckSelection, *BuyButtonOnTruckSelection, *TruckPriceText);
    ShowTitle(TruckTitles, SelectedTruckIndex, TruckNameText.Get(), TruckFiguresText.Get());
    // Browsing to an unlocked truck selects it at once. Stepping from unlocked truck 1 to locked
    // truck 2 shows truck 2 but does not pass index 2 to the manager.
    if (!truck.IsLocked) manager.UpdateSelectedTruckIndex(SelectedTruckIndex);
}

void MainMenu::HideTruckOnStand() {
    if (SelectedTruckIndex < 0 || SelectedTruckIndex >= static_cast<int>(Trucks.size())) return;
    engine::GameObject& model = *Trucks[SelectedTruckIndex];
    // Puts the model back at its standing height before it goes off, so it starts from there when
    // next shown, wherever it was when hidden.
    model.GetTransform().LocalPosition.y = StandHeight;
    model.SetActive(false);
}

void MainMenu::OnTruckSelectionLeftArrowButtonClicked() {
    // Must come before the step, as it hides the model at the current index; afterwards the old
    // truck would stay visible beside the new one.
    HideTruckOnStand();
    UpdateSelectedTruckIndex(-1);
    Manager().SelectedTruck = Manager().TrucksDataList.at(SelectedTruckIndex).get();
    ShowTruckOnStand();
    Click();
}

void MainMenu::OnTruckSelectionRightArrowButtonClicked() {
    HideTruckOnStand();
    UpdateSelectedTruckIndex(+1);
    // Fetched between the step and the display: without it the new model would appear with the
    // previous truck's bars, price and lock state.
    Manager().SelectedTruck = Manager().TrucksDataList.at(SelectedTruckIndex).get();
    ShowTruckOnStand();
    Click();
}

// Moves the index only, and wraps by the catalogue's size, not by the number of models. The caller
// refreshes the manager's record.
void MainMenu::UpdateSelectedTruckIndex(int value) {
    SelectedTruckIndex =
        Wrapped(SelectedTruckIndex + value, static_cast<int>(Manager().TrucksDataList.size()));
}

void MainMenu::OnTruckSelectionBuyButtonClicked() {
    OpenBuyOptions(TruckShelf());
}

void MainMenu::OnTruckBuyOptionsCloseBtnClicked() {
    CloseBuyOptions(TruckShelf());
}

void MainMenu::OnBuyTruckWithCoinsButtonClicked() {
    BuyWithCoins(TruckShelf());
}

void MainMenu::OnBuyTruckWithVideoAdButtonClicked() {
    BuyWithVideo(TruckShelf());
}

// Builds its shelf when it runs, so it unlocks the truck that is selected at that moment.
void MainMenu::UnlockTruck() {
    Unlock(TruckShelf());
}

// --- Trailers ----------------------------------------------------------------------------------------

void MainMenu::ShowTrailerOnStand() {
    // Works like the truck's version, including selecting an unlocked trailer at once, but
    // trailers have no bars to fill.
    GameManager& manager = Manager();
    SetActiveAt(Trailers, SelectedTrailerIndex, true);
    const VehicleItem& trailer = *manager.SelectedTrailer;
    ShowLockState(trailer, *PlayButtonOnTrailerSelection, *BuyButtonOnTrailerSelection, *TrailerPriceText);
    ShowTitle(TrailerTitles, SelectedTrailerIndex, TrailerNameText.Get(), TrailerFiguresText.Get());
    if (!trailer.IsLocked) manager.UpdateSelectedTrailerIndex(SelectedTrailerIndex);
}

void MainMenu::HideTrailerOnStand() {
    SetActiveAt(Trailers, SelectedTrailerIndex, false);
}

void MainMenu::OnTrailerSelectionLeftArrowButtonClicked() {
    // The same order as for trucks: hide by the old index, step, fetch the record, then show.
    HideTrailerOnStand();
    UpdateSelectedTrailerIndex(-1);
    Manager().SelectedTrailer = Manager().TrailersDataList.at(SelectedTrailerIndex).get();
    ShowTrailerOnStand();
    Click();
}

void MainMenu::OnTrailerSelectionRightArrowButtonClicked() {
    HideTrailerOnStand();
    UpdateSelectedTrailerIndex(+1);
    Manager().SelectedTrailer = Manager().TrailersDataList.at(SelectedTrailerIndex).get();
    ShowTrailerOnStand();
    Click();
}

// With 3 trailers in the catalogue, a step of +1 from index 2 gives 3, which wraps to 0.
void MainMenu::UpdateSelectedTrailerIndex(int value) {
    SelectedTrailerIndex =
        Wrapped(SelectedTrailerIndex + value, static_cast<int>(Manager().TrailersDataList.size()));
}

void MainMenu::OnTrailerSelectionBuyButtonClicked() {
    OpenBuyOptions(TrailerShelf());
}

void MainMenu::OnTrailerBuyOptionsCloseBtnClicked() {
    CloseBuyOptions(TrailerShelf());
}

void MainMenu::OnBuyTrailerWithCoinsButtonClicked() {
    BuyWithCoins(TrailerShelf());
}

void MainMenu::OnBuyTrailerWithVideoAdButtonClicked() {
    BuyWithVideo(TrailerShelf());
}

void MainMenu::UnlockTrailer() {
    Unlock(TrailerShelf());
}

} // namespace game
