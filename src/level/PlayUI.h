#pragma once
// The controller of the level's screens. For now it carries only what the ads manager calls
// back: the rewards of the level's rewarded ads and the no-ad message.

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class PlayUI : public engine::Component {
public:
    // The level screen of the loaded level scene; reads empty once that scene is unloaded.
    static engine::Ref<PlayUI> Instance;

    // The reward operations are virtual so tests can stand in for the level screen.
    virtual void GiveExtraTimeReward() {}
    virtual void GiveRewardOfSkipLevel() {}
    virtual void GiveRewardOfCoinsMultiplier() {}
    virtual void ShowNoAdAvailableMsg() {}

protected:
    void Awake() override;
};

} // namespace game
