#pragma once
// Plain values exchanged with the ad network: content ratings, the global request configuration,
// errors, paid values, rewards, banner sizes and positions, and the kinds of ad.

#include <string>

namespace engine {

enum class AdKind { Interstitial, Rewarded, RewardedInterstitial, Banner };

const char* AdKindName(AdKind kind);

// The most mature content the network may serve.
enum class MaxAdContentRating { Unspecified, G, PG, T, MA };

enum class TagForChildDirectedTreatment { Unspecified, True, False };

// Applies to every request made after it is set.
struct RequestConfiguration {
    MaxAdContentRating MaxRating = MaxAdContentRating::Unspecified;
    bool SameAppKeyEnabled = false;
    TagForChildDirectedTreatment ChildDirected = TagForChildDirectedTreatment::Unspecified;
};

struct AdError {
    int Code = 0;
    std::string Message;
};

// The revenue reported for one impression, in micros of the currency.
struct AdValue {
    long long ValueMicros = 0;
    std::string CurrencyCode;
};

struct Reward {
    std::string Type;
    double Amount = 0;
};

// Initialisation result; the game does not inspect it.
struct InitializationStatus {
    bool Ready = true;
};

// A banner's size in density-independent pixels. Width FullWidth means the whole screen width.
struct AdSize {
    static constexpr int FullWidth = -1;
    enum class Type { Fixed, AnchoredAdaptive };

    int Width = 320;
    int Height = 50;
    Type SizeType = Type::Fixed;

    static AdSize Banner() { return {320, 50, Type::Fixed}; }
    static AdSize MediumRectangle() { return {300, 250, Type::Fixed}; }
    static AdSize Custom(int width, int height) { return {width, height, Type::Fixed}; }
    // The network picks the height for the screen's current orientation.
    static AdSize CurrentOrientationAnchoredAdaptive(int width) { return {width, 0, Type::AnchoredAdaptive}; }
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

} // namespace engine
