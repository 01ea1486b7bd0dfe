/*
 * Turns a mode's text into a mode, and a mode into a full set of figures for how each kind of ad
 * behaves. ForMode starts from the defaults, sets the shared timings, then adjusts the four kinds
 * through For, so all four get the same treatment in a given mode.
 */
#include "platform/ads/AdNetworkSettings.h"

namespace engine {

const char* AdKindName(AdKind kind) {
    switch (kind) {
    case AdKind::Interstitial:
        return "interstitial";
    case AdKind::Rewarded:
        return "rewarded";
    case AdKind::RewardedInterstitial:
        return "rewarded interstitial";
    case AdKind::Banner:
        return "banner";
    }
    return "unknown";
}

AdKindBehaviour& AdNetworkSettings::For(AdKind kind) {
    switch (kind) {
    case AdKind::Interstitial:
        return Interstitial;
    case AdKind::Rewarded:
        return Rewarded;
    case AdKind::RewardedInterstitial:
        return RewardedInterstitial;
    case AdKind::Banner:
        // Banner shares the final return with values outside the enum, so the function has a
        // reference to give in every case.
        break;
    }
    return Banner;
}

const AdKindBehaviour& AdNetworkSettings::For(AdKind kind) const {
    // Reuses the lookup above, which must therefore never write to the object, as it may really be
    // const.
    return const_cast<AdNetworkSettings*>(this)->For(kind);
}

AdNetworkSettings AdNetworkSettings::ForMode(AdsMode mode, bool interactive) {
    AdNetworkSettings settings;
    settings.InitLatency = 0.5f;
    settings.ShowSeconds = interactive ? -1.0f : 3.0f;
    settings.RewardSeconds = 5.0f;
    for (AdKind kind :
         {AdKind::Interstitial, AdKind::Rewarded, AdKind::RewardedInterstitial, AdKind::Banner}) {
        // Must be a reference; changes to a copy would be lost.
        AdKindBehaviour& behaviour = settings.For(kind);
        behaviour.LoadLatency = 0.8f;
        switch (mode) {
        case AdsMode::Normal:
            break;
        case AdsMode::NoFill:
            behaviour.FillRate = 0.0f;
            break;
        case AdsMode::Flaky:
            behaviour.FillRate = 0.5f;
            behaviour.ShowFailRate = 0.25f;
            behaviour.LoadLatency = 2.5f;
            break;
        case AdsMode::Off:
            behaviour.FillRate = 0.0f;
            break;
        }
    }
    // This alone sets Off apart from NoFill, as both have a fill rate of zero.
    settings.InitNever = mode == AdsMode::Off;
    return settings;
}

// The match is exact and case-sensitive: "Off" or empty text gives no mode, leaving the fallback
// to the caller.
std::optional<AdsMode> ParseAdsMode(std::string_view text) {
    if (text == "normal") return AdsMode::Normal;
    if (text == "nofill") return AdsMode::NoFill;
    if (text == "flaky") return AdsMode::Flaky;
    if (text == "off") return AdsMode::Off;
    return std::nullopt;
}

} // namespace engine
