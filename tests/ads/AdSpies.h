#pragma once
// Stand-ins for the menu and level controllers that record what the ads manager calls on them
// through what they registered, and a caller that follows the interstitial contract.

#include "ads/AdsManager.h"
#include "ads/RewardReceiver.h"

#include "platform/engine/Time.h"

#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

struct CallLog {
    std::vector<std::string> Calls;
    std::vector<std::thread::id> Threads;
    void Note(std::string call) {
        Calls.push_back(std::move(call));
        Threads.push_back(std::this_thread::get_id());
    }
};

// A scene controller as the ads manager sees it: when created it registers, for its scene, a
// handler per reward key that notes the operation it stands for, and a no-ad message that notes
// itself.
class SpyController : public engine::Component {
public:
    using Keys = std::vector<std::pair<std::string, std::string>>; // reward key, operation noted
    SpyController(CallLog& log, game::RewardScene scene, Keys keys, std::string noAdMessage)
        : Log(log), Scene(scene), RewardKeys(std::move(keys)), NoAdMessage(std::move(noAdMessage)) {}

protected:
    void Awake() override {
        game::RewardReceiver receiver{this, {}, [this] { Log.Note(NoAdMessage); }};
        for (const auto& [key, operation] : RewardKeys)
            receiver.Rewards[key] = [this, operation = operation] { Log.Note(operation); };
        game::AdsManager::RegisterRewardReceiver(Scene, std::move(receiver));
    }

private:
    CallLog& Log;
    game::RewardScene Scene;
    Keys RewardKeys;
    std::string NoAdMessage;
};

// The menu's and the level's reward keys, noted by the operations the controllers pay them with.
inline const SpyController::Keys MenuRewardKeys{{"FreeCoinsRV", "GiveRewardAfterRewardedVideoAd"},
                                                {"FreeCoinsRI", "GiveRewardAfterRewardedInterAd"},
                                                {"TruckUnlock", "UnlockTruck"},
                                                {"TrailerUnlock", "UnlockTrailer"}};
inline const SpyController::Keys LevelRewardKeys{{"ExtraTime", "GiveExtraTimeReward"},
                                                 {"SkipLevel", "GiveRewardOfSkipLevel"},
                                                 {"CoinsMultiplierReward", "GiveRewardOfCoinsMultiplier"}};

// Shows an interstitial, waits as every caller does, and notes the real time it went on.
class InterstitialCaller : public engine::Component {
public:
    double StartedAt = -1;
    double MovedOnAt = -1;
    void Call() { StartSequence(ShowAndWait()); }

private:
    engine::Sequence ShowAndWait() {
        StartedAt = engine::Time::RealNow();
        game::AdsManager::Instance().ShowInterstitial();
        auto ready = [] { return game::AdsManager::Instance().MoveOnAfterAd(); };
        co_await engine::WaitUntil(std::move(ready));
        MovedOnAt = engine::Time::RealNow();
    }
};

} // namespace testsupport
