// The level's set-up: its look by index, the cargo panel and cargo for each truck and trailer,
// the cameras' range, the rain's flicker and the music's level.

#include "LevelFixture.h"

#include "core/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/picture/Texture.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Terrain.h"
#include "platform/ui/Text.h"

namespace {

using testsupport::LevelChoice;

class LevelSetupTest : public testsupport::LevelFixture {
protected:
    // The service is looked up in the current game's world on every call, so a test must call Play
    // first; no reference is kept from one Play to the next.
    engine::RenderSettings& Render() { return Game->World().Service<engine::RenderSettings>(); }
};

// The order matters: the look test casts a value to int and uses it as an index into its array of
// skies, so a look added or moved here must be added or moved there too.
enum class Look { GreenDay, Snow, Rain, Night };

// One level choice and what its set-up must leave behind. Trees names the single tree set that is
// shown; the night look has none of its own and shows GreenTrees.
struct LookCase {
    bool Offroad;
    int Level; // 1-based
    Look Expected;
    float Sun; // intensity right after set-up
    engine::LightShadows Shadows;
    const char* Trees;
};

class LookPerLevel : public LevelSetupTest, public ::testing::WithParamInterface<LookCase> {};

// The look follows the zero-based index modulo four, on hill and offroad maps alike. Level 12 has
// index 11, and 11 % 4 = 3 gives Night; level 15 has index 14, and 14 % 4 = 2 gives Rain.
TEST_P(LookPerLevel, FollowsTheIndexModuloFour) {
    const LookCase& look = GetParam();
    Play({.Offroad = look.Offroad, .Level = look.Level});
    game::LevelManager& level = Level();
    const bool snow = look.Expected == Look::Snow;
    EXPECT_EQ(level.SelectedLevel, look.Level - 1);
    const std::shared_ptr<engine::SkyboxMaterial> skies[] = {level.GreenSky, level.SnowSky, level.RainSky,
                                                             level.NightSky};
    // Shared pointers compare by address, so this asks for the level's own sky object and not
    // merely one that looks the same.
    EXPECT_EQ(Render().Skybox, skies[static_cast<int>(look.Expected)]);
    // The rain's flicker takes the sun to 1.0 at once: its first step runs with the set-up.
    EXPECT_FLOAT_EQ(level.DirectionalLight->Intensity, look.Sun);
    EXPECT_EQ(level.DirectionalLight->Shadows, look.Shadows);
    for (const char* trees : {"GreenTrees", "SnowTrees", "RainTrees"}) {
        const bool shown = std::string(trees) == look.Trees;
        EXPECT_EQ(Game->IsActive(trees), shown) << trees;
        // The sets a look does not show are never made.
        const auto* forest = Game->World().FindIncludingInactive(trees)->GetComponent<engine::MeshRenderer>();
        // The hidden sets still exist as inactive objects with a renderer, hence the lookup that
        // includes inactive ones; only their mesh is left null.
        EXPECT_EQ(forest->MeshData != nullptr, shown) << trees;
        if (shown) {
            EXPECT_FALSE(forest->MeshData->Vertices.empty()) << trees;
        }
    }
    // The headlights' shaders are readied ahead only where they are driven with.
    EXPECT_EQ(Render().StandbyLights.empty(), look.Expected != Look::Night);
    // Only snow swaps the ground's textures; rain and night keep the simple ones that the green
    // day uses.
    EXPECT_EQ(level.RoadMat->MainTexture, snow ? level.RoadSnowTex : level.RoadSimpleTex);
    EXPECT_EQ(level.RockMat->MainTexture, snow ? level.RockSnowTex : level.RockSimpleTex);
    EXPECT_EQ(level.RoadSidesMat->MainTexture, snow ? level.RoadSideSnowTex : level.RoadSideSimpleTex);
    EXPECT_EQ(level.trn->Layers.front().Diffuse,
              (snow ? level.SnowLayers : level.GreenLayers).front().Diffuse);
    EXPECT_EQ(Truck().Snow->ActiveSelf(), snow);
    EXPECT_EQ(Truck().Rain->ActiveSelf(), look.Expected == Look::Rain);
    EXPECT_EQ(Game->IsActive("Road"), !look.Offroad);
    EXPECT_EQ(Game->IsActive("HillMap"), !look.Offroad);
    EXPECT_EQ(Game->IsActive("OffroadMap"), look.Offroad);
}

using engine::LightShadows;
// The first four cases cover each remainder once; the last two use higher indices, up to 14, to
// show that the cycle repeats.
INSTANTIATE_TEST_SUITE_P(
    Levels, LookPerLevel,
    ::testing::Values(LookCase{false, 1, Look::GreenDay, 1.0f, LightShadows::Soft, "GreenTrees"},
                      LookCase{true, 2, Look::Snow, 0.7f, LightShadows::Soft, "SnowTrees"},
                      LookCase{false, 3, Look::Rain, 1.0f, LightShadows::None, "RainTrees"},
                      LookCase{false, 4, Look::Night, 0.1f, LightShadows::None, "GreenTrees"},
                      LookCase{true, 12, Look::Night, 0.1f, LightShadows::None, "GreenTrees"},
                      LookCase{true, 15, Look::Rain, 1.0f, LightShadows::None, "RainTrees"}));

// With the modulo alone, index 15 would give 15 % 4 = 3, the night look with a sun of 0.1. The
// marked sky and the 0.42 sun match no look in the table, so any overwriting would show.
TEST_F(LevelSetupTest, AnIndexAboveFourteenLeavesTheDesignedLook) {
    Play({});
    auto designed = std::make_shared<engine::SkyboxMaterial>();
    designed->Name = "Designed";
    Render().Skybox = designed;
    Level().DirectionalLight->Intensity = 0.42f;
    // Play has already run the set-up once, so the index is changed afterwards and SetEnvironment
    // is called again by hand.
    Level().SelectedLevel = 15;
    Level().SetEnvironment();
    EXPECT_EQ(Render().Skybox->Name, "Designed");
    EXPECT_FLOAT_EQ(Level().DirectionalLight->Intensity, 0.42f);
}

TEST_F(LevelSetupTest, TheRainFlickerFollowsGameTimeAndFreezesWhilePaused) {
    Play({.Level = 3});
    auto sun = [this] { return Level().DirectionalLight->Intensity; };
    EXPECT_FLOAT_EQ(sun(), 1.0f);
    // Level 3 has index 2, the rain look. The sun stands at 1.0 from the start, at 1.5 after 0.55
    // s, and at 0.5 after another half second of running time.
    Game->AdvanceSeconds(0.55f);
    EXPECT_FLOAT_EQ(sun(), 1.5f);
    Ui().OnPauseButtonClicked();
    Game->AdvanceSeconds(5);
    EXPECT_FLOAT_EQ(sun(), 1.5f) << "frozen while paused";
    // The panel must be up before its resume button can be pressed. This wait, like the five
    // seconds before it, falls within the pause and must not move the flicker on.
    ASSERT_TRUE(Game->AdvanceUntil([this] { return Game->IsActive("PausePanel"); }, 3));
    ASSERT_TRUE(Game->Press("ResumeButton"));
    Game->AdvanceSeconds(0.5f);
    EXPECT_FLOAT_EQ(sun(), 0.5f) << "goes on from the step it stood at";
    auto* rain = Level().DirectionalLight->GetGameObject().GetComponent<engine::AudioSource>();
    EXPECT_TRUE(rain->IsEnabled()) << "the rain's sound";
}

// Truck and Trailer are the 1-based choices, while SelectedTrailer is the zero-based index
// expected from them: trailer 2 becomes 1. Trucks 1 and 2 take no trailer, so theirs is 3 whatever
// was chosen. The strings must not be null, as the test reads their first character.
struct CargoCase {
    int Truck, Trailer;
    int SelectedTrailer; // 3: none placed
    const char* Panel;
    const char* Trailer_;    // the placed trailer object, or ""
    const char* AttachPoint; // the coupling point activated, or ""
};

class CargoPanelPerTruck : public LevelSetupTest, public ::testing::WithParamInterface<CargoCase> {};

// The panel opens after the engine start (solo trucks) or the coupling (trailer trucks); the
// panel's first button shows that truck's or trailer's first cargo.
TEST_P(CargoPanelPerTruck, OpensItsPanelAndShowsItsCargo) {
    const CargoCase& c = GetParam();
    Play({.Truck = c.Truck, .Trailer = c.Trailer});
    EXPECT_EQ(Level().SelectedTrailer, c.SelectedTrailer);
    if (*c.Trailer_) {
        EXPECT_TRUE(Game->IsActive(c.Trailer_));
    }
    for (const char* trailer : {"Trailer1", "Trailer2", "Trailer3"})
        if (std::string(trailer) != c.Trailer_) {
            EXPECT_FALSE(Game->IsActive(trailer)) << trailer;
        }
    if (*c.AttachPoint) {
        engine::GameObject* trailer = Game->Find(c.Trailer_);
        ASSERT_NE(trailer, nullptr);
        // The count is needed because the name check alone would pass if no coupling point were
        // active at all.
        int active = 0;
        for (engine::Transform* child : trailer->GetTransform().GetChildren())
            if (child->GetGameObject().Name.rfind("AttachPoint", 0) == 0 &&
                child->GetGameObject().ActiveSelf()) {
                EXPECT_EQ(child->GetGameObject().Name, c.AttachPoint);
                ++active;
            }
        EXPECT_EQ(active, 1);
    }
    // Called directly, so the case needs neither the engine start nor the coupling that opens the
    // panel in play.
    Level().ShowCargoSelectionPanel();
    for (const char* panel : {"CargoSelectionPanel1", "CargoSelectionPanel2", "CargoSelectionPanel3"})
        EXPECT_EQ(Game->IsActive(panel), std::string(panel) == c.Panel) << panel;
    EXPECT_TRUE(LevelBannerShown()) << "banner 1 with the panel";
    // The label is read while the panel is still open, because the press below closes it.
    const std::string label =
        Game->Find(std::string(c.Panel) + "Cargo1Label")->GetComponent<engine::Text>()->GetText();
    ASSERT_TRUE(Game->Press(std::string(c.Panel) + "Cargo1"));
    // The cargo hangs under the placed trailer, or under the truck itself when there is none. The
    // temporary name lives until the end of the full statement, so its pointer stays valid during
    // Find.
    engine::GameObject* holder =
        Game->Find(*c.Trailer_ ? c.Trailer_ : ("Truck" + std::to_string(c.Truck)).c_str());
    ASSERT_NE(holder, nullptr);
    engine::Transform* cargo = holder->GetTransform().Find("Cargo1");
    ASSERT_NE(cargo, nullptr);
    EXPECT_TRUE(cargo->GetGameObject().ActiveSelf());
    EXPECT_FALSE(holder->GetTransform().Find("Cargo0")->GetGameObject().ActiveSelf());
    // The load on an open bed is the one the button names; a closed box or tank hides its load.
    const bool open = !*c.Trailer_ || std::string(c.Trailer_) == "Trailer1";
    // The load object bears the same name as the button's text, so renaming one without the other
    // fails the cases with an open bed.
    engine::Transform* load = cargo->Find(label);
    EXPECT_EQ(load != nullptr, open) << label;
    if (load) {
        const auto* shown = load->GetGameObject().GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(shown);
        EXPECT_TRUE(shown->MeshData && !shown->MeshData->Vertices.empty()) << "made when chosen";
        const engine::Transform* other = holder->GetTransform().Find("Cargo0")->GetChild(0);
        EXPECT_EQ(other->GetGameObject().GetComponent<engine::MeshRenderer>()->MeshData, nullptr)
            << "a load not chosen is never made";
    }
    EXPECT_FALSE(Game->IsActive(c.Panel)) << "choosing closes the panels";
    EXPECT_TRUE(Game->FindAny("LoadingCargoPanel")->ActiveSelf()) << "the cargo loading began";
}

// The panel goes with what carries the load: trailers 1, 2 and 3 open panels 1, 3 and 2. The
// coupling point goes with the truck, as the two Trailer3 cases show with AttachPoint3 and
// AttachPoint5.
INSTANTIATE_TEST_SUITE_P(
    TrucksAndTrailers, CargoPanelPerTruck,
    ::testing::Values(CargoCase{1, 2, 3, "CargoSelectionPanel1", "", ""},
                      CargoCase{2, 3, 3, "CargoSelectionPanel2", "", ""},
                      CargoCase{3, 1, 0, "CargoSelectionPanel1", "Trailer1", "AttachPoint3"},
                      CargoCase{4, 2, 1, "CargoSelectionPanel3", "Trailer2", "AttachPoint4"},
                      CargoCase{3, 3, 2, "CargoSelectionPanel2", "Trailer3", "AttachPoint3"},
                      CargoCase{5, 3, 2, "CargoSelectionPanel2", "Trailer3", "AttachPoint5"}));

TEST_F(LevelSetupTest, ATrailerIndexOutsideTheTrailersOpensNoPanelButShowsTheBanner) {
    Play({.Truck = 4});
    // Valid indices are 0 to 2, and 3 stands for no trailer, so 5 matches neither.
    Level().SelectedTrailer = 5;
    Level().ShowCargoSelectionPanel();
    for (const char* panel : {"CargoSelectionPanel1", "CargoSelectionPanel2", "CargoSelectionPanel3"})
        EXPECT_FALSE(Game->IsActive(panel)) << panel;
    EXPECT_TRUE(LevelBannerShown());
}

TEST_F(LevelSetupTest, CamerasDrawAsFarAsTheStoredRangeOr150) {
    Play({});
    EXPECT_FLOAT_EQ(Level().DrivingCamera->FarClip, 150);
    EXPECT_FLOAT_EQ(Level().FPCamera->FarClip, 150);
    EXPECT_FLOAT_EQ(Truck().TopCamera->GetComponent<engine::Camera>()->FarClip, 150);
    auto store = std::make_shared<engine::MemoryPreferenceStore>();
    // Stored before the second Play, so that the set-up finds it; the first Play had no such value
    // and gave 150.
    store->SetInt("CameraFar", 320);
    Play({}, store);
    EXPECT_FLOAT_EQ(Level().DrivingCamera->FarClip, 320);
    EXPECT_FLOAT_EQ(Level().FPCamera->FarClip, 320);
    EXPECT_FLOAT_EQ(Truck().DriverCamera->GetComponent<engine::Camera>()->FarClip, 320);
}

// Of the two creations that set the music's level, the set-up's quiet one is the level's: the
// music stays just audible under the engine.
TEST_F(LevelSetupTest, TheMusicPlaysQuietlyInTheLevel) {
    Play({});
    EXPECT_FLOAT_EQ(game::SoundManager::Instance()->BackgroundLoop->Volume, 0.1f);
}

} // namespace
