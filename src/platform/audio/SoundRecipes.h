#pragma once
// The game's sounds, made in code from oscillators, filtered noise and envelopes, so no sound
// file is shipped. Each is made at its level in the mix (SoundMix). A recipe's clip is shared
// while anything holds it (every truck plays the one engine loop) and made anew after that;
// the loops repeat without a click at their seam. Clips are mono, 16-bit, at SampleRate.

#include "platform/audio/AudioClip.h"

namespace engine {

class SoundRecipes {
public:
    static constexpr int SampleRate = 22050;

    static AudioClipPtr ButtonClick();     // 0.05 s tick
    static AudioClipPtr CouplingClunk();   // 0.4 s metal thump of a trailer hitch
    static AudioClipPtr ReadyChime();      // 0.45 s two soft rising bell tones: ready to couple
    static AudioClipPtr Success();         // 0.8 s rising arpeggio
    static AudioClipPtr Failure();         // 1.0 s falling three-note phrase
    static AudioClipPtr ReversingBeep();   // 1 s loop: half a second of beep, half of silence
    static AudioClipPtr Horn();            // 0.8 s two-tone air horn
    static AudioClipPtr EngineLoop();      // 1 s loop of a diesel idle
    static AudioClipPtr BackgroundMusic(); // 9.6 s loop: eight bars, a tune over the second half
    static AudioClipPtr GateMotor();       // 1.5 s: a gate drive's hum for its swing, then the latch
    static AudioClipPtr TyreSplash();      // 0.7 s: spray and drops as a tyre cuts into water
    static AudioClipPtr WaterPlunge();     // 1.6 s: a truck going into deep water
    static AudioClipPtr RainLoop();        // 3 s loop of steady rain
    static AudioClipPtr Thunder();         // 3.6 s: a crack and the rolling rumble after it
    static AudioClipPtr Landslide();       // 2.5 s: rubble rumbling and stones knocking down
};

} // namespace engine
