/*
 * Fills a promotion button from the cross-promotion feed. Start() picks the sequence for the
 * button's type, which waits for the feed section, draws an entry and hands it to SetupAd(); that
 * stores the store link and starts the picture download. The button becomes visible only when the
 * download succeeds.
 */
#include "ads/CPBannerAd.h"

#include "ads/CPManager.h"

#include "platform/app/AppServices.h"
#include "platform/engine/World.h"
#include "platform/net/HttpClient.h"
#include "platform/prefs/PreferenceStore.h"

namespace game {

void CPBannerAd::Start() {
    if (!MyAdBtn) return;
    auto* image = MyAdBtn->GetGameObject().GetComponent<engine::Image>();
    if (!image) return;
    AdImage = image;
    AdBtnObj = &MyAdBtn->GetGameObject();
    // Hidden until there is a picture to show; each early exit of the download leaves it that way.
    AdBtnObj->SetActive(false);
    if (GetWorld().Service<engine::PreferenceStore>().GetString("IsAdRemoved", "No") == "No") {
        if (bannerAdType == BannerAdType::Rect) StartSequence(CheckForBannerRectAdCo());
        if (bannerAdType == BannerAdType::Icon) StartSequence(CheckForBannerIconAdCo());
        return;
    }
    // The button may sit on a different object from this component, so both are destroyed.
    GetWorld().Destroy(*AdBtnObj);
    GetWorld().Destroy(GetGameObject());
}

engine::Sequence CPBannerAd::CheckForBannerIconAdCo() {
    auto ready = [] { return CPManager::Instance().BannerIconAdNodeStatus(); };
    // Polls each time through Instance() and has no time limit, so without a ready feed the
    // sequence simply keeps waiting.
    co_await engine::WaitUntil(std::move(ready));
    const engine::XmlNodeList& list = CPManager::Instance().BannerIconAdsList;
    SetupAd(list.Item(static_cast<size_t>(GetWorld().Rng.Range(0, static_cast<int>(list.Count())))));
}

engine::Sequence CPBannerAd::CheckForBannerRectAdCo() {
    auto ready = [] { return CPManager::Instance().BannerRectAdNodeStatus(); };
    co_await engine::WaitUntil(std::move(ready));
    const engine::XmlNodeList& list = CPManager::Instance().BannerRectAdsList;
    SetupAd(list.Item(static_cast<size_t>(GetWorld().Rng.Range(0, static_cast<int>(list.Count())))));
}

void CPBannerAd::SetupAd(engine::XmlNode ThisBannerCurrentAdNode) {
    // Stored before the download starts, so the link is in place by the time a tap is possible.
    AdStoreLink = ThisBannerCurrentAdNode.FirstChildElement("storelink").InnerText();
    StartSequence(
        DownloadBannerAdImageCo(ThisBannerCurrentAdNode.FirstChildElement("imagelink").InnerText()));
}

// Takes the link by value: the sequence outlives the caller's temporary string and needs its own
// copy across the wait.
engine::Sequence CPBannerAd::DownloadBannerAdImageCo(std::string adimagelink) {
    auto* http = GetWorld().FindService<engine::HttpClient>();
    if (!http) co_return;
    std::shared_ptr<engine::HttpRequest> request = http->Get(adimagelink, engine::HttpBody::Picture);
    auto done = [&request] { return request->IsDone(); };
    co_await engine::WaitUntil(std::move(done));
    if (!request->IsDone() || !request->Succeeded() || !request->Picture()) co_return;
    // The references are tested again because their objects may have been destroyed during the
    // download.
    if (AdImage) AdImage->Sprite = request->Picture();
    if (MyAdBtn) MyAdBtn->OnClick.AddListener([this] { OnAdClick(); });
    if (AdBtnObj) AdBtnObj->SetActive(true);
}

void CPBannerAd::OnAdClick() {
    GetWorld().Service<engine::AppServices>().OpenUrl(AdStoreLink);
    if (AdBtnObj) AdBtnObj->SetActive(false);
    GetGameObject().SetActive(false);
}

} // namespace game
