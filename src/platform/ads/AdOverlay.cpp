/*
 * Turns the network's current state into UI objects. Install makes two persistent canvases, a
 * lower one for banners, and Build fills them once with a hidden ad screen and a fixed pool of
 * hidden strips. From then on LateUpdate reads the network and shows, hides, places and relabels
 * those same objects, so the overlay keeps no ad state of its own. The close button is the one
 * path back: it asks the network to close the ad, and the screen goes away when a later sync finds
 * nothing showing.
 */
#include "platform/ads/AdOverlay.h"

#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <string>

namespace engine {
namespace {

// Also the most banners drawn at once: with six on screen, the first four in creation order get a
// strip.
constexpr int StripPool = 4;
// Stands in for the height of a size that gives none, such as an adaptive one with height 0.
constexpr float AdaptiveHeightDp = 60;

GameObject& Child(World& world, const std::string& name, GameObject& parent) {
    GameObject& object = world.CreateGameObject(name, &parent.GetTransform());
    object.AddComponent<RectTransform>();
    return object;
}

// Pins the object by one point: anchors and pivot are equal, so the offset runs from that point of
// the parent to the same point of the object. The close button's anchor {1, 1} and offset {-40,
// -40} put its top right corner 40 units in from the screen's. The object must already have a
// RectTransform, as those from Child do.
RectTransform& Place(GameObject& object, Vector2 anchor, Vector2 offset, Vector2 size) {
    auto& rect = *object.GetComponent<RectTransform>();
    rect.AnchorMin = rect.AnchorMax = rect.Pivot = anchor;
    rect.SizeDelta = size;
    rect.SetAnchoredPosition(offset);
    return rect;
}

Text& AddLabel(World& world, const std::string& name, GameObject& parent, Vector2 anchor, Vector2 offset,
               Vector2 size, float fontSize) {
    GameObject& object = Child(world, name, parent);
    Place(object, anchor, offset, size);
    auto& text = object.AddComponent<Text>();
    text.FontSize = fontSize;
    return text;
}

// Anchors run from 0 at the left and bottom to 1 at the right and top. Center breaks out to the
// final return.
Vector2 AnchorOf(AdPosition position) {
    switch (position) {
    case AdPosition::Top:
        return {0.5f, 1};
    case AdPosition::Bottom:
        return {0.5f, 0};
    case AdPosition::TopLeft:
        return {0, 1};
    case AdPosition::TopRight:
        return {1, 1};
    case AdPosition::BottomLeft:
        return {0, 0};
    case AdPosition::BottomRight:
        return {1, 0};
    case AdPosition::Center:
        break;
    }
    return {0.5f, 0.5f};
}

} // namespace

// Network and BannerRoot must be set before Build runs: it takes a weak pointer to the one and
// parents the strips to the other.
AdOverlay& AdOverlay::Install(World& world, std::shared_ptr<ScriptedAdNetwork> network) {
    GameObject& object = world.CreateGameObject("AdOverlay");
    world.DontDestroyOnLoad(object);
    object.AddComponent<RectTransform>();
    object.AddComponent<Canvas>().SortOrder = SortOrder;
    auto& overlay = object.AddComponent<AdOverlay>();
    overlay.Network = std::move(network);
    // A root object of its own, so it needs its own DontDestroyOnLoad. Its sort order of 800
    // against 1000 lets a full-screen ad cover the banners.
    GameObject& banners = world.CreateGameObject("AdBanners");
    world.DontDestroyOnLoad(banners);
    banners.AddComponent<RectTransform>();
    banners.AddComponent<Canvas>().SortOrder = BannerSortOrder;
    overlay.BannerRoot = &banners;
    overlay.Build();
    return overlay;
}

void AdOverlay::Build() {
    World& world = GetWorld();
    GameObject& root = GetGameObject();

    GameObject& screen = Child(world, "AdFullScreen", root);
    screen.GetComponent<RectTransform>()->Stretch();
    screen.AddComponent<Image>().Color = {0.05f, 0.07f, 0.1f, 0.94f}; // swallows taps meant for the game
    GameObject& card = Child(world, "AdCard", screen);
    Place(card, {0.5f, 0.5f}, {0, 0}, {1100, 620});
    auto& cardImage = card.AddComponent<Image>();
    cardImage.Color = {1.0f, 0.72f, 0.15f, 1};
    cardImage.CornerRadius = 40;
    Title = &AddLabel(world, "AdTitle", card, {0.5f, 1}, {0, -50}, {1000, 110}, 80);
    Title->Color = {0.15f, 0.17f, 0.2f, 1};
    Title->Bold = true;
    Text& body = AddLabel(world, "AdBody", card, {0.5f, 0.5f}, {0, 20}, {1000, 200}, 48);
    body.Color = Title->Color;
    body.SetText("Big Rig Mountain Haul - more trucks, more roads. A house ad of this game's maker.");
    Countdown = &AddLabel(world, "AdCountdown", card, {0.5f, 0}, {0, 40}, {1000, 80}, 52);
    Countdown->Color = Title->Color;

    GameObject& close = Child(world, "AdCloseButton", screen);
    Place(close, {1, 1}, {-40, -40}, {260, 110}).KeepInSafeArea = true; // a corner: off the notch
    auto& closeImage = close.AddComponent<Image>();
    closeImage.Color = {0.85f, 0.2f, 0.2f, 1};
    closeImage.CornerRadius = 30;
    auto& button = close.AddComponent<Button>();
    // Held weakly so that the listener does not keep the network alive; a tap after it is gone
    // does nothing.
    std::weak_ptr<ScriptedAdNetwork> network = Network;
    button.OnClick.AddListener([network] {
        if (auto live = network.lock()) live->CloseShowingAd();
    });
    // Keyboard and pad players close it as a finger does: Enter, Space or A on the focused close,
    // or Escape or B at once.
    auto& scope = screen.AddComponent<FocusScope>();
    scope.FirstSelected = &button;
    scope.Cancel = &button;
    CloseLabel = &AddLabel(world, "AdCloseButtonLabel", close, {0.5f, 0.5f}, {0, 0}, {260, 110}, 50);
    CloseLabel->Bold = true;
    FullScreen = &screen;
    screen.SetActive(false);

    for (int i = 0; i < StripPool; ++i) {
        GameObject& strip = Child(world, "AdBanner" + std::to_string(i), *BannerRoot);
        strip.AddComponent<Image>().Color = {0.98f, 0.98f, 0.98f, 1};
        Text& label =
            AddLabel(world, "AdBannerLabel" + std::to_string(i), strip, {0.5f, 0.5f}, {0, 0}, {0, 0}, 34);
        label.Color = {0.2f, 0.2f, 0.25f, 1};
        label.GetGameObject().GetComponent<RectTransform>()->Stretch();
        strip.SetActive(false);
        Strips.emplace_back(&strip);
    }
}

void AdOverlay::LateUpdate() {
    SyncFullScreen();
    SyncBanners();
}

// Interstitials have no reward, so they get a blank countdown; both rewarded kinds share the other
// texts.
void AdOverlay::SyncFullScreen() {
    const std::optional<ScriptedAdNetwork::ShowingAd>& showing = Network->Showing();
    if (!FullScreen) return;
    FullScreen->SetActive(showing.has_value());
    if (!showing) return;
    bool rewarded = showing->Kind != AdKind::Interstitial;
    Title->SetText(rewarded ? "Watch to earn your reward" : "Sponsored");
    // The countdown rounds up: 4.2 seconds left reads 5 s, and the last fraction of a second still
    // reads 1 s.
    if (!rewarded)
        Countdown->SetText("");
    else if (showing->RewardEarned)
        Countdown->SetText("Reward earned!");
    else
        Countdown->SetText("Reward in " +
                           std::to_string(static_cast<int>(std::ceil(showing->SecondsUntilReward))) + " s");
    // Closing before the reward forfeits it, hence the different word.
    CloseLabel->SetText(rewarded && !showing->RewardEarned ? "Skip" : "Close");
}

// Banner i takes strip i, so when a banner goes the later ones move down a strip. That is why
// place and label are written again on each sync, not just when a strip is first used.
void AdOverlay::SyncBanners() {
    std::vector<ScriptedAdNetwork::BannerRecord> banners = Network->BannersOnScreen();
    for (size_t i = 0; i < Strips.size(); ++i) {
        GameObject* strip = Strips[i].Get();
        if (!strip) continue;
        bool used = i < banners.size();
        strip->SetActive(used);
        if (!used) continue;
        PlaceStrip(*strip->GetComponent<RectTransform>(), banners[i]);
        if (Text* label = strip->GetComponentInChildren<Text>())
            label->SetText("Ad  |  " + banners[i].AdUnitId);
    }
}

// Converts dp to canvas units: a 320 by 50 banner gives 640 by 100. A full-width adaptive one,
// width -1 and height 0, gives {0, 120} with FullWidth set, and the zero must not be read as an
// empty banner.
UiKeepOut AdOverlay::BannerArea(AdPosition position, AdSize size) {
    UiKeepOut area;
    area.Anchor = AnchorOf(position);
    area.FullWidth = size.Width == AdSize::FullWidth;
    area.Size = {area.FullWidth ? 0 : static_cast<float>(size.Width) * UnitsPerDp,
                 (size.Height > 0 ? static_cast<float>(size.Height) : AdaptiveHeightDp) * UnitsPerDp};
    return area;
}

void AdOverlay::PlaceStrip(RectTransform& rect, const ScriptedAdNetwork::BannerRecord& banner) const {
    UiKeepOut area = BannerArea(banner.Position, banner.Size);
    // All anchors are reset first because the strip may have been stretched for another banner
    // before.
    rect.AnchorMin = rect.AnchorMax = rect.Pivot = area.Anchor;
    // With the anchors at both side edges the width is measured relative to the parent's, so the
    // area's width of 0 spans it fully. Pivot and vertical anchors still come from the position.
    if (area.FullWidth) {
        rect.AnchorMin.x = 0;
        rect.AnchorMax.x = 1;
    }
    rect.SizeDelta = area.Size;
    rect.SetAnchoredPosition({0, 0});
    rect.KeepInSafeArea = true; // an ad network keeps its banners off a notch, as the layout expects
}

} // namespace engine
