#include "frontend/MainMenu.h"

namespace game {

engine::Ref<MainMenu> MainMenu::Instance;

void MainMenu::Awake() {
    Instance = this;
}

void MainMenu::ShowNotificationWithScale(engine::GameObject& notification) {
    notification.SetActive(true);
}

} // namespace game
