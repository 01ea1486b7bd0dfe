#pragma once
// How the stand-in ad network behaves: fill, latency and show failures per kind of ad, how
// initialisation completes, what the scripted player does with a full-screen ad, and on which
// thread callbacks arrive. Tests change these at any time; the modes give the program's presets.

#include "platform/ads/AdTypes.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

struct AdKindBehaviour {
    float FillRate = 1.0f;     // chance that a load fills: 1 always, 0 never
    float LoadLatency = 0.0f;  // real seconds from the request to its callback
    float ShowFailRate = 0.0f; // chance that showing a loaded ad fails
};

// The presets chosen on the command line or by the setting.
enum class AdsMode { Normal, NoFill, Flaky, Off };

struct AdNetworkSettings {
    AdKindBehaviour Interstitial;
    AdKindBehaviour Rewarded;
    AdKindBehaviour RewardedInterstitial;
    AdKindBehaviour Banner;

    float InitLatency = 0.0f; // real seconds until initialisation completes
    bool InitNever = false;   // initialisation never completes (the network is unreachable)

    // The scripted player: a full-screen ad closes this many real seconds after it opened; below 0
    // it stays until CloseShowingAd() (the close button of the desktop presentation).
    float ShowSeconds = 0.0f;
    float RewardSeconds = 0.0f;     // real seconds a rewarded kind plays before its reward
    bool PlayerClosesEarly = false; // the player closes rewarded kinds before the reward

    // A full-screen ad on screen stops the game's clock, as a phone stops the game behind it.
    // Off while a drive is recorded or played back, so a tape never depends on how long its ads
    // stayed on screen.
    bool CoversTheGame = true;

    bool CallbacksFromOtherThread = false; // every callback and event arrives on another thread
    std::uint32_t Seed = 1;                // of the fill and show-failure rolls

    AdKindBehaviour& For(AdKind kind);
    const AdKindBehaviour& For(AdKind kind) const;

    // The preset of a mode. Interactive presets wait for the player to close full-screen ads.
    static AdNetworkSettings ForMode(AdsMode mode, bool interactive);
};

// "normal", "nofill", "flaky" or "off"; nothing for any other text.
std::optional<AdsMode> ParseAdsMode(std::string_view text);

} // namespace engine
