// Time per physics step of the test track (a trailer truck towing its trailer round a circle
// on flat ground, with the hill, ramp, zones and water in the world), through the engine and
// bare: the same Bullet world stepped directly, without the engine's syncing, events, vehicle
// logic and frame. Prints the ratio of the two, measured in this run.

#include "RatioReporter.h"

#include "app/GameApp.h"
#include "platform/backends/bullet/PhysicsWorld.h"
#include "platform/vehicles/TruckController.h"
#include "scenes/TrackCoupling.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr float Step = 0.02f;

// The test track with the trailer coupled and the truck driving a steady circle.
std::unique_ptr<app::GameApp> TowingOnTheTrack() {
    app::GameOptions options;
    options.StartScene = "TestTrack";
    auto game = std::make_unique<app::GameApp>(options);
    game->Start();
    auto* truck = game->GetWorld().FindObjectOfType<engine::TruckController>();
    truck->Source = engine::TruckController::InputSource::Direct;
    truck->DirectControls.Brake = 1; // held at a standstill: reverses onto the trailer
    for (int i = 0; i < 250; ++i)
        game->Frame(Step);
    truck->DirectControls = {};
    truck->DirectControls.Throttle = 0.35f;
    truck->DirectControls.Steer = 0.5f;
    for (int i = 0; i < 500; ++i)
        game->Frame(Step);
    return game;
}

void EngineStep(benchmark::State& state) {
    auto game = TowingOnTheTrack();
    bool coupled = game->GetWorld().FindObjectOfType<scenes::TrackCoupling>()->IsAttached();
    for (auto _ : state)
        game->Frame(Step); // one frame of one fixed step
    state.SetLabel(coupled ? "trailer coupled" : "trailer NOT coupled");
}

void BareBulletStep(benchmark::State& state) {
    auto game = TowingOnTheTrack();
    auto* physics = game->GetWorld().FindSystem<engine::PhysicsWorld>();
    btDiscreteDynamicsWorld& world = physics->Native();
    for (auto _ : state)
        world.stepSimulation(Step, 0, Step);
}

BENCHMARK(EngineStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BareBulletStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    int failed = bench::RunWithRatios(argc, argv, reporter);
    reporter.PrintRatio("engine physics step / bare Bullet step", "EngineStep", "BareBulletStep", 1.3);
    return failed;
}
