/*
 * Plays clips on a backend that makes no sound but can be asked which voices play, how loud and
 * how far along they are. The backend reads the world's real clock, so sound advances only as a
 * test ticks the world. A test builds a source, plays it, runs some frames and then compares the
 * source's answers with the backend's. The audio system owns the backend, and the fixture keeps a
 * plain pointer to it for these questions.
 */
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/World.h"

#include <gtest/gtest.h>

#include <cstdint>

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioSource;
using engine::AudioSystem;
using engine::NullAudioBackend;

namespace {

constexpr float Frame = 1.0f / 60.0f;

AudioClipPtr SilentClip(const char* name, float seconds, int rate = 1000) {
    // The clip has seconds * rate zero samples: 0.5 s at 1000 per second is 500. The low rate
    // keeps even a 10 s clip small.
    return std::make_shared<AudioClip>(name, rate,
                                       std::vector<std::int16_t>(static_cast<size_t>(seconds * rate)));
}

// A world with sound on the null backend, driven by the world's real clock.
class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        auto backend = std::make_unique<NullAudioBackend>([this] { return world.Time.RealNow; });
        // The pointer must be taken before the move, which leaves the local unique_ptr empty.
        Backend = backend.get();
        Audio = &AudioSystem::Install(world, std::move(backend));
    }

    // Set up as a scene does: the values are in place when the source wakes.
    AudioSource& MakeSource(AudioClipPtr clip, bool loop = false, bool playOnAwake = false) {
        world.BeginBuild();
        auto& source = world.CreateGameObject("speaker").AddComponent<AudioSource>();
        source.Clip = std::move(clip);
        source.Loop = loop;
        source.PlayOnAwake = playOnAwake;
        world.EndBuild();
        return source;
    }

    void Run(float seconds) {
        // Measures real time, so it also ends when the time scale is 0. The small margin keeps
        // rounding from adding a frame.
        double end = world.Time.RealNow + seconds - 1e-6;
        while (world.Time.RealNow < end)
            world.Tick(Frame);
    }

    engine::World world;
    NullAudioBackend* Backend = nullptr;
    AudioSystem* Audio = nullptr;
};

TEST_F(AudioTest, ClipThatDoesNotLoopEndsOnRealTimeTimesPitch) {
    struct Case {
        float pitch;
        float timeScale;
        float endsAfter;
    };
    // A one-second clip lasts 1 / pitch seconds: 0.5 s at pitch 2 and 2 s at pitch 0.5. The last
    // case freezes game time and must still take 1 s.
    for (Case c : {Case{1, 1, 1.0f}, Case{2, 1, 0.5f}, Case{0.5f, 1, 2.0f}, Case{1, 0, 1.0f}}) {
        world.Time.TimeScale = c.timeScale;
        AudioSource& source = MakeSource(SilentClip("one second", 1.0f));
        source.Pitch = c.pitch;
        source.Play();
        // Looks 0.05 s before the expected end and then 0.05 s after it, which leaves room for
        // whole frames of about 0.017 s.
        Run(c.endsAfter - 0.05f);
        EXPECT_TRUE(source.IsPlaying()) << "pitch " << c.pitch << " scale " << c.timeScale;
        Run(0.1f);
        EXPECT_FALSE(source.IsPlaying()) << "pitch " << c.pitch << " scale " << c.timeScale;
        world.Destroy(source.GetGameObject());
    }
}

TEST_F(AudioTest, LoopingClipPlaysOnUntilStopped) {
    AudioSource& source = MakeSource(SilentClip("loop", 0.5f), true);
    source.Play();
    // Six times the length of the clip, so it must have started over.
    Run(3.0f);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(Backend->PlayingClips().empty());
}

TEST_F(AudioTest, MasterVolumeScalesEveryVoiceAtOnce) {
    AudioSource& loud = MakeSource(SilentClip("loud", 5), true);
    AudioSource& quiet = MakeSource(SilentClip("quiet", 5), true);
    quiet.Volume = 0.6f;
    loud.Play();
    quiet.Play();
    Audio->SetMasterVolume(0.5f);
    // What is heard is the voice's volume times the master volume: 1 * 0.5 and 0.6 * 0.5 = 0.3. No
    // frame runs in between, so the master volume must reach playing voices at once.
    EXPECT_FLOAT_EQ(Backend->HeardVolume(Backend->Played()[0].Id), 0.5f);
    EXPECT_FLOAT_EQ(Backend->HeardVolume(Backend->Played()[1].Id), 0.3f);

    Audio->SetMasterVolume(0);
    // A voice started after the master volume was set to 0 must be silent too, not only those
    // already playing.
    loud.PlayOneShot(SilentClip("later", 1));
    for (const auto& voice : Backend->Played())
        EXPECT_EQ(Backend->HeardVolume(voice.Id), 0.0f) << voice.Clip;
    Audio->SetMasterVolume(7);
    EXPECT_EQ(Audio->GetMasterVolume(), 1.0f) << "clamped to 0..1";
}

TEST_F(AudioTest, VolumePitchAndMuteReachPlayingVoicesByTheEndOfTheFrame) {
    AudioSource& source = MakeSource(SilentClip("music", 10), true);
    source.Play();
    source.PlayOneShot(SilentClip("click", 1), 0.5f);
    engine::VoiceId music = Backend->Played()[0].Id;
    engine::VoiceId click = Backend->Played()[1].Id;

    source.Volume = 0.4f;
    // Volume and Mute are plain fields, so a change reaches playing voices only when a frame runs;
    // without this tick the old volume would still be heard.
    world.Tick(Frame);
    EXPECT_FLOAT_EQ(Backend->HeardVolume(music), 0.4f);
    // The one-shot keeps its own factor on top of the source's volume: 0.4 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(Backend->HeardVolume(click), 0.2f);

    source.Mute = true;
    world.Tick(Frame);
    EXPECT_EQ(Backend->HeardVolume(music), 0.0f);
    EXPECT_EQ(Backend->HeardVolume(click), 0.0f);

    source.Mute = false;
    source.Volume = 3.0f;
    world.Tick(Frame);
    EXPECT_FLOAT_EQ(Backend->HeardVolume(music), 1.0f) << "volume is clamped to 1";
}

TEST_F(AudioTest, OneShotsOverlapAndLeaveTheMainClipAlone) {
    AudioSource& source = MakeSource(nullptr);
    source.PlayOneShot(SilentClip("a", 1));
    source.PlayOneShot(SilentClip("b", 1), 0.25f);
    // A null clip is ignored and starts no voice, so the list below holds just two names.
    source.PlayOneShot(nullptr);
    EXPECT_EQ(Backend->PlayingClips(), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(source.IsPlaying()) << "one-shots are not the source's clip";
    EXPECT_TRUE(source.IsPlayingOneShot());
    EXPECT_FLOAT_EQ(Backend->Played()[1].Volume, 0.25f);
    Run(1.1f);
    EXPECT_FALSE(source.IsPlayingOneShot());
    EXPECT_TRUE(Backend->PlayingClips().empty());
}

TEST_F(AudioTest, PlayRestartsFromTheBeginningAndPauseHoldsThePlace) {
    AudioSource& source = MakeSource(SilentClip("song", 10));
    source.Play();
    Run(2.0f);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    engine::VoiceId first = Backend->Played()[0].Id;
    float held = Backend->Position(first);
    Run(3.0f);
    EXPECT_FLOAT_EQ(Backend->Position(first), held);
    source.UnPause();
    Run(1.0f);
    // Two seconds before the pause and one after it make 3; the 3 s spent paused do not count. The
    // tolerance covers about one frame.
    EXPECT_NEAR(Backend->Position(first), 3.0f, 0.02f);

    source.Play();
    // Play does not rewind the old voice but ends it and starts a new one with its own id. Played
    // also keeps voices that have ended, hence two entries.
    EXPECT_FALSE(Backend->IsVoicePlaying(first));
    EXPECT_EQ(Backend->Played().size(), 2u);
    EXPECT_EQ(Backend->Position(Backend->Played()[1].Id), 0.0f);
}

// A sound of the frozen world holds at time scale 0 and goes on from there; others play on.
TEST_F(AudioTest, SourcesThatPauseWithTheGameHoldWhileTheClockIsFrozen) {
    struct Case {
        bool pausesWithGame;
        float positionAfter; // seconds into the clip: 1 before the freeze, 2 frozen, 1 after
    };
    // The rain runs 1 s, then 2 s frozen, then 1 s more: at 2 s if it was held, at 4 s if not. The
    // thunder starts 0.5 s into the freeze, so it ends at 1 s if held, or at 1.5 + 1 = 2.5 s.
    for (Case c : {Case{true, 2.0f}, Case{false, 4.0f}}) {
        world.Time.TimeScale = 1;
        AudioSource& source = MakeSource(SilentClip("rain", 10));
        source.PausesWithGame = c.pausesWithGame;
        source.Play();
        // Takes the newest voice, as the list still holds those of the case before.
        engine::VoiceId rain = Backend->Played().back().Id;
        Run(1.0f);
        world.Time.TimeScale = 0;
        Run(0.5f);
        source.PlayOneShot(SilentClip("thunder", 5)); // started while frozen: waits too
        engine::VoiceId thunder = Backend->Played().back().Id;
        Run(1.5f);
        EXPECT_TRUE(source.IsPlaying()) << "held, not stopped";
        // A held voice is heard at volume 0 although its source still counts as playing.
        EXPECT_EQ(Backend->HeardVolume(rain) > 0, !c.pausesWithGame);
        world.Time.TimeScale = 1;
        Run(1.0f);
        EXPECT_NEAR(Backend->Position(rain), c.positionAfter, 0.05f) << c.pausesWithGame;
        EXPECT_NEAR(Backend->Position(thunder), c.pausesWithGame ? 1.0f : 2.5f, 0.05f) << c.pausesWithGame;
        source.Stop();
    }
}

TEST_F(AudioTest, InactiveOrDestroyedSourcesFallSilent) {
    AudioSource& source = MakeSource(SilentClip("engine", 1), true, true);
    EXPECT_TRUE(source.IsPlaying()) << "plays on awake";
    source.PlayOneShot(SilentClip("horn", 1));

    source.GetGameObject().SetActive(false);
    EXPECT_TRUE(Backend->PlayingClips().empty());
    source.Play();
    EXPECT_TRUE(Backend->PlayingClips().empty()) << "an inactive source does not play";

    source.GetGameObject().SetActive(true);
    // Only the main clip starts again; the horn, a one-shot cut off by the deactivation, does not
    // come back.
    EXPECT_EQ(Backend->PlayingClips(), (std::vector<std::string>{"engine"})) << "plays on awake again";
    source.SetEnabled(false);
    EXPECT_TRUE(Backend->PlayingClips().empty());

    source.SetEnabled(true);
    world.Destroy(source.GetGameObject());
    world.Tick(Frame);
    EXPECT_TRUE(Backend->PlayingClips().empty());
}

TEST(AudioWithoutSystem, SourcesStayQuietWhenTheWorldHasNoSound) {
    // No audio system is installed in this world, so playing, one-shots and the frame update must
    // all cope without one.
    engine::World world;
    auto& source = world.CreateGameObject("speaker").AddComponent<AudioSource>();
    source.Clip = SilentClip("x", 1);
    source.Play();
    source.PlayOneShot(source.Clip);
    world.Tick(Frame);
    EXPECT_FALSE(source.IsPlaying());
}

} // namespace
