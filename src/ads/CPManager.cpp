/*
 * Fetches the feed, filters it and gets one random interstitial ad ready. Awake() settles which
 * manager is the live one and where the feed is; Start() then creates the document and runs the
 * download, whose text goes through ReadFeed() and FilterAndSetupAdNode() into the three lists.
 * LoadInterstitialAd() draws from the interstitial list and runs the picture download. Its ready
 * flag ties link and picture together: a reader should wait for the flag before taking either.
 */
#include "ads/CPManager.h"

#include "ads/CPFeedFilter.h"
#include "ads/CPServer.h"

#include "platform/app/AppServices.h"
#include "platform/engine/World.h"
#include "platform/net/HttpClient.h"
#include "platform/prefs/PreferenceStore.h"

namespace game {
namespace {
const std::string AdRemovedKey = "IsAdRemoved";

engine::World& TheWorld() {
    return engine::World::Current();
}

bool AdsOn() {
    return TheWorld().Service<engine::PreferenceStore>().GetString(AdRemovedKey, "No") == "No";
}
} // namespace

// Set by Instance() or by Awake(), and tested before each use.
engine::Ref<CPManager> CPManager::instance;

CPManager& CPManager::Instance() {
    if (!instance) {
        engine::GameObject& object = TheWorld().CreateGameObject("CPManager");
        instance = &object.AddComponent<CPManager>();
    }
    return *instance;
}

bool CPManager::Exists() {
    return static_cast<bool>(instance);
}

void CPManager::Awake() {
    // A second manager, such as one placed in a scene, removes its own object and leaves the first
    // in charge. The comparison with `this` lets through a manager that is already registered.
    if (instance && instance.Get() != this) {
        GetWorld().Destroy(GetGameObject());
        return;
    }
    instance = this;
    GetWorld().DontDestroyOnLoad(GetGameObject());
    const auto* server = GetWorld().FindService<CPServer>();
    CpAdsXmlFileLink = server ? server->FeedLink(CP_LIVE_FEED_PATH) : std::string();
}

void CPManager::Start() {
    // With ads removed there is no document and no request, so the lists stay empty and the flags
    // false.
    if (!AdsOn()) return;
    // Must exist before the sequence starts, since ReadFeed() uses it without a null check.
    CpAdsXml = std::make_unique<engine::XmlDocument>();
    StartSequence(LoadCpAdsXmlCo());
}

engine::Sequence CPManager::LoadCpAdsXmlCo() {
    auto* http = GetWorld().FindService<engine::HttpClient>();
    if (!http) co_return;
    std::shared_ptr<engine::HttpRequest> request = http->Get(CpAdsXmlFileLink, engine::HttpBody::Text);
    // Holding `request` by reference works because it lives in the sequence's frame, which is kept
    // across the wait.
    auto done = [&request] { return request->IsDone(); };
    co_await engine::WaitUntil(std::move(done));
    if (!request->IsDone() || !request->Succeeded()) co_return;
    ReadFeed(request->Text());
    if (IsInterstitialAdsNodeReady) LoadInterstitialAd();
}

void CPManager::ReadFeed(const std::string& body) {
    if (!CpAdsXml->Parse(body)) return;
    engine::XmlNode root = CpAdsXml->Root();
    if (!root.HasChildNodes()) return;
    // Each section is optional: a missing one leaves its flag false and does not affect the
    // others.
    if (engine::XmlNode section = root.FirstChildElement("bannericonads"))
        IsBannerIconAdsNodeReady = FilterAndSetupAdNode("bannericonads", section);
    if (engine::XmlNode section = root.FirstChildElement("bannerrectads"))
        IsBannerRectAdsNodeReady = FilterAndSetupAdNode("bannerrectads", section);
    if (engine::XmlNode section = root.FirstChildElement("interstitialads"))
        IsInterstitialAdsNodeReady = FilterAndSetupAdNode("interstitialads", section);
}

bool CPManager::FilterAndSetupAdNode(const std::string& adnodename, engine::XmlNode adnodetemp) {
    const std::string& ownIdentifier = GetWorld().Service<engine::AppServices>().ApplicationIdentifier();
    // Filtering edits the section in place, so the lists below are taken after it and hold the
    // kept entries.
    if (!CPFeedFilter::KeepUsableEntries(adnodetemp, ownIdentifier)) return false;
    if (adnodename == "bannericonads")
        BannerIconAdsList = adnodetemp.ChildNodes();
    else if (adnodename == "bannerrectads")
        BannerRectAdsList = adnodetemp.ChildNodes();
    else if (adnodename == "interstitialads")
        InterstitialAdsList = adnodetemp.ChildNodes();
    return true;
}

void CPManager::LoadInterstitialAd() {
    // Cleared before the empty check, so an old picture no longer counts as ready even when there
    // is nothing to pick.
    IsInterstitialAdReadyToDisplay = false;
    const int count = static_cast<int>(InterstitialAdsList.Count());
    if (count == 0) return;
    engine::XmlNode entry = InterstitialAdsList.Item(static_cast<size_t>(GetWorld().Rng.Range(0, count)));
    // Already the new entry's link while the texture is still the old one; the cleared ready flag
    // covers that gap. The filter has made sure that both child elements exist.
    InterstitialAdStoreLink = entry.FirstChildElement("storelink").InnerText();
    // One download at a time, so the picture that arrives is always the chosen entry's.
    if (ImageDownload.IsRunning()) StopSequence(ImageDownload);
    ImageDownload =
        StartSequence(DownloadInterstitialAdImageCo(entry.FirstChildElement("imagelink").InnerText()));
}

// The address is taken by value so that the sequence owns it; the caller passes a temporary that
// is gone before the download ends.
engine::Sequence CPManager::DownloadInterstitialAdImageCo(std::string imagelink) {
    auto* http = GetWorld().FindService<engine::HttpClient>();
    if (!http) co_return;
    std::shared_ptr<engine::HttpRequest> request = http->Get(imagelink, engine::HttpBody::Picture);
    auto done = [&request] { return request->IsDone(); };
    co_await engine::WaitUntil(std::move(done));
    if (!request->IsDone() || !request->Succeeded()) co_return;
    // Lets go of the manager's hold on the old picture before taking the new one.
    InterstitialAdTexture.reset();
    InterstitialAdTexture = request->Picture();
    if (!InterstitialAdTexture) co_return;
    // Set last, when link and picture belong to the same entry.
    IsInterstitialAdReadyToDisplay = true;
}

} // namespace game
