#pragma once
// The game's sounds, made in code from a few oscillators and envelopes, so no sound file is
// shipped. Each call builds a new clip (a few milliseconds of work); the loops repeat without
// a click at their seam.

#include "platform/audio/AudioClip.h"

namespace engine {

class SoundRecipes {
public:
    static constexpr int SampleRate = 22050;

    static AudioClipPtr ButtonClick();     // 0.05 s tick
    static AudioClipPtr CouplingClunk();   // 0.35 s metal thump of a trailer hitch
    static AudioClipPtr Success();         // 0.8 s rising arpeggio
    static AudioClipPtr Failure();         // 1.0 s falling three-note phrase
    static AudioClipPtr ReversingBeep();   // 1 s loop: half a second of beep, half of silence
    static AudioClipPtr Horn();            // 0.8 s two-tone air horn
    static AudioClipPtr EngineLoop();      // 1 s loop of a diesel idle
    static AudioClipPtr BackgroundMusic(); // 4 s loop of four chords
};

} // namespace engine
