#pragma once
// One banner slot of the ads manager: the designer's unit id, position and size, and the slot's
// banner view. A loaded banner stays hidden until it is shown.

#include "platform/ads/AdNetwork.h"

#include <memory>
#include <string>

namespace game {

class Banner_Admob {
public:
    enum class BannerPositions {
        TopCentre = 0,
        TopRight = 1,
        TopLeft = 2,
        BottomCentre = 3,
        BottomRight = 4,
        BottomLeft = 5,
        ScreenCentre = 6
    };
    enum class BannerSizes {
        Standard_320x50 = 0,
        Large_320x100 = 1,
        MediumRectangle_300x250 = 2,
        Adaptive_AutoWidthHeight = 3
    };

    Banner_Admob() = default;
    Banner_Admob(std::string bannerAdId, BannerPositions position, BannerSizes size)
        : BannerAdId_Admob(std::move(bannerAdId)), Banner_Position(position), BannerSize(size) {}

    // Consent for this slot's requests; rewritten when the network finishes initialising.
    bool IsPrivacyPolicyAcceptedBanner = true;
    std::string BannerAdId_Admob;
    BannerPositions Banner_Position = BannerPositions::BottomCentre;
    BannerSizes BannerSize = BannerSizes::Standard_320x50;
    std::shared_ptr<engine::BannerView> BannerAdView; // owned by the slot; none until created

    engine::AdSize GetBannerAdSize() const;
    engine::AdPosition GetBannerPosition() const;
    // Non-personalised ("npa", "rdp") unless the slot has consent.
    engine::AdRequest CreateBannerAdRequest() const;
    // Replaces the slot's view with a new, empty one.
    void CreateBannerAdView();
    // Loads a fresh request into the view (created first when missing) and hides it.
    void LoadBannerAd();
    // Loads the banner first when the slot has no view.
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
};

} // namespace game
