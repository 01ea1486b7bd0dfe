#pragma once
// The ad request the game sends: with consent it carries no extras, without it asks for
// non-personalised ads and restricted data processing.

#include "platform/ads/AdRequest.h"

namespace game {

inline engine::AdRequest MakeAdRequest(bool privacyPolicyAccepted) {
    engine::AdRequest request;
    if (!privacyPolicyAccepted) {
        request.AddExtra("npa", "1");
        request.AddExtra("rdp", "1");
    }
    return request;
}

} // namespace game
