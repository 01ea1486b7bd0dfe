#pragma once
// Stand-ins for the menu and level controllers that record what the ads manager calls on them
// through the requests they made, and a caller that follows the interstitial contract.

#include "ads/AdsManager.h"
#include "ads/RewardRequest.h"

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

// A scene controller as the ads manager sees it: it asks for rewards by key, and each request
// pays by noting the operation the key stands for, or shows a no-ad message that notes itself.
class SpyController : public engine::Component {
public:
    using Keys = std::vector<std::pair<std::string, std::string>>; // reward key, operation noted
    SpyController(CallLog& log, Keys keys, std::string noAdMessage)
        : Log(log), RewardKeys(std::move(keys)), NoAdMessage(std::move(noAdMessage)) {}

    // The request for a reward of this controller's; a key it does not know pays nothing.
    game::RewardRequest Request(const std::string& key) {
        game::RewardRequest request{key, this, {}, [this] { Log.Note(NoAdMessage); }};
        for (const auto& [known, operation] : RewardKeys)
            if (known == key) request.Pay = [this, operation = operation] { Log.Note(operation); };
        return request;
    }

private:
    CallLog& Log;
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
