#pragma once
// The controller of the menu scene. For now it carries only what the rewarded ads pay through:
// the rewards of the menu's rewarded ads and the no-ad notification.

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class MainMenu : public engine::Component {
public:
    // The menu of the loaded menu scene; reads empty once that scene is unloaded.
    static engine::Ref<MainMenu> Instance;

    engine::Ref<engine::GameObject> NoAdAvailableMsg; // the "no ad available" notification

    void GiveRewardAfterRewardedVideoAd() {}
    void GiveRewardAfterRewardedInterAd() {}
    void UnlockTruck() {}
    void UnlockTrailer() {}
    // Shows a notification panel of the menu.
    void ShowNotificationWithScale(engine::GameObject& notification);

protected:
    void Awake() override;

private:
    // Hands the ads manager the operations that pay the menu's reward keys.
    void RegisterRewards();
};

} // namespace game
