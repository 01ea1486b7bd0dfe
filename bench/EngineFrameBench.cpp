// Cost of an engine frame: 100 active objects with per-frame work, alone and beside 10,000
// inactive objects. Inactive objects must not cost anything per frame.

#include "RatioReporter.h"

#include "platform/engine/World.h"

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

void BuildActive(engine::World& world, int count) {
    for (int i = 0; i < count; ++i)
        world.CreateGameObject("active").AddComponent<Spinner>();
}

void BuildInactive(engine::World& world, int count) {
    engine::GameObject& holder = world.CreateGameObject("hidden");
    for (int i = 0; i < count; ++i) {
        auto& object = world.CreateGameObject("inactive", &holder.GetTransform());
        object.AddComponent<Spinner>();
        object.SetActive(i % 2 == 0); // half disabled one by one, the rest under an inactive parent
    }
    holder.SetActive(false);
}

void FrameActiveOnly(benchmark::State& state) {
    engine::World world;
    BuildActive(world, 100);
    for (auto _ : state)
        world.Tick(1.0f / 60.0f);
}

void FrameBesideInactive(benchmark::State& state) {
    engine::World world;
    BuildInactive(world, 10000);
    BuildActive(world, 100);
    for (auto _ : state)
        world.Tick(1.0f / 60.0f);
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
