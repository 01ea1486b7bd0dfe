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
#include "vehicles/DrivingInput.h"
#include "vehicles/MobileInput.h"

#include <cmath>
#include <functional>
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
    int Started(const std::string& clip) {
        int voices = 0;
        for (const auto& voice : Game->Audio().Played())
            voices += voice.Clip == clip;
        return voices;
    }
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
    void Rev(bool down) { Game->World().Service<game::DrivingInput>().SetKey(game::DrivingKey::W, down); }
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
        Game->World().Service<game::MobileInput>().Gear.SetValue(0.9f); // reverse
        Steps(2);
        Note("Beep", "ReversingBeep");
        Game->World().Service<game::MobileInput>().Gear.SetValue(0);
        ASSERT_TRUE(Game->AdvanceUntil([this] { return Heard("Thunder"); }, 20)) << "the lightning's thunder";
        Note("Thunder", "Thunder");
        ToTheGate();
        ASSERT_TRUE(Game->AdvanceUntil([this] { return Heard("GateMotor"); }, 1)) << "the gate opening";
        Note("Gate", "GateMotor");
        Steps(100);
        EXPECT_EQ(Started("GateMotor"), 1)
            << "the motor runs once as the gate opens, not on every step in the zone";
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
        EXPECT_FALSE(Heard("EngineLoop")) << "the frozen truck falls silent behind the failure panel";
        EXPECT_TRUE(Heard("BackgroundMusic"));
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

// A truck driven into a ford splashes with every tyre at once: the splashes add up as several
// sounds (their powers), not as one crack (their amplitudes), and stay a splash, not a bang.
TEST_F(SoundMixTest, AllTyresSplashingAtOnceAddUpAsSeveralSplashes) {
    Play(RainLevel);
    IntoTheTruck();
    int tyres = 0;
    std::function<void(engine::Transform&)> wade = [&](engine::Transform& at) {
        if (auto* tyre = at.GetGameObject().GetComponent<game::WaterParticle>()) {
            tyre->OnTriggerStay(Object("Water0"));
            ++tyres;
        }
        for (engine::Transform* child : at.GetChildren())
            wade(*child);
    };
    wade(Truck().GetTransform());
    ASSERT_GE(tyres, 4);
    Steps(2);
    std::map<float, double> amplitudeByPitch; // alike voices add as amplitudes
    int splashes = 0;
    for (const auto& voice : Game->Audio().Played())
        if (voice.Clip == "TyreSplash" && Game->Audio().HeardLevel(voice.Id) > 0) {
            amplitudeByPitch[voice.Pitch] += Game->Audio().HeardLevel(voice.Id);
            ++splashes;
        }
    EXPECT_EQ(splashes, tyres) << "every tyre splashes";
    double power = 0; // unlike ones as powers
    for (const auto& [pitch, amplitude] : amplitudeByPitch)
        power += amplitude * amplitude;
    double single = HeardDb("TyreSplash");
    double together = engine::SoundLevel::Decibels(std::sqrt(power));
    EXPECT_LE(together - single, 10 * std::log10(tyres) + 1.5)
        << together << " dB for " << tyres << " tyres, " << single << " dB for one";
    EXPECT_LE(together, -12) << "a splash, not a bang";
}

// In the menu the music plays louder than in a level; a button's click stays over it.
TEST(MenuSoundMix, TheClicksSitOverTheMenusMusic) {
    testsupport::HarnessOptions options;
    options.Preferences->SetString("IsPrivacyPolicyAccepted", "Yes");
    testsupport::GameHarness game(options);
    ASSERT_TRUE(game.AdvanceUntil([&game] { return game.World().ActiveSceneName() == "MainMenu"; }, 20));
    game.AdvanceSeconds(2.5f); // past the start-up's silent seconds
    game::SoundManager::Instance()->PlayButtonClickSound();
    auto heard = [&game](const char* clip) {
        double level = 0;
        for (const auto& voice : game.Audio().Played())
            if (voice.Clip == clip) level = std::max<double>(level, game.Audio().HeardLevel(voice.Id));
        return engine::SoundLevel::Decibels(level);
    };
    double music = heard("BackgroundMusic"), click = heard("ButtonClick");
    EXPECT_GT(music, -30) << "the menu's music is heard";
    EXPECT_GE(click - music, 3) << "click " << click << " dB, music " << music << " dB";
    EXPECT_LE(click - music, 10);
}

// The end screens open with their jingles, heard over the music.
TEST_F(SoundMixTest, TheEndScreensPlayTheirJingles) {
    struct Case {
        const char* End;
        const char* Panel;
        const char* Jingle;
        std::function<void()> Reach;
    };
    const Case cases[] = {
        {"completion", "LevelCompleteCanvas", "Success", [this] { Ui().ShowLevelComplete(); }},
        {"time up, declined", "TimesUpPanel", "Failure",
         [this] {
             Ui().LevelTime = 0;
             Ui().StartTimer();
             ASSERT_TRUE(Game->AdvanceUntil([this] { return Game->IsActive("NoThanksButton"); }, 3));
             ASSERT_TRUE(Game->Press("NoThanksButton"));
         }},
    };
    for (const Case& c : cases) {
        Play({});
        IntoTheTruck();
        LoadCargo();
        c.Reach();
        ASSERT_TRUE(Game->AdvanceUntil([&] { return Game->IsActive(c.Panel); }, 5)) << c.End;
        EXPECT_TRUE(Heard(c.Jingle)) << c.End;
        EXPECT_GE(HeardDb(c.Jingle) - HeardDb("BackgroundMusic"), 10) << c.End;
    }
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
