#pragma once
// Stand-ins for the menu and level controllers that record what the ads manager calls on them,
// and a caller that follows the interstitial contract.

#include "ads/AdsManager.h"
#include "frontend/MainMenu.h"
#include "level/PlayUI.h"

#include "platform/engine/Time.h"

#include <string>
#include <thread>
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

class SpyMainMenu : public game::MainMenu {
public:
    explicit SpyMainMenu(CallLog& log) : Log(log) {}
    void GiveRewardAfterRewardedVideoAd() override { Log.Note("GiveRewardAfterRewardedVideoAd"); }
    void GiveRewardAfterRewardedInterAd() override { Log.Note("GiveRewardAfterRewardedInterAd"); }
    void UnlockTruck() override { Log.Note("UnlockTruck"); }
    void UnlockTrailer() override { Log.Note("UnlockTrailer"); }
    void ShowNotificationWithScale(engine::GameObject& notification) override {
        Log.Note("ShowNotificationWithScale " + notification.Name);
    }

protected:
    // Registers only: the stand-in has no menu scene to set up or coin label to refresh.
    void Awake() override { Instance = this; }
    void Update() override {}

private:
    CallLog& Log;
};

class SpyPlayUI : public game::PlayUI {
public:
    explicit SpyPlayUI(CallLog& log) : Log(log) {}
    void GiveExtraTimeReward() override { Log.Note("GiveExtraTimeReward"); }
    void GiveRewardOfSkipLevel() override { Log.Note("GiveRewardOfSkipLevel"); }
    void GiveRewardOfCoinsMultiplier() override { Log.Note("GiveRewardOfCoinsMultiplier"); }
    void ShowNoAdAvailableMsg() override { Log.Note("ShowNoAdAvailableMsg"); }

private:
    CallLog& Log;
};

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
