#include "level/PlayUI.h"

namespace game {

engine::Ref<PlayUI> PlayUI::Instance;

void PlayUI::Awake() {
    Instance = this;
}

} // namespace game
