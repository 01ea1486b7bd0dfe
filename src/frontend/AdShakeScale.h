#pragma once
// An endless scale shake that draws the eye to an ad button; it runs on game time, so it
// freezes on a paused screen. Each enabling starts a further shake; disabling stops none.

#include "platform/engine/Component.h"

namespace game {

class AdShakeScale : public engine::Component {
protected:
    void OnEnable() override;
};

} // namespace game
