#pragma once
// A small scene of the renderer's own shapes (terrain, road, trees, a truck of boxes, water),
// for looking at the renderer and measuring it apart from the game's scenes.

namespace engine {
class World;
}

namespace app {

inline constexpr const char* RenderDemoSceneName = "RenderDemo";

void BuildRenderDemoScene(engine::World& world);

} // namespace app
