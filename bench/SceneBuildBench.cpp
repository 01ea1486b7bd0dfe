// Cost of building a scene from its description: a menu-like screen of 300 UI objects (20 pages
// of a backdrop, a title, a row of buttons with labels and a bar) read from JSON text, checked
// and built, against the same objects made directly in code. Data must cost the player nothing
// at a scene load: the whole read and build stays well inside 5 ms.

#include "RatioReporter.h"

#include "platform/data/DataFile.h"
#include "platform/engine/World.h"
#include "platform/scene/Palette.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneParts.h"
#include "platform/scene/SceneReader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <memory>
#include <string>

namespace {

// Generates the menu's JSON once per benchmark run and times two routes through it, from the text
// and from a description already read, beside a third that makes its objects by direct calls. All
// three hand their build step to InFreshWorlds, which gives it an empty world per iteration and
// checks the object count afterwards. The page constants drive both the JSON and the hand-written
// loops, so the routes grow together. main runs the benchmarks first, because the ratio and the
// share are computed from the medians the reporter collects meanwhile.
constexpr int Pages = 20;
constexpr int ButtonsPerPage = 5; // each a button and its label
// Per page: the page, its backdrop, title, bar frame and bar, and the buttons with their labels.
constexpr int ObjectsPerPage = 5 + 2 * ButtonsPerPage;
// 5 + 2 * 5 = 15 objects a page, and 1 + 20 * 15 = 301. InFreshWorlds compares each built world
// with this number, so an object added to one route must be added to the others and counted here.
constexpr int ObjectCount = 1 + Pages * ObjectsPerPage; // with the canvas: 301

// Colours are given by name and looked up in BenchPalette, so a name used here needs an entry
// there. Only page 0 starts active, as in BuildInCode.
std::string PageText(int page) {
    std::string p = "Page" + std::to_string(page);
    std::string text =
        R"({"name": ")" + p + R"(", "kind": "panel", "fill": true, "active": )" +
        (page == 0 ? "true" : "false") + R"(, "children": [
        {"name": ")" +
        p + R"(Backdrop", "kind": "image", "fill": true, "color": "Shade", "raycastTarget": false},
        {"name": ")" +
        p + R"(Title", "kind": "text", "anchor": [0.5, 1], "offset": [0, -80], "size": [1200, 120],
         "text": "PAGE )" +
        std::to_string(page) + R"(", "fontSize": 96, "color": "Ink", "bold": true},
        {"name": ")" +
        p + R"(BarFrame", "kind": "image", "anchor": [0.5, 0], "offset": [0, 80], "size": [800, 40],
         "color": "Shade", "cornerRadius": 20},
        {"name": ")" +
        p + R"(Bar", "kind": "image", "anchor": [0.5, 0], "offset": [0, 80], "size": [784, 28],
         "color": "Amber", "cornerRadius": 14, "fillMethod": "horizontal", "fillAmount": 0.5})";
    // Offsets run -600, -300, 0, 300, 600. Each button is a single entry using the "Button"
    // template but counts as two objects, since its text becomes a label object of its own.
    for (int b = 0; b < ButtonsPerPage; ++b)
        text += R"(, {"name": ")" + p + "Button" + std::to_string(b) + R"(", "use": "Button", "offset": [)" +
                std::to_string(-600 + b * 300) + R"(, 0], "size": [260, 120], "text": "Go )" +
                std::to_string(b) + R"("})";
    // Closes the page's children array, then the page object.
    return text + "]}";
}

std::string MenuText() {
    std::string text = R"({"templates": {"Button": {"kind": "button", "color": "Amber", "cornerRadius": 24,
                           "textColor": "Ink"}},
                           "objects": [{"name": "Canvas", "kind": "canvas", "children": [)";
    for (int page = 0; page < Pages; ++page) {
        // The comma goes before every page but the first, as JSON allows none after the last
        // element.
        if (page) text += ",";
        text += PageText(page);
    }
    return text + "]}]}";
}

// Built on the first call and shared from then on. The values match the literal colours in
// BuildInCode; change both together.
const engine::Palette& BenchPalette() {
    static const engine::Palette palette = [] {
        engine::Palette p;
        p.Add("Ink", {0.15f, 0.17f, 0.2f, 1});
        p.Add("Amber", {1, 0.72f, 0.15f, 1});
        p.Add("Shade", {0, 0, 0, 0.5f});
        return p;
    }();
    return palette;
}

// Runs build() in a fresh world each iteration; making and clearing the world is not timed.
template <class Build> void InFreshWorlds(benchmark::State& state, Build build) {
    for (auto _ : state) {
        // Pausing here keeps the world's creation and the UI system's installation out of the
        // figure.
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        engine::UiSystem::Install(*world);
        state.ResumeTiming();
        build(*world);
        state.PauseTiming();
        // Guards the comparison: a route that built fewer objects would look faster than it is.
        // The check runs while the clock is stopped.
        if (world->ObjectCount() != static_cast<size_t>(ObjectCount))
            state.SkipWithError("wrong object count");
        // Destroyed by hand while timing is paused; left to the end of the scope, the teardown of
        // 301 objects would be timed.
        world.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = ObjectCount;
}

// Read, check and build: what a scene load does with its description.
void LoadDescribedScene(benchmark::State& state) {
    // The text is generated once, outside the loop, so string building is not part of the load.
    const std::string text = MenuText();
    InFreshWorlds(state, [&](engine::World& world) {
        engine::DataFile file = engine::DataFile::Parse(text, "bench.json");
        engine::SceneDescription scene = engine::SceneReader(file, BenchPalette(), nullptr).Read();
        // A description with issues ends the whole program, so no time is reported for a faulty
        // scene.
        if (file.HasIssues()) std::abort();
        benchmark::DoNotOptimize(engine::SceneBuilder::Build(world, scene).Count());
    });
}

// Building an already read description.
void BuildReadDescription(benchmark::State& state) {
    engine::DataFile file = engine::DataFile::Parse(MenuText(), "bench.json");
    // Read once and built in every iteration; the difference from LoadDescribedScene is the cost
    // of parsing and reading.
    const engine::SceneDescription scene = engine::SceneReader(file, BenchPalette(), nullptr).Read();
    InFreshWorlds(state, [&](engine::World& world) {
        benchmark::DoNotOptimize(engine::SceneBuilder::Build(world, scene).Count());
    });
}

// The anchor is also passed as the last argument, as the title's own UiRect call does. Returns the
// image so that callers can set its corner radius or fill.
engine::Image& CodeImage(engine::World& world, const std::string& name, engine::Transform& parent,
                         engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size,
                         engine::Color colour) {
    engine::RectTransform& rect =
        engine::SceneParts::UiRect(world, name, parent, anchor, offset, size, anchor);
    auto& image = rect.GetGameObject().AddComponent<engine::Image>();
    image.Color = colour;
    return image;
}

// The same objects, made in code with coordinates, as scenes were written before.
void BuildInCode(benchmark::State& state) {
    const engine::Color ink{0.15f, 0.17f, 0.2f, 1}, amber{1, 0.72f, 0.15f, 1}, shade{0, 0, 0, 0.5f};
    InFreshWorlds(state, [&](engine::World& world) {
        engine::GameObject& canvas = world.CreateGameObject("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();
        for (int page = 0; page < Pages; ++page) {
            std::string p = "Page" + std::to_string(page);
            engine::Transform& pageT =
                engine::SceneParts::UiFill(world, p, canvas.GetTransform()).GetTransform();
            auto& backdrop = engine::SceneParts::UiFill(world, p + "Backdrop", pageT).GetGameObject();
            backdrop.AddComponent<engine::Image>().Color = shade;
            auto& title = engine::SceneParts::UiRect(world, p + "Title", pageT, {0.5f, 1}, {0, -80},
                                                     {1200, 120}, {0.5f, 1});
            auto& titleText =
                title.GetGameObject().AddComponent<engine::Text>("PAGE " + std::to_string(page));
            titleText.FontSize = 96;
            titleText.Color = ink;
            CodeImage(world, p + "BarFrame", pageT, {0.5f, 0}, {0, 80}, {800, 40}, shade).CornerRadius = 20;
            engine::Image& bar = CodeImage(world, p + "Bar", pageT, {0.5f, 0}, {0, 80}, {784, 28}, amber);
            bar.Type = engine::ImageType::Filled;
            bar.SetFillAmount(0.5f);
            for (int b = 0; b < ButtonsPerPage; ++b) {
                std::string name = p + "Button" + std::to_string(b);
                engine::Image& face = CodeImage(world, name, pageT, {0.5f, 0.5f},
                                                {static_cast<float>(-600 + b * 300), 0}, {260, 120}, amber);
                // Radius and colour repeat the "Button" template in MenuText.
                face.CornerRadius = 24;
                auto& label =
                    engine::SceneParts::UiFill(world, name + "Label", face.GetTransform()).GetGameObject();
                auto& text = label.AddComponent<engine::Text>("Go " + std::to_string(b));
                text.FontSize = 54;
                text.Color = ink;
                face.GetGameObject().AddComponent<engine::Button>();
            }
            // Deactivated only after its children exist, so the whole page is built whether it is
            // shown or not.
            if (page != 0) pageT.GetGameObject().SetActive(false);
        }
    });
}

// Of the aggregates of nine repetitions, the reporter stores only the median, under the function's
// name; main looks it up by that string, so renaming a function means changing it there too.
BENCHMARK(LoadDescribedScene)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BuildReadDescription)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BuildInCode)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    int rc = bench::RunWithRatios(argc, argv, reporter);
    // Both times are in microseconds, so the unit cancels out. The goal is strict: 300 against 200
    // gives 1.500 and counts as over.
    reporter.PrintRatio("300-object description built / the same built in code", "BuildReadDescription",
                        "BuildInCode", 1.5);
    // The share converts the median to seconds first: 2000 us is 0.002 s, and 0.002 / 0.005 gives
    // 0.400.
    reporter.PrintShare("300-object scene read, checked and built, share of a 5 ms scene-load budget",
                        "LoadDescribedScene", 5.0e-3, 1.0);
    // A missed goal changes only the printed text, not the exit code.
    return rc;
}
