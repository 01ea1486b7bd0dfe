// The headless game: the same scenes on a simulated clock, no window and no sound. Prints a
// line for every scene it enters; --press plays a player who presses buttons by name.

#include "app/GameApp.h"

#include "platform/ui/Button.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <deque>

namespace {

// Presses the first waiting button once it is on screen and can be pressed, in order.
void PressWhenReady(engine::World& world, std::deque<std::string>& presses) {
    if (presses.empty()) return;
    engine::GameObject* object = world.Find(presses.front());
    auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    if (!button || !button->IsInteractable()) return;
    std::printf("press %s at %.2f s\n", presses.front().c_str(), world.Time.RealNow);
    presses.pop_front();
    button->Click();
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Cargo truck game, headless"};
    app::GameOptions options;
    float seconds = 30.0f;
    float fps = 60.0f;
    cli.add_option("--seconds", seconds, "Simulated seconds to run (0: until the game quits)");
    cli.add_option("--fps", fps, "Simulated frames per second")->check(CLI::Range(1.0f, 1000.0f));
    cli.add_option("--cp-host", options.CrossPromoHost,
                   "Host of the cross-promotion server (default: the bundled offline feed)");
    cli.add_option("--data-dir", options.DataDirectory, "Where the saved game lives");
    cli.add_option("--scene", options.StartScene, "Start in this scene (development)");
    cli.add_option("--seed", options.Seed, "Seed of the random generator");
    cli.add_option("--ads", options.AdsMode, "Stand-in ad network: normal, nofill, flaky or off")
        ->check(CLI::IsMember({"normal", "nofill", "flaky", "off"}));
    std::vector<std::string> pressList;
    cli.add_option("--press", pressList, "Buttons to press by object name, in order, each once it shows");
    CLI11_PARSE(cli, argc, argv);
    std::deque<std::string> presses(pressList.begin(), pressList.end());

    app::GameApp game(options);
    game.GetWorld().OnSceneLoaded = [&game](const std::string& name) {
        std::printf("scene %s at %.2f s\n", name.c_str(), game.GetWorld().Time.RealNow);
        std::fflush(stdout);
    };
    game.Start();
    const float frame = 1.0f / fps;
    while (!game.QuitRequested() && (seconds <= 0 || game.GetWorld().Time.RealNow < seconds)) {
        PressWhenReady(game.GetWorld(), presses);
        game.Frame(frame);
    }
    game.Shutdown();
    return 0;
}
