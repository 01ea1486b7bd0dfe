#pragma once
// A small cross-promotion button the designer places on a screen, as an icon or a rectangle:
// it draws one random entry of its feed section once, shows the entry's picture on its button
// and, when tapped, opens the promoted game's store page and hides until the scene is loaded
// again. Stays hidden while the feed has nothing for it; removes itself while ads are removed.

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Sequence.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/xml/XmlDocument.h"

#include <string>

namespace game {

class CPBannerAd : public engine::Component {
public:
    enum class BannerAdType { Icon = 0, Rect = 1 };

    BannerAdType bannerAdType = BannerAdType::Icon;
    engine::Ref<engine::Button> MyAdBtn;      // its own image shows the picture
    engine::Ref<engine::GameObject> AdBtnObj; // the button's object, set on the first frame
    engine::Ref<engine::Image> AdImage;       // the button's image, set on the first frame
    std::string AdStoreLink;

    void OnAdClick();
    void SetupAd(engine::XmlNode ThisBannerCurrentAdNode);

protected:
    void Start() override;

private:
    engine::Sequence CheckForBannerIconAdCo();
    engine::Sequence CheckForBannerRectAdCo();
    engine::Sequence DownloadBannerAdImageCo(std::string adimagelink);
};

} // namespace game
