#include "level/PlayUI.h"

#include "ads/AdsManager.h"

namespace game {

engine::Ref<PlayUI> PlayUI::Instance;

void PlayUI::Awake() {
    Instance = this;
    RegisterRewards();
}

void PlayUI::RegisterRewards() {
    AdsManager::RegisterRewardReceiver(
        RewardScene::Level, {this,
                             {{"ExtraTime", [this] { GiveExtraTimeReward(); }},
                              {"SkipLevel", [this] { GiveRewardOfSkipLevel(); }},
                              {"CoinsMultiplierReward", [this] { GiveRewardOfCoinsMultiplier(); }}},
                             [this] { ShowNoAdAvailableMsg(); }});
}

} // namespace game
