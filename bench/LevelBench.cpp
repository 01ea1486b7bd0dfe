// The level scene's costs, measured in one run each:
//   level_bench [--level N] [--offroad] [--frames 600] [--quality 1] [--memory]   (in a real window)
//     loading "GamePlay" (from the request to the first frame drawn), then frames while the
//     route driver drives, against frames that only clear and swap, and the process's peak memory;
//     --memory adds the resident size, the heap and the programs built at each step, and the
//     largest mappings at the end.
//   level_bench --all [--frames 600] [--quality 1]   (in a real window)
//     every one of the 30 levels in a process of its own, one table: level, look, frame median,
//     95th percentile and the process's peak memory, against the goals.
//   level_bench --headless [--level N] [--offroad]
//     the level played by the route driver on the simulated clock: game seconds per real second.
// Levels 1 to 4 of a set show its four looks (day, snow, rain, night).

#include "ProcessBench.h"

#include "app/DesktopGame.h"
#include "core/DataProvider.h"
#include "core/GameManager.h"
#include "level/GamePlay.h"
#include "level/LevelManager.h"
#include "level/PlayUI.h"
#include "level/RouteDriver.h"
#include "platform/backends/gl/GlSceneRenderer.h"
#include "platform/backends/gl/GlShader.h"

#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/render/RenderSettings.h"

#include <epoxy/gl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double FrameGoalMs = 16.7, MemoryGoalMb = 150;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Processor time of every thread of the process so far, in seconds.
double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

struct Choice {
    bool Offroad = false;
    int Level = 1;
};

// The look the catalogue gives a level.
const char* LookOf(const Choice& choice) {
    static const char* const looks[] = {"day", "snow", "rain", "night"};
    const game::LevelItemList set = choice.Offroad ? game::DataProvider::GetOffroadLevelsDataList()
                                                   : game::DataProvider::GetHillLevelsDataList();
    const auto index = static_cast<size_t>(choice.Level - 1);
    return index < set.size() ? looks[static_cast<int>(set[index]->Look)] : "?";
}

int LevelsPerSet(bool offroad) {
    return static_cast<int>((offroad ? game::DataProvider::GetOffroadLevelsDataList()
                                     : game::DataProvider::GetHillLevelsDataList())
                                .size());
}

void Choose(const Choice& choice) {
    game::GameManager& m = *game::GameManager::Instance();
    m.IsOffroadMode = choice.Offroad;
    auto& list = choice.Offroad ? m.OffroadLevelsDataList : m.HillLevelsDataList;
    (choice.Offroad ? m.SelectedOffroadLevel : m.SelectedHillLevel) =
        list[static_cast<size_t>(choice.Level - 1)].get();
    m.SelectedTruck = m.TrucksDataList[0].get();
    m.SelectedTrailer = m.TrailersDataList[0].get();
}

std::shared_ptr<engine::MemoryPreferenceStore> Store() {
    auto store = std::make_shared<engine::MemoryPreferenceStore>();
    store->SetString("IsPrivacyPolicyAccepted", "Yes");
    store->SetInt("FpSkipped", 1); // straight into the truck
    return store;
}

void AddDriver() {
    if (game::GamePlay* truck = game::GamePlay::Instance.Get())
        truck->GetGameObject().AddComponent<game::RouteDriver>();
}

// Resident and peak megabytes of the process now, from the kernel's own accounting.
std::pair<double, double> ResidentMegabytes() {
    std::FILE* file = std::fopen("/proc/self/status", "r");
    if (!file) return {0, 0};
    char line[256];
    long rss = 0, hwm = 0;
    while (std::fgets(line, sizeof line, file)) {
        std::sscanf(line, "VmRSS: %ld kB", &rss);
        std::sscanf(line, "VmHWM: %ld kB", &hwm);
    }
    std::fclose(file);
    return {static_cast<double>(rss) / 1024.0, static_cast<double>(hwm) / 1024.0};
}

// The largest mappings of the process now, by resident size: where the megabytes sit.
void PrintMappings(int count) {
    std::FILE* file = std::fopen("/proc/self/smaps", "r");
    if (!file) return;
    std::map<std::string, long> byName;
    std::string name;
    long total = 0;
    char line[512];
    while (std::fgets(line, sizeof line, file)) {
        long kb = 0;
        unsigned long from = 0, to = 0;
        if (std::sscanf(line, "%lx-%lx ", &from, &to) == 2) {
            const char* path = std::strchr(line, '/');
            const char* bracket = std::strchr(line, '[');
            name = path ? path : bracket ? bracket : "(anonymous)\n";
            name.pop_back();
        } else if (std::sscanf(line, "Rss: %ld kB", &kb) == 1) {
            byName[name] += kb;
            total += kb;
        }
    }
    std::fclose(file);
    std::vector<std::pair<long, std::string>> sorted;
    for (auto& [n, kb] : byName)
        sorted.emplace_back(kb, n);
    std::sort(sorted.rbegin(), sorted.rend());
    std::printf("resident now %.1f MB, by mapping:\n", static_cast<double>(total) / 1024.0);
    for (size_t i = 0; i < static_cast<size_t>(count) && i < sorted.size(); ++i)
        std::printf("  %7.1f MB  %s\n", static_cast<double>(sorted[i].first) / 1024.0,
                    sorted[i].second.c_str());
}

struct WindowedRun {
    Choice Level;
    int Frames = 600, Quality = 1;
    bool Memory = false; // the resident size at each step, and the mappings at the end
};

// The process's memory at a step of the run: resident, its peak, the allocator's heap (in use,
// free but kept, mapped on its own) and the shader programs compiled so far.
void Stage(const WindowedRun& run, const char* name) {
    if (!run.Memory) return;
    auto [now, peak] = ResidentMegabytes();
    const struct mallinfo2 heap = mallinfo2();
    constexpr double Mb = 1024.0 * 1024.0;
    std::printf("memory %-22s resident %.1f MB, peak so far %.1f MB; heap in use %.1f MB, free %.1f MB, "
                "mapped %.1f MB; %d programs built\n",
                name, now, peak, static_cast<double>(heap.uordblks) / Mb,
                static_cast<double>(heap.fordblks) / Mb, static_cast<double>(heap.hblkhd) / Mb,
                engine::gl::GlShader::BuildCount());
}

int Headless(const Choice& choice) {
    app::GameOptions options;
    options.Headless = true;
    options.AdsMode = "off";
    options.Preferences = Store();
    app::GameApp game(options);
    game.Start();
    engine::World& world = game.GetWorld();
    constexpr float Frame = 1.0f / 60.0f;
    while (world.ActiveSceneName() != "MainMenu")
        game.Frame(Frame);
    Choose(choice);
    world.LoadScene("GamePlay");
    while (!game::GamePlay::Instance)
        game.Frame(Frame);
    AddDriver();
    const double startGame = world.Time.RealNow;
    const Clock::time_point start = Clock::now();
    auto* ui = game::PlayUI::Instance.Get();
    while (!(game::GameManager::Instance()->IsGameEnded && ui->LevelCompletePanel->ActiveInHierarchy()) &&
           world.Time.RealNow - startGame < 600)
        game.Frame(Frame);
    const double played = world.Time.RealNow - startGame, took = Since(start);
    std::printf("%s level %d played by the driver: %.1f game s in %.3f real s: %.0f times real time "
                "(goal: 200 or more) %s\n",
                choice.Offroad ? "offroad" : "hill", choice.Level, played, took, played / took,
                played / took >= 200 ? "met" : "NOT MET");
    return ui->LevelCompletePanel->ActiveInHierarchy() ? 0 : 1;
}

int Windowed(const WindowedRun& run) {
    const Choice& choice = run.Level;
    app::DesktopOptions options;
    options.Game.Headless = false;
    options.Game.AdsMode = "off";
    options.Game.Preferences = Store();
    options.Window.Vsync = false;
    options.FrameCap = 0; // the frame's own cost, not the pacing
    options.RunInBackground = true;
    options.Quality = run.Quality;
    options.FixedStep = 1.0f / 60.0f; // the same frames in every run, however long each takes
    app::DesktopGame game(options);
    if (!game.Open()) return 1;
    Stage(run, "window open");
    engine::World& world = game.Game().GetWorld();
    while (world.ActiveSceneName() != "MainMenu")
        game.Step();
    for (int i = 0; i < 30; ++i)
        game.Step();
    Stage(run, "menu drawn");
    Choose(choice);
    const Clock::time_point request = Clock::now();
    world.LoadScene("GamePlay");
    while (!game::GamePlay::Instance)
        game.Step();
    game.Step(); // the first frame of the level, drawn
    const double load = Since(request);
    Stage(run, "level's first frame");
    AddDriver();
    for (int i = 0; i < 120; ++i)
        game.Step(); // under way, uploads done
    // The night look is driven with the headlights on, as a player would.
    game::PlayUI* ui = game::PlayUI::Instance.Get();
    game::LevelManager* setUp = game::LevelManager::Instance.Get();
    if (ui && setUp && setUp->HeadlightsLook() && !ui->IsHeadlightsOn) ui->OnHeadlightsButtonClick();
    for (int i = 0; i < 30; ++i)
        game.Step(); // the lights' own shaders made
    Stage(run, "level under way");
    constexpr int Rounds = 10;
    const int perRound = std::max(1, run.Frames / Rounds);
    double levelCpu = 0; // every thread's, the rasteriser's too
    app::FrameTimes level(static_cast<size_t>(perRound * Rounds)),
        clear(static_cast<size_t>(perRound * Rounds));
    int w = 0, h = 0;
    game.Window().DrawableSize(w, h);
    for (int round = 0; round < Rounds; ++round) {
        const double roundCpu = ProcessCpuSeconds();
        for (int i = 0; i < perRound; ++i) {
            Clock::time_point start = Clock::now();
            game.Step();
            level.Add(Since(start));
        }
        levelCpu += ProcessCpuSeconds() - roundCpu;
        Stage(run, ("driving, round " + std::to_string(round + 1)).c_str());
        for (int i = 0; i < perRound; ++i) {
            Clock::time_point start = Clock::now();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, w, h);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            game.Window().Swap();
            clear.Add(Since(start));
        }
    }
    const double median = level.Quantile(0.5) * 1000, p95 = level.Quantile(0.95) * 1000,
                 p99 = level.Quantile(0.99) * 1000;
    const double clearMedian = clear.Quantile(0.5) * 1000;
    const double cpuPerFrame = levelCpu * 1000 / (perRound * Rounds);
    const double peak = PeakMegabytes();
    const engine::gl::RenderStats stats = game.SceneRenderer().Stats();
    const char* set = choice.Offroad ? "offroad" : "hill";
    const int quality = world.Service<engine::RenderSettings>().QualityLevel;
    std::printf("renderer: %s, %dx%d, quality %d\n", game.Window().RendererName().c_str(), w, h, quality);
    if (quality != run.Quality) {
        std::fprintf(stderr, "quality %d was asked for, the level drew at %d: nothing measured\n",
                     run.Quality, quality);
        return 1;
    }
    std::printf("%s level %d (%s): GamePlay loaded to its first frame in %.3f s\n", set, choice.Level,
                LookOf(choice), load);
    std::printf("driving frame: median %.2f ms, 95th percentile %.2f ms, 99th percentile %.2f ms, median / "
                "clear+swap %.1f; goal (median below %.1f ms) %s\n",
                median, p95, p99, clearMedian > 0 ? median / clearMedian : 0.0, FrameGoalMs,
                median < FrameGoalMs ? "met" : "NOT MET");
    std::printf("processor time per driving frame, all threads: %.2f ms\n", cpuPerFrame);
    std::printf(
        "drawn: %d draw calls, %d shadow draw calls, %d instances, %ld triangles; %d surface programs "
        "held, %d let go\n",
        stats.DrawCalls, stats.ShadowDrawCalls, stats.Instances, stats.Triangles, stats.SurfacePrograms,
        stats.SurfaceProgramsDropped);
    std::printf("peak memory %.0f MB (goal: below %.0f MB) %s\n", peak, MemoryGoalMb,
                peak < MemoryGoalMb ? "met" : "NOT MET");
    // One line for the table of --all.
    std::printf("row %s %d %s %.2f %.2f %d %ld\n", set, choice.Level, LookOf(choice), median, p95,
                stats.DrawCalls + stats.ShadowDrawCalls, stats.Triangles);
    if (run.Memory) PrintMappings(20);
    return 0;
}

// Every level in a process of its own, so each peak is that level's alone.
int AllLevels(const char* self, const WindowedRun& run) {
    std::printf("%-8s %5s  %-5s  %9s  %9s  %7s  %6s  %9s  %s\n", "set", "level", "look", "median ms",
                "p95 ms", "peak MB", "draws", "triangles", "goals");
    int missed = 0;
    for (bool offroad : {false, true})
        for (int level = 1; level <= LevelsPerSet(offroad); ++level) {
            std::vector<std::string> command = {self,
                                                "--level",
                                                std::to_string(level),
                                                "--frames",
                                                std::to_string(run.Frames),
                                                "--quality",
                                                std::to_string(run.Quality)};
            if (offroad) command.emplace_back("--offroad");
            testsupport::ChildProcess child(command);
            std::string row = child.WaitForLine("row ", std::chrono::seconds(600)) ? child.MatchedLine() : "";
            child.Wait(std::chrono::seconds(120));
            char set[16] = "", look[16] = "";
            int number = 0, draws = 0;
            double median = 0, p95 = 0;
            long triangles = 0;
            if (!bench::RanAsMeant(child, "GamePlay") ||
                std::sscanf(row.c_str(), "row %15s %d %15s %lf %lf %d %ld", set, &number, look, &median, &p95,
                            &draws, &triangles) != 7) {
                std::printf("%-8s %5d  the run failed\n", offroad ? "offroad" : "hill", level);
                ++missed;
                continue;
            }
            const double peak = static_cast<double>(child.PeakKilobytes()) / 1024.0;
            const bool met = median < FrameGoalMs && peak < MemoryGoalMb;
            missed += met ? 0 : 1;
            std::printf("%-8s %5d  %-5s  %9.2f  %9.2f  %7.1f  %6d  %9ld  %s\n", set, number, look, median,
                        p95, peak, draws, triangles,
                        met                     ? "met"
                        : median >= FrameGoalMs ? "frame NOT MET"
                                                : "memory NOT MET");
            std::fflush(stdout);
        }
    std::printf("goals (median below %.1f ms, peak below %.0f MB): %d of 30 levels miss one\n", FrameGoalMs,
                MemoryGoalMb, missed);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    WindowedRun run;
    bool headless = false, all = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--headless")) headless = true;
        if (!std::strcmp(argv[i], "--all")) all = true;
        if (!std::strcmp(argv[i], "--memory")) run.Memory = true;
        if (!std::strcmp(argv[i], "--offroad")) run.Level.Offroad = true;
        if (i + 1 < argc && !std::strcmp(argv[i], "--level")) run.Level.Level = std::atoi(argv[i + 1]);
        if (i + 1 < argc && !std::strcmp(argv[i], "--frames")) run.Frames = std::atoi(argv[i + 1]);
        if (i + 1 < argc && !std::strcmp(argv[i], "--quality")) run.Quality = std::atoi(argv[i + 1]);
    }
    if (run.Level.Level < 1 || run.Level.Level > LevelsPerSet(run.Level.Offroad)) {
        std::fprintf(stderr, "--level takes 1 to %d\n", LevelsPerSet(run.Level.Offroad));
        return 2;
    }
    if (all) {
        // The children are this program again, found through /proc so a relative start works too.
        char self[4096] = {};
        if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return 1;
        return AllLevels(self, run);
    }
    return headless ? Headless(run.Level) : Windowed(run);
}
