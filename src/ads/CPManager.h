#pragma once
// The holder of the cross-promotion feed: fetches the maker's feed once per run, keeps the
// usable entries of its three sections and prepares one interstitial picture at a time for the
// placements. It lives for the whole run and survives scene loads. A failed feed or picture
// leaves its flags false; nothing is retried, shown or logged.

#include "ads/CPServer.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Sequence.h"
#include "platform/net/HttpRequest.h"
#include "platform/picture/Texture.h"
#include "platform/xml/XmlDocument.h"

#include <memory>
#include <string>
#include <string_view>

namespace game {

class CPManager : public engine::Component {
public:
    // The live manager; creates a "CPManager" object with a new manager when none exists.
    static CPManager& Instance();
    // Whether a live manager exists, without creating one.
    static bool Exists();

    // The feed's address: the test feed until the manager is created, then the live feed.
    std::string CpAdsXmlFileLink = std::string(CP_TEST_FEED_PATH);
    std::unique_ptr<engine::XmlDocument> CpAdsXml; // created empty on the first frame, ads on
    engine::XmlNodeList BannerIconAdsList;
    bool IsBannerIconAdsNodeReady = false;
    engine::XmlNodeList BannerRectAdsList;
    bool IsBannerRectAdsNodeReady = false;
    engine::XmlNodeList InterstitialAdsList;
    bool IsInterstitialAdsNodeReady = false;
    bool IsInterstitialAdReadyToDisplay = false;
    std::shared_ptr<engine::Texture> InterstitialAdTexture;
    std::string InterstitialAdStoreLink;

    bool BannerIconAdNodeStatus() const { return IsBannerIconAdsNodeReady; }
    const engine::XmlNodeList& GetBannerIconAdsList() const { return BannerIconAdsList; }
    bool BannerRectAdNodeStatus() const { return IsBannerRectAdsNodeReady; }
    const engine::XmlNodeList& GetBannerRectAdsList() const { return BannerRectAdsList; }
    bool IsInterstitialAdReady() const { return IsInterstitialAdReadyToDisplay; }
    const std::shared_ptr<engine::Texture>& GetInterstitialAdImage() const { return InterstitialAdTexture; }
    const std::string& GetInterstitialAdStoreLink() const { return InterstitialAdStoreLink; }

    // Picks a random interstitial entry and downloads its picture; the ready flag is false until
    // the picture has arrived. Does nothing while the interstitial section has no entries.
    void LoadInterstitialAd();
    // Filters one section of the feed and stores its list; true when entries are left.
    bool FilterAndSetupAdNode(const std::string& adnodename, engine::XmlNode adnodetemp);

protected:
    void Awake() override;
    void Start() override;

private:
    static engine::Ref<CPManager> instance;

    engine::Sequence LoadCpAdsXmlCo();
    engine::Sequence DownloadInterstitialAdImageCo(std::string imagelink);
    void ReadFeed(const std::string& body);

    engine::SequenceHandle ImageDownload;
};

} // namespace game
