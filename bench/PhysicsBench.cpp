// Time per physics step of the test track (a trailer truck towing its trailer round a circle
// on flat ground, with the hill, ramp, zones and water in the world), through the engine (a
// frame of one fixed step less a frame without one: vehicle logic, syncing, events) and bare:
// the same Bullet world stepped directly. Prints the ratios, measured in this run.

#include "RatioReporter.h"

#include "app/GameApp.h"
#include "level/TrackCoupling.h"
#include "platform/backends/bullet/PhysicsWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/TruckController.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr float Step = 0.02f;

// The test track with the trailer coupled and the truck driving a steady circle.
std::unique_ptr<app::GameApp> TowingOnTheTrack() {
    app::GameOptions options;
    options.StartScene = "TestTrack";
    auto game = std::make_unique<app::GameApp>(options);
    game->Start();
    auto* truck = game->GetWorld().FindObjectOfType<game::TruckController>();
    truck->Source = game::TruckController::InputSource::Direct;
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

// Holds about 15 km/h on the circle, so the drive stays on the same ground however long it runs.
void Cruise(game::TruckController& truck) {
    bool slow = truck.SpeedKmh() < 15;
    truck.DirectControls.Throttle = slow ? 0.4f : 0;
    truck.DirectControls.Brake = slow ? 0 : 0.2f;
}

// Seconds summed over every iteration of every run, per part.
struct Totals {
    double Frame = 0, FrameWithoutStep = 0, Bare = 0;
    long Iterations = 0;
} Sums;

// An engine frame with a fixed step, an engine frame without one, and a bare step alternate on
// the same world, so all three meet the same state and the same load of the machine. The
// engine's fixed step costs the first less the second. The benchmark's own time is the frame.
void TowingStep(benchmark::State& state) {
    auto game = TowingOnTheTrack();
    auto* truck = game->GetWorld().FindObjectOfType<game::TruckController>();
    btDiscreteDynamicsWorld& bare = game->GetWorld().FindSystem<engine::PhysicsWorld>()->Native();
    bool coupled = game->GetWorld().FindObjectOfType<game::TrackCoupling>()->IsAttached();
    using Clock = std::chrono::steady_clock;
    using Seconds = std::chrono::duration<double>;
    for (auto _ : state) {
        Cruise(*truck);
        Clock::time_point t0 = Clock::now();
        game->Frame(Step); // a frame of one fixed step
        Clock::time_point t1 = Clock::now();
        game->Frame(0); // a frame without a fixed step
        Clock::time_point t2 = Clock::now();
        bare.stepSimulation(Step, 0, Step);
        Clock::time_point t3 = Clock::now();
        Sums.Frame += Seconds(t1 - t0).count();
        Sums.FrameWithoutStep += Seconds(t2 - t1).count();
        Sums.Bare += Seconds(t3 - t2).count();
        ++Sums.Iterations;
        state.SetIterationTime(Seconds(t1 - t0).count());
    }
    state.SetLabel(coupled ? "trailer coupled" : "trailer NOT coupled");
}

BENCHMARK(TowingStep)->Unit(benchmark::kMicrosecond)->UseManualTime()->MinTime(1.0)->Repetitions(3);

// A world of ground and, optionally, 1,000 boxes resting on it apart from each other, stepped
// until they have come to rest; then each iteration is an engine frame of one physics step.
void RestingBoxes(benchmark::State& state, int boxes) {
    engine::World world;
    engine::PhysicsWorld::Install(world);
    engine::GameObject& ground = world.CreateGameObject("Ground");
    ground.GetTransform().LocalPosition = {0, -0.5f, 0};
    ground.AddComponent<engine::BoxCollider>(engine::Vector3{200, 1, 200});
    for (int i = 0; i < boxes; ++i) {
        engine::GameObject& box = world.CreateGameObject("Box");
        box.GetTransform().LocalPosition = {static_cast<float>(i % 32) * 2 - 32, 0.5f,
                                            static_cast<float>(i / 32) * 2 - 32};
        box.AddComponent<engine::BoxCollider>(engine::Vector3{1, 1, 1});
        box.AddComponent<engine::Rigidbody>(20.0f);
    }
    for (int i = 0; i < 300; ++i)
        world.Tick(Step);
    for (auto _ : state)
        world.Tick(Step);
}

void ThousandRestingBoxes(benchmark::State& state) {
    RestingBoxes(state, 1000);
}

void GroundOnly(benchmark::State& state) {
    RestingBoxes(state, 0);
}

BENCHMARK(ThousandRestingBoxes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(GroundOnly)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    int failed = bench::RunWithRatios(argc, argv, reporter);
    if (Sums.Iterations > 0 && Sums.Bare > 0) {
        double n = static_cast<double>(Sums.Iterations) / 1e6; // to microseconds per iteration
        double frame = Sums.Frame / n, idle = Sums.FrameWithoutStep / n, bare = Sums.Bare / n;
        double ratio = (frame - idle) / bare;
        std::printf(
            "per physics step: engine %.1f us (a frame with the step %.1f us, less a frame without one "
            "%.1f us), bare Bullet %.1f us\n",
            frame - idle, frame, idle, bare);
        std::printf("engine physics step / bare Bullet step: %.3f (goal: below 1.30) %s\n", ratio,
                    ratio < 1.3 ? "ok" : "OVER GOAL");
        std::printf("whole engine frame / bare Bullet step: %.3f\n", frame / bare);
    }
    double resting = reporter.Time("ThousandRestingBoxes"), empty = reporter.Time("GroundOnly");
    if (resting > 0 && empty > 0) {
        double cost = (resting - empty) / 1e3; // microseconds to milliseconds
        std::printf("1,000 resting boxes: %.3f ms a step more than the ground alone (%.1f us / %.1f us, "
                    "ratio %.1f); goal below 0.3 ms %s\n",
                    cost, resting, empty, resting / empty, cost < 0.3 ? "ok" : "OVER GOAL");
    }
    return failed;
}
