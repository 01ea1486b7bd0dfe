#pragma once
// The controller of the menu scene. For now it carries only what the ads manager calls back:
// the rewards of the menu's rewarded ads and the no-ad notification.

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class MainMenu : public engine::Component {
public:
    // The menu of the loaded menu scene; reads empty once that scene is unloaded.
    static engine::Ref<MainMenu> Instance;

    engine::Ref<engine::GameObject> NoAdAvailableMsg; // the "no ad available" notification

    // The reward operations are virtual so tests can stand in for the menu.
    virtual void GiveRewardAfterRewardedVideoAd() {}
    virtual void GiveRewardAfterRewardedInterAd() {}
    virtual void UnlockTruck() {}
    virtual void UnlockTrailer() {}
    // Shows a notification panel of the menu.
    virtual void ShowNotificationWithScale(engine::GameObject& notification);

protected:
    void Awake() override;
};

} // namespace game
