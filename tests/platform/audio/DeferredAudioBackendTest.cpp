// The sound device opened on a thread of its own: what plays before it is there, what moves over
// to it when it comes, and a device that never comes.

#include "platform/audio/DeferredAudioBackend.h"
#include "platform/audio/NullAudioBackend.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::DeferredAudioBackend;
using engine::NullAudioBackend;

namespace {

// Makes a clip of zero samples, 1000 to the second: 10 seconds are 10000 samples. Only the length
// matters to these tests.
AudioClipPtr Clip(const char* name, float seconds) {
    return std::make_shared<AudioClip>(name, 1000,
                                       std::vector<std::int16_t>(static_cast<size_t>(seconds * 1000)));
}

// A deferred output whose opening the test lets finish when it wants, on a clock it sets.
struct Opening {
    // Both outputs read this through a lambda that captured the struct's address, so the struct
    // must stay where it was constructed.
    double Now = 0;
    std::promise<void> Release;
    // Plain pointers for looking inside the two outputs, whose ownership passes to the deferred
    // one. Device stays null when no device is to come.
    NullAudioBackend* StandIn = nullptr;
    NullAudioBackend* Device = nullptr;
    // Declared last and so destroyed first, while the clock value its outputs read still exists.
    std::unique_ptr<DeferredAudioBackend> Output;

    explicit Opening(bool deviceComes) {
        auto clock = [this] { return Now; };
        auto standIn = std::make_unique<NullAudioBackend>(clock);
        StandIn = standIn.get();
        auto device = deviceComes ? std::make_unique<NullAudioBackend>(clock) : nullptr;
        Device = device.get();
        std::shared_future<void> released = Release.get_future().share();
        // A lambda holding the unique_ptr itself could not be copied; behind a shared_ptr it can.
        auto holder = std::make_shared<std::unique_ptr<engine::AudioBackend>>(std::move(device));
        Output = std::make_unique<DeferredAudioBackend>(
            [released, holder]() -> std::unique_ptr<engine::AudioBackend> {
                // Blocks the opening until Finish sets the promise, so a test decides what happens
                // before the device is there.
                released.wait();
                return std::move(*holder);
            },
            std::move(standIn));
    }
    // Lets the opening end and runs frames until the output has taken its result.
    void Finish() {
        // A promise can be set only once, so Finish may be called once per struct. The opening
        // ends on another thread, so its result may take several updates to arrive.
        Release.set_value();
        while (!Output->Settled())
            Output->Update();
    }
};

TEST(DeferredAudioBackend, VoicesStartedBeforeTheDeviceLoopOnItAndShortOnesEndSilently) {
    Opening opening(true);
    DeferredAudioBackend& out = *opening.Output;
    out.SetMasterVolume(0.5f);
    engine::VoiceId music = out.StartVoice(Clip("Music", 10), 0.8f, 1.0f, true);
    engine::VoiceId click = out.StartVoice(Clip("Click", 1), 1.0f, 1.0f, false);
    // Changed after the start, so a move that reused the starting values would give the device 1.0
    // instead of 1.2.
    out.SetVoicePitch(music, 1.2f);
    out.Suspend(true);
    EXPECT_EQ(opening.StandIn->PlayingClips(), (std::vector<std::string>{"Music", "Click"}));

    opening.Finish();
    ASSERT_TRUE(out.HasDevice());
    // Only the looping voice is started on the device. The one-second click stays behind, since
    // starting it again there would play its beginning twice.
    ASSERT_EQ(opening.Device->Played().size(), 1u);
    const NullAudioBackend::PlayedVoice& moved = opening.Device->Played()[0];
    EXPECT_EQ(moved.Clip, "Music");
    EXPECT_FLOAT_EQ(moved.Volume, 0.8f);
    EXPECT_FLOAT_EQ(moved.Pitch, 1.2f) << "the voice moves over as it sounds now";
    EXPECT_TRUE(moved.Loop);
    EXPECT_FLOAT_EQ(opening.Device->MasterVolume(), 0.5f);
    EXPECT_TRUE(out.IsVoicePlaying(music));
    EXPECT_TRUE(out.IsVoicePlaying(click)) << "the short voice plays out on the stand-in";
    EXPECT_EQ(opening.StandIn->PlayingClips(), (std::vector<std::string>{"Click"}));
    // Past the click's one second; both outputs share this clock.
    opening.Now = 2;
    EXPECT_FALSE(out.IsVoicePlaying(click));
    EXPECT_TRUE(out.IsVoicePlaying(music));
    engine::VoiceId later = out.StartVoice(Clip("Horn", 1), 1.0f, 1.0f, false);
    EXPECT_TRUE(out.IsVoicePlaying(later));
    // Played counts ended voices too: Music and Click make two, and Horn must not add a third.
    EXPECT_EQ(opening.StandIn->Played().size(), 2u) << "later voices play on the device";
    EXPECT_EQ(opening.Device->PlayingClips(), (std::vector<std::string>{"Music", "Horn"}));
    // The id was given out before the device came and must still reach the voice after its move.
    out.StopVoice(music);
    EXPECT_FALSE(out.IsVoicePlaying(music));
}

TEST(DeferredAudioBackend, WithoutADeviceTheStandInPlaysOn) {
    Opening opening(false);
    DeferredAudioBackend& out = *opening.Output;
    engine::VoiceId music = out.StartVoice(Clip("Music", 10), 1.0f, 1.0f, true);
    opening.Finish();
    EXPECT_FALSE(out.HasDevice());
    EXPECT_TRUE(out.IsVoicePlaying(music));
    out.StartVoice(Clip("Click", 1), 1.0f, 1.0f, false);
    EXPECT_EQ(opening.StandIn->PlayingClips(), (std::vector<std::string>{"Music", "Click"}));
}

} // namespace
