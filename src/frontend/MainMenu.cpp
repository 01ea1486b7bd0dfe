#include "frontend/MainMenu.h"

#include "ads/AdsManager.h"

namespace game {

engine::Ref<MainMenu> MainMenu::Instance;

void MainMenu::Awake() {
    Instance = this;
    RegisterRewards();
}

void MainMenu::RegisterRewards() {
    AdsManager::RegisterRewardReceiver(RewardScene::Menu,
                                       {this,
                                        {{"FreeCoinsRV", [this] { GiveRewardAfterRewardedVideoAd(); }},
                                         {"FreeCoinsRI", [this] { GiveRewardAfterRewardedInterAd(); }},
                                         {"TruckUnlock", [this] { UnlockTruck(); }},
                                         {"TrailerUnlock", [this] { UnlockTrailer(); }}},
                                        [this] {
                                            if (engine::GameObject* message = NoAdAvailableMsg.Get())
                                                ShowNotificationWithScale(*message);
                                        }});
}

void MainMenu::ShowNotificationWithScale(engine::GameObject& notification) {
    notification.SetActive(true);
}

} // namespace game
