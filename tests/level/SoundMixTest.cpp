// The level's mix as a player hears it: the moments of a rain level (the engine idling and
// revving, the horn, the beep, a gate, a tyre's splash, the rain and its thunder, the music, a
// landslide, a truck in the water) played through the real scene on the headless sound output,
// each sound checked to be there and to sit in its band against the others; then the sound
// setting and the pause.

#include "LevelFixture.h"

#include "core/SoundManager.h"
#include "level/WaterParticle.h"
#include "platform/audio/SoundLevel.h"
#include "platform/ui/PointerEvents.h"
#include "platform/vehicles/DrivingInput.h"
#include "platform/vehicles/MobileInput.h"

#include <map>

namespace {

using testsupport::LevelChoice;

constexpr LevelChoice RainLevel{.Level = 3}; // hill level 3: rain, a gate and water

class SoundMixTest : public testsupport::LevelFixture {
protected:
    // The loudest voice of the clip sounding now, in dB of full scale; -120 when none is heard.
    double HeardDb(const std::string& clip) {
        double loudest = 0;
        for (const auto& voice : Game->Audio().Played())
            if (voice.Clip == clip) loudest = std::max<double>(loudest, Game->Audio().HeardLevel(voice.Id));
        return engine::SoundLevel::Decibels(loudest);
    }
    bool Heard(const std::string& clip) { return HeardDb(clip) > -90; }
    // Takes the clip's level as the moment's sound, under a name of its own.
    void Note(const std::string& moment, const std::string& clip) {
        Levels[moment] = HeardDb(clip);
        EXPECT_GT(Levels[moment], -60) << moment << " (" << clip << ") is not heard";
    }
    engine::GameObject& Object(const char* name) {
        engine::GameObject* object = Game->FindAny(name);
        EXPECT_NE(object, nullptr) << name << ": the rain level needs one";
        return *object;
    }
    void Horn(bool down) {
        auto* pointer = Game->Find("HornButton")->GetComponent<engine::PointerEvents>();
        down ? pointer->PointerDown() : pointer->PointerUp();
    }
    void Rev(bool down) { Game->World().Service<engine::DrivingInput>().SetKey(engine::DrivingKey::W, down); }
    void ToTheGate() {
        engine::Transform& gate = Object("Gate0").GetTransform();
        Teleport(gate.Position() - gate.Forward() * 6.0f);
        Truck().GetTransform().SetRotation(gate.Rotation());
    }
    // A tyre of the truck in the water, as the physics reports it.
    void SplashATyre() {
        auto* tyre = Truck().GetGameObject().GetComponentInChildren<game::WaterParticle>(true);
        ASSERT_NE(tyre, nullptr);
        tyre->OnTriggerStay(Object("Water0"));
    }

    // The moments of one level, each sound's heard level by the moment's name.
    void PlayTheMoments() {
        Play(RainLevel);
        ASSERT_TRUE(Game->AdvanceUntil([this] { return Heard("RainLoop"); }, 3)) << "rain on the rain level";
        Note("Rain", "RainLoop");
        Note("Music", "BackgroundMusic");
        IntoTheTruck();
        Steps(5);
        Note("EngineIdle", "EngineLoop");
        Rev(true);
        Steps(25);
        Note("EngineRevving", "EngineLoop");
        Horn(true);
        Steps(2);
        Note("Horn", "Horn");
        Horn(false);
        Rev(false);
        Game->World().Service<engine::MobileInput>().Gear.SetValue(0.9f); // reverse
        Steps(2);
        Note("Beep", "ReversingBeep");
        Game->World().Service<engine::MobileInput>().Gear.SetValue(0);
        ASSERT_TRUE(Game->AdvanceUntil([this] { return Heard("Thunder"); }, 20)) << "the lightning's thunder";
        Note("Thunder", "Thunder");
        ToTheGate();
        ASSERT_TRUE(Game->AdvanceUntil([this] { return Heard("GateMotor"); }, 1)) << "the gate opening";
        Note("Gate", "GateMotor");
        SplashATyre();
        Steps(2);
        Note("TyreSplash", "TyreSplash");
        LoadCargo();
        Teleport(Object("Water0").GetTransform().Position());
        ASSERT_TRUE(Game->AdvanceUntil([this] { return Heard("WaterPlunge"); }, 1)) << "the truck into water";
        Note("Plunge", "WaterPlunge");
        ASSERT_TRUE(Game->AdvanceUntil([this] { return Heard("Failure"); }, 3))
            << "the failure panel's jingle";
        Note("Failure", "Failure");
    }

    std::map<std::string, double> Levels;
};

TEST_F(SoundMixTest, EverySoundOfALevelIsHeardWithinItsBandAgainstTheOthers) {
    PlayTheMoments();
    // A landslide comes with another level.
    Play({.Level = 2});
    IntoTheTruck();
    Object("Stones").SetActive(true); // what the truck entering the landslide zone does
    Steps(2);
    Note("Landslide", "Landslide");

    struct Band {
        const char* Sound;
        const char* Against;
        double Low, High; // dB of Sound over Against
        const char* Why;
    };
    const Band bands[] = {
        {"Horn", "EngineRevving", 4, 12, "the horn cuts through the engine at full throttle"},
        {"EngineRevving", "EngineIdle", 6, 12, "the revs are heard"},
        {"Beep", "EngineIdle", 6, 14, "the reversing beep over the idling engine"},
        {"Music", "EngineIdle", -12, -3, "the level's music under the truck"},
        {"Rain", "EngineIdle", -8, -2, "the rain a bed under the idling engine"},
        {"Rain", "Music", -3, 6, "the rain about as quiet as the music"},
        {"Thunder", "Rain", 10, 20, "the thunder rolls over the rain"},
        {"Thunder", "Horn", -10, -2, "but stays under the horn"},
        {"Gate", "EngineIdle", 3, 12, "the gate's motor over the idling truck"},
        {"TyreSplash", "EngineIdle", 2, 10, "a tyre's splash heard over the idle"},
        {"Plunge", "EngineRevving", 0, 8, "the truck going into water, as loud as a hard rev"},
        {"Failure", "Music", 10, 25, "the failure jingle well over the music"},
        {"Landslide", "EngineRevving", -4, 6, "the landslide as loud as the engine working"},
    };
    for (const Band& band : bands) {
        ASSERT_TRUE(Levels.count(band.Sound) && Levels.count(band.Against))
            << band.Sound << " / " << band.Against;
        double over = Levels[band.Sound] - Levels[band.Against];
        EXPECT_GE(over, band.Low) << band.Why << ": " << band.Sound << " " << over << " dB over "
                                  << band.Against;
        EXPECT_LE(over, band.High) << band.Why << ": " << band.Sound << " " << over << " dB over "
                                   << band.Against;
    }
    for (const auto& [moment, level] : Levels)
        EXPECT_LE(level, -10) << moment << " alone must leave room for the others";
}

// Sound off silences the level at once, every sound of it; on brings them back.
TEST_F(SoundMixTest, TheSoundSettingSilencesEveryLevelSound) {
    Play(RainLevel);
    IntoTheTruck();
    Horn(true);
    Steps(5);
    const char* sounds[] = {"RainLoop", "BackgroundMusic", "EngineLoop", "Horn"};
    for (const char* clip : sounds)
        ASSERT_TRUE(Heard(clip)) << clip;
    game::SoundManager::Instance()->UpdateSoundStatus(0);
    for (const char* clip : sounds)
        EXPECT_FALSE(Heard(clip)) << clip << " with sound off";
    game::SoundManager::Instance()->UpdateSoundStatus(1);
    for (const char* clip : sounds)
        EXPECT_TRUE(Heard(clip)) << clip << " with sound back on";
}

// Pausing freezes the level: the sounds of the frozen world hold where they are and go on at
// resume; the music plays on behind the pause panel.
TEST_F(SoundMixTest, PauseHoldsTheFrozenWorldsSoundsAndResumeLetsThemGo) {
    Play(RainLevel);
    IntoTheTruck();
    ToTheGate();
    ASSERT_TRUE(Game->AdvanceUntil([this] { return Heard("GateMotor"); }, 1));
    const engine::VoiceId motor = Game->Audio().Played().back().Id;
    Ui().OnPauseButtonClicked();
    Steps(2);
    const float held = Game->Audio().Position(motor);
    Game->AdvanceSeconds(3);
    struct Case {
        const char* Clip;
        bool HeardWhilePaused;
    };
    const Case cases[] = {
        {"RainLoop", false}, {"GateMotor", false}, {"EngineLoop", false}, {"BackgroundMusic", true}};
    for (const Case& c : cases)
        EXPECT_EQ(Heard(c.Clip), c.HeardWhilePaused) << c.Clip;
    EXPECT_FLOAT_EQ(Game->Audio().Position(motor), held) << "the gate's motor waits where it was";
    Ui().OnResumeButtonClicked();
    Steps(2);
    for (const Case& c : cases)
        EXPECT_TRUE(Heard(c.Clip)) << c.Clip << " after resuming";
    EXPECT_GT(Game->Audio().Position(motor), held);
}

} // namespace
