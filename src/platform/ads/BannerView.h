#pragma once
// A banner strip of the network at a fixed position and size. It shows once loaded and shown.

#include "platform/ads/AdRequest.h"

namespace engine {

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Removes the banner for good; further calls do nothing.
    virtual void Destroy() = 0;
};

} // namespace engine
