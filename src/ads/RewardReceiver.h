#pragma once
// What a scene controller offers the rewarded ads while it lives: the operation that pays each
// reward key it knows (the value of AdsManager::RewardedAdFor) and its no-ad message. A
// controller registers one when it is created; the ads manager holds it through a Ref to the
// controller, so the receiver of an unloaded scene reads as absent.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <functional>
#include <map>
#include <string>

namespace game {

// Whose receiver it is; while the menu's is present, it takes every reward and no-ad message.
enum class RewardScene { Menu, Level };

struct RewardReceiver {
    engine::Ref<engine::Component> Controller;            // the receiver counts while this lives
    std::map<std::string, std::function<void()>> Rewards; // by reward key; others are dropped
    std::function<void()> ShowNoAdMessage;                // may be empty
};

} // namespace game
