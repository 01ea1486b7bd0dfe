#pragma once
// What a rewarded ad is asked for: the reward it pays, from the controller that offered it, and
// that controller's message when no ad is ready. The request travels with the ad, so the reward
// is paid to the one who asked for it; once that controller is gone (its scene unloaded) the
// reward and the message are dropped.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <functional>
#include <string>

namespace game {

struct RewardRequest {
    std::string For;                       // the reward's name ("TruckUnlock"), kept as RewardedAdFor
    engine::Ref<engine::Component> Payer;  // the offering controller; nothing runs once it is gone
    std::function<void()> Pay;             // runs when the player has earned the reward
    std::function<void()> ShowNoAdMessage; // runs when no ad is ready; may be empty

    // The request of a controller's offer: its operation pays, its no-ad message shows.
    template <class Controller>
    static RewardRequest Of(Controller& payer, std::string reward, void (Controller::*pay)(),
                            std::function<void()> noAdMessage) {
        return {std::move(reward), &payer, [&payer, pay] { (payer.*pay)(); }, std::move(noAdMessage)};
    }
};

} // namespace game
