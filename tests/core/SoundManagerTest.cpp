/*
 * Checks the sound manager inside a booted game: the delayed use of the saved setting, the looping
 * music and reverse beep, the one-shot clips and the fate of a second manager. The tests move time
 * through the harness and compare three places: the GameSound key in the store, the master volume
 * of the AudioSystem and the voices recorded by the audio backend. The game starts silent and
 * applies the stored setting about two seconds in, so tests that need audible sound first advance
 * past that point.
 */
#include "GameHarness.h"

#include "core/SoundManager.h"

#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundRecipes.h"
#include "platform/engine/World.h"

#include <gtest/gtest.h>

using engine::MemoryPreferenceStore;
using game::SoundManager;
using testsupport::GameHarness;
using testsupport::HarnessOptions;

namespace {

// Runs no frame, so a test starts before any time has passed and can measure the two-second delay
// from the beginning.
std::unique_ptr<GameHarness> Boot(std::shared_ptr<MemoryPreferenceStore> store) {
    HarnessOptions options;
    options.Preferences = std::move(store);
    return std::make_unique<GameHarness>(options);
}

std::shared_ptr<MemoryPreferenceStore> StoreWithSound(int sound) {
    auto store = std::make_shared<MemoryPreferenceStore>();
    store->SetInt("GameSound", sound);
    store->Save();
    return store;
}

float Master(GameHarness& game) {
    return game.World().Service<engine::AudioSystem>().GetMasterVolume();
}

SoundManager& Sound() {
    SoundManager* sound = SoundManager::Instance();
    EXPECT_NE(sound, nullptr) << "the loading scene holds the sound manager";
    return *sound;
}

TEST(SoundManagerSetting, SilentForTwoSecondsThenTheStoredSetting) {
    struct Case {
        const char* stored;
        std::shared_ptr<MemoryPreferenceStore> store;
        float volume;
    };
    // Sound is on for a stored 1 or for no stored value. Anything else is silent, so 2 behaves
    // like 0.
    const Case cases[] = {{"nothing (fresh install)", std::make_shared<MemoryPreferenceStore>(), 1.0f},
                          {"1", StoreWithSound(1), 1.0f},
                          {"0", StoreWithSound(0), 0.0f},
                          {"2", StoreWithSound(2), 0.0f}};
    for (const Case& c : cases) {
        auto game = Boot(c.store);
        EXPECT_EQ(Master(*game), 0.0f) << c.stored;
        // Stops just short of two seconds; the further 0.1 below reaches 2.05, just past the
        // moment when the setting is applied.
        game->AdvanceSeconds(1.95f);
        EXPECT_EQ(Master(*game), 0.0f) << c.stored;
        game->AdvanceSeconds(0.1f);
        EXPECT_EQ(Master(*game), c.volume) << c.stored;
        EXPECT_EQ(game->Audio().MasterVolume(), c.volume) << c.stored << ": the backend hears it";
    }
}

TEST(SoundManagerSetting, SoundSwitchedOffStaysOffAfterARestart) {
    std::shared_ptr<MemoryPreferenceStore> afterRun;
    {
        auto game = Boot(std::make_shared<MemoryPreferenceStore>());
        // Past the start-up silence, so the volume of 0 below is due to the switch and not to the
        // delay.
        game->AdvanceSeconds(2.5f);
        Sound().UpdateSoundStatus(0);
        EXPECT_EQ(Master(*game), 0.0f);
        afterRun = game->Prefs().Restarted(); // only what was saved
    }
    auto game = Boot(afterRun);
    // Well beyond the delay of the new run, so the silence now comes from the stored 0.
    game->AdvanceSeconds(4.0f);
    EXPECT_EQ(Master(*game), 0.0f);
    EXPECT_EQ(Sound().GetSoundStatus(), 0);
}

TEST(SoundManagerSetting, SwitchingOnWhileTheCheckIsPendingHoldsAfterIt) {
    auto game = Boot(StoreWithSound(0));
    game->AdvanceSeconds(1.0f);
    // After one second the check is still to come. The update has to store the 1 as well as raise
    // the volume, or the check would read the 0 from boot and silence the game again by the
    // three-second mark.
    Sound().UpdateSoundStatus(1);
    EXPECT_EQ(Master(*game), 1.0f) << "at once";
    game->AdvanceSeconds(2.0f);
    EXPECT_EQ(Master(*game), 1.0f) << "the check confirms the stored 1";
}

TEST(SoundManagerSetting, SwitchingOffSilencesEverySoundAtOnce) {
    auto game = Boot(std::make_shared<MemoryPreferenceStore>());
    game->AdvanceSeconds(2.5f);
    // A source created outside the sound manager, to show that the switch also reaches sounds the
    // manager does not hold.
    auto& engineSound = game->World().CreateGameObject("Truck").AddComponent<engine::AudioSource>();
    engineSound.Clip = engine::SoundRecipes::EngineLoop();
    engineSound.Loop = true;
    engineSound.Play();
    Sound().PlayReverseBeep();
    ASSERT_EQ(game->Audio().PlayingClips().size(), 3u); // music, beep, engine
    Sound().UpdateSoundStatus(0);
    // The heard volume is compared, not the source's own Volume, because switching off works
    // through the master volume.
    for (const auto& voice : game->Audio().Played())
        EXPECT_EQ(game->Audio().HeardVolume(voice.Id), 0.0f) << voice.Clip;
    // Saved values are variants of int and string, so the expected value is a variant too, holding
    // the integer 0.
    EXPECT_EQ(game->Prefs().SavedValues().at("GameSound"), (std::variant<int, std::string>{0}));
}

TEST(SoundManagerSources, MusicLoopsByItselfAndTheBeepWaitsForReverse) {
    auto game = Boot(std::make_shared<MemoryPreferenceStore>());
    game->AdvanceSeconds(10.0f);
    SoundManager& sound = Sound();
    ASSERT_TRUE(sound.BackgroundLoop && sound.BeepSound);
    EXPECT_TRUE(sound.BackgroundLoop->IsPlaying());
    EXPECT_FLOAT_EQ(sound.BackgroundLoop->Volume, 0.6f);
    EXPECT_FALSE(sound.BeepSound->IsPlaying());

    sound.PlayReverseBeep();
    game->AdvanceSeconds(1.5f);
    EXPECT_TRUE(sound.BeepSound->IsPlaying()) << "the beep loops";
    // A second call while the beep is running starts it over: the newest voice stands at position
    // 0, not at 1.5 seconds.
    sound.PlayReverseBeep();
    const auto& beep = game->Audio().Played().back();
    EXPECT_EQ(beep.Clip, "ReversingBeep");
    EXPECT_EQ(game->Audio().Position(beep.Id), 0.0f) << "starts from the beginning";
    sound.StopReverseBeep();
    EXPECT_FALSE(sound.BeepSound->IsPlaying());
}

TEST(SoundManagerSources, ClipsPlayAsOneShotsAndAnUnassignedOneIsSkipped) {
    // A row ties a play method to the clip field it uses, through pointers to members, so one loop
    // can both call the method and clear its clip.
    struct Case {
        void (SoundManager::*play)();
        engine::AudioClipPtr SoundManager::*clip;
        const char* name;
    };
    const Case cases[] = {
        {&SoundManager::PlayButtonClickSound, &SoundManager::buttonClick, "ButtonClick"},
        {&SoundManager::PlayTrailerAttachedSound, &SoundManager::TrailerAttach, "CouplingClunk"},
        {&SoundManager::PlayFailure, &SoundManager::Failure, "Failure"},
        {&SoundManager::PlaySuccess, &SoundManager::Success, "Success"}};
    auto game = Boot(std::make_shared<MemoryPreferenceStore>());
    // One frame is enough although the master volume is still 0 at this point, because the backend
    // records voices whether or not they can be heard.
    game->AdvanceFrames(1);
    SoundManager& sound = Sound();
    // GetComponent returns one source of the object; the one-shots are expected there and not on
    // the music or beep source.
    auto* oneShots = sound.GetGameObject().GetComponent<engine::AudioSource>();
    for (const Case& c : cases) {
        size_t before = game->Audio().Played().size();
        (sound.*c.play)();
        (sound.*c.play)();
        ASSERT_EQ(game->Audio().Played().size(), before + 2) << c.name << " twice, overlapping";
        EXPECT_EQ(game->Audio().Played().back().Clip, c.name);
        EXPECT_TRUE(oneShots->IsPlayingOneShot()) << c.name << " plays on the first source";

        // With the clip cleared, the same call must leave the count at before + 2. Each row has
        // its own field, so clearing it does not disturb the rows that follow.
        sound.*c.clip = nullptr;
        (sound.*c.play)();
        EXPECT_EQ(game->Audio().Played().size(), before + 2) << c.name << " unassigned plays nothing";
    }
}

TEST(SoundManagerLifecycle, SecondSoundManagerDestroysItselfAndLeavesTheSoundAlone) {
    auto game = Boot(std::make_shared<MemoryPreferenceStore>());
    game->AdvanceSeconds(2.5f);
    SoundManager* original = SoundManager::Instance();
    game->World().RegisterScene("Later", [](engine::World& world) {
        engine::GameObject& object = world.CreateGameObject("SoundManager");
        object.AddComponent<engine::AudioSource>();
        object.AddComponent<SoundManager>();
    });
    game->World().LoadScene("Later");
    // Longer than the two-second start-up delay, so a volume check started by the copy would have
    // run before the comparisons below.
    game->AdvanceSeconds(3.0f);
    EXPECT_EQ(SoundManager::Instance(), original);
    EXPECT_EQ(game->World().FindObjectOfType<SoundManager>(true), original);
    EXPECT_EQ(Master(*game), 1.0f);
    EXPECT_TRUE(original->BackgroundLoop->IsPlaying()) << "the music goes on across the load";
}

} // namespace
