// Cost of an engine frame with its render pass (the part of drawing that needs no GPU: cameras,
// lights and renderers read from the render registry): 100 active objects that move and draw,
// alone and beside 10,000 inactive objects with renderers, lights and cameras. Inactive objects
// must not cost anything per frame.

#include "RatioReporter.h"

#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderRegistry.h"

namespace {

class Spinner : public engine::Component {
protected:
    void Update() override {
        auto& t = GetTransform();
        t.LocalRotation = (t.LocalRotation * engine::Quaternion::AngleAxis(engine::Time::DeltaTime() * 90.0f,
                                                                           engine::Vector3::Up()))
                              .Normalized();
        t.LocalPosition.y = static_cast<float>(Phase += 0.01);
    }

private:
    double Phase = 0;
};

// A drawn object: a box that spins in place.
void AddDrawn(engine::GameObject& object) {
    static const auto box = engine::Mesh::Box({1, 1, 1});
    static const auto paint = std::make_shared<engine::Material>();
    object.AddComponent<Spinner>();
    object.AddComponent<engine::MeshRenderer>(box, paint);
}

void BuildActive(engine::World& world, int count) {
    world.CreateGameObject("camera").AddComponent<engine::Camera>();
    world.CreateGameObject("sun").AddComponent<engine::Light>();
    for (int i = 0; i < count; ++i)
        AddDrawn(world.CreateGameObject("active"));
}

void BuildInactive(engine::World& world, int count) {
    engine::GameObject& holder = world.CreateGameObject("hidden");
    for (int i = 0; i < count; ++i) {
        auto& object = world.CreateGameObject("inactive", &holder.GetTransform());
        AddDrawn(object);
        if (i % 100 == 0) object.AddComponent<engine::Light>().Type = engine::LightType::Point;
        if (i % 1000 == 0) object.AddComponent<engine::Camera>();
        object.SetActive(i % 2 == 0); // half disabled one by one, the rest under an inactive parent
    }
    holder.SetActive(false);
}

// A frame and its render pass.
void Frames(benchmark::State& state, engine::World& world) {
    engine::RenderQueue queue;
    engine::RenderRegistry& registry = engine::RenderRegistry::Of(world);
    for (auto _ : state) {
        world.Tick(1.0f / 60.0f);
        queue.Gather(registry);
        benchmark::DoNotOptimize(queue.MovingItems().data());
    }
    state.counters["drawn"] = static_cast<double>(queue.MovingItems().size());
}

void FrameActiveOnly(benchmark::State& state) {
    engine::World world;
    BuildActive(world, 100);
    Frames(state, world);
}

void FrameBesideInactive(benchmark::State& state) {
    engine::World world;
    BuildInactive(world, 10000);
    BuildActive(world, 100);
    Frames(state, world);
}

BENCHMARK(FrameActiveOnly)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(FrameBesideInactive)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    int rc = bench::RunWithRatios(argc, argv, reporter);
    reporter.PrintRatio("frame with 10,000 inactive objects / frame without", "FrameBesideInactive",
                        "FrameActiveOnly", 1.1);
    return rc;
}
