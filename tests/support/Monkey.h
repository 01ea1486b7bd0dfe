#pragma once
// A headless monkey: plays the whole game from its first scene with random taps on the buttons a
// player could tap, taps anywhere, presses by name of buttons off screen (as a script does) and
// waits, and checks after every action what must always hold: the coins never below 0, no
// vehicle unlocked without its price or a rewarded video, and, now and then, a way back to the
// menu's main page. An abort ends the process, so a run that returns has not aborted.

#include "GameHarness.h"

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace testsupport {

struct MonkeyReport {
    std::uint32_t Seed = 0;
    int Actions = 0;
    int Levels = 0;    // level scenes entered
    int Purchases = 0; // vehicles unlocked, by coins or by video
    int AdsShown = 0;  // full-screen ads opened
    int Banners = 0;   // checks (after an action or a way home) that found a banner on screen
    int WaysHome = 0;  // checks that found the way back to the menu
    std::vector<std::string> Findings;
};

class Monkey {
public:
    // Each WayHomeEvery actions, and at the end, it walks back to the menu's main page.
    static constexpr int WayHomeEvery = 500;

    // With adsRemoved the game starts as bought without ads: no banners and no interstitials,
    // while rewarded videos still play.
    Monkey(std::uint32_t seed, bool adsRemoved);
    MonkeyReport Run(int actions);

private:
    void Act();
    void TapAButton();
    void TapAnywhere();
    void PressOffScreen();
    void Wait();
    void Check(const std::string& action);
    bool FindWayHome();
    bool AtTheMainPage() const;
    std::string Where() const; // the scene, page, overlays and tappable buttons, for a finding
    int Coins() const;
    std::map<std::string, bool> Unlocks() const; // vehicle name: unlocked
    int RewardedOpened() const;
    std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(Rng() % n); }
    void Note(const std::string& finding);

    std::mt19937 Rng; // its raw output is the same on every standard library
    std::unique_ptr<GameHarness> Game;
    MonkeyReport Report;
    std::map<std::string, bool> LastUnlocks;
    int LastCoins = 0;
    int LastRewarded = 0;
    int VideoUnlocks = 0; // unlock videos opened whose unlock has not come yet
    std::string LastScene;
};

} // namespace testsupport
