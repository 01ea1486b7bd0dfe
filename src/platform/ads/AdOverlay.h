#pragma once
// Presents what the stand-in ad network shows as UI objects on a persistent canvas above the
// game: a full-screen house ad with a close button, a rewarded ad with its countdown to the
// reward, and banner strips at their position and size. Renderers draw it like any other UI;
// headless it exists too, while tests drive the network by script.

#include "platform/ads/ScriptedAdNetwork.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/UiKeepOut.h"

#include <memory>
#include <vector>

namespace engine {

class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class World;

class AdOverlay : public Component {
public:
    static constexpr int SortOrder = 1000;      // full-screen ads, above every scene canvas
    static constexpr int BannerSortOrder = 800; // banners: above the scenes' screens, below
                                                // the scenes' notices and interstitials
    static constexpr float UnitsPerDp = 2.0f;   // banner sizes on the 1920x1080 canvas

    // Creates the overlay object "AdOverlay" (kept across scene loads); the UI system must be
    // installed first.
    static AdOverlay& Install(World& world, std::shared_ptr<ScriptedAdNetwork> network);
    // Where a banner of this position and size shows, on the 1920x1080 canvas scaled to the screen.
    static UiKeepOut BannerArea(AdPosition position, AdSize size);

protected:
    void LateUpdate() override;

private:
    void Build();
    void SyncFullScreen();
    void SyncBanners();
    void PlaceStrip(RectTransform& rect, const ScriptedAdNetwork::BannerRecord& banner) const;

    std::shared_ptr<ScriptedAdNetwork> Network;
    Ref<GameObject> FullScreen;
    Ref<Text> Title;
    Ref<Text> Countdown;
    Ref<Text> CloseLabel;
    Ref<GameObject> BannerRoot;          // the banners' own canvas, under the full-screen ads
    std::vector<Ref<GameObject>> Strips; // reused; one per banner on screen
};

} // namespace engine
