#pragma once
// The controller of the level's screens. For now it carries only what the rewarded ads pay
// through: the rewards of the level's rewarded ads and the no-ad message.

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class PlayUI : public engine::Component {
public:
    // The level screen of the loaded level scene; reads empty once that scene is unloaded.
    static engine::Ref<PlayUI> Instance;

    void GiveExtraTimeReward() {}
    void GiveRewardOfSkipLevel() {}
    void GiveRewardOfCoinsMultiplier() {}
    void ShowNoAdAvailableMsg() {}

protected:
    void Awake() override;

private:
    // Hands the ads manager the operations that pay the level's reward keys.
    void RegisterRewards();
};

} // namespace game
