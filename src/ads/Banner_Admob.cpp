/*
 * Creates, loads, shows and hides the network's banner view for one slot. The view is made on
 * demand: ShowBanner() loads when there is none, and LoadBannerAd() creates one when needed, so
 * callers need no set-up order. Destroying the view returns the slot to its empty state.
 */
#include "ads/Banner_Admob.h"

#include "ads/AdRequests.h"

#include "platform/engine/World.h"

namespace game {
namespace {
engine::AdNetwork& Network() {
    return engine::World::Current().Service<engine::AdNetwork>();
}
} // namespace

// A value outside the enum falls through to the standard banner.
engine::AdSize Banner_Admob::GetBannerAdSize() const {
    switch (BannerSize) {
    case BannerSizes::Standard_320x50:
        return engine::AdSize::Banner();
    case BannerSizes::Large_320x100:
        return engine::AdSize::Custom(320, 100);
    case BannerSizes::MediumRectangle_300x250:
        return engine::AdSize::MediumRectangle();
    case BannerSizes::Adaptive_AutoWidthHeight:
        return engine::AdSize::CurrentOrientationAnchoredAdaptive(engine::AdSize::FullWidth);
    }
    return engine::AdSize::Banner();
}

engine::AdPosition Banner_Admob::GetBannerPosition() const {
    switch (Banner_Position) {
    case BannerPositions::TopCentre:
        return engine::AdPosition::Top;
    case BannerPositions::TopRight:
        return engine::AdPosition::TopRight;
    case BannerPositions::TopLeft:
        return engine::AdPosition::TopLeft;
    case BannerPositions::BottomCentre:
        return engine::AdPosition::Bottom;
    case BannerPositions::BottomRight:
        return engine::AdPosition::BottomRight;
    case BannerPositions::BottomLeft:
        return engine::AdPosition::BottomLeft;
    case BannerPositions::ScreenCentre:
        return engine::AdPosition::Center;
    }
    return engine::AdPosition::Bottom;
}

engine::AdRequest Banner_Admob::CreateBannerAdRequest() const {
    return MakeAdRequest(IsPrivacyPolicyAcceptedBanner);
}

void Banner_Admob::CreateBannerAdView() {
    if (BannerAdView) DestroyBanner();
    // Unit id, size and position are read only here, so changing those fields has no effect until
    // a new view is created.
    BannerAdView = Network().CreateBannerView(BannerAdId_Admob, GetBannerAdSize(), GetBannerPosition());
}

void Banner_Admob::LoadBannerAd() {
    if (!BannerAdView) CreateBannerAdView();
    BannerAdView->LoadAd(CreateBannerAdRequest());
    // A banner view would otherwise appear by itself once loaded. A reload therefore also hides a
    // banner that is on screen.
    BannerAdView->Hide();
}

void Banner_Admob::ShowBanner() {
    if (!BannerAdView) LoadBannerAd();
    // Comes after the load, whose last step hides the view.
    BannerAdView->Show();
}

void Banner_Admob::HideBanner() {
    if (BannerAdView) BannerAdView->Hide();
}

void Banner_Admob::DestroyBanner() {
    if (!BannerAdView) return;
    BannerAdView->Destroy();
    // Clearing the pointer makes the next show or load build a new view instead of using the
    // destroyed one.
    BannerAdView.reset();
}

} // namespace game
