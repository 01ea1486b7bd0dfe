#pragma once
// The loading screen's controller on the description's "LoadingCanvas": the consent panel, the
// logo, the loading bar and its label, and the two consent buttons.

namespace engine {
class SceneObjects;
}

namespace scenes {
void AddLoadingScreen(const engine::SceneObjects& scene);
}
