// The PC speaker's sound: a square wave with band-limited edges between the speaker off and on,
// through the gentle filters of a small speaker (high-pass near 120 Hz, low-pass near 5 kHz). The window backend plays it and
// PC_WAV writes the same samples (console/WavFile.h), so what a test measures is what a player hears.
#pragma once
#include <cstdint>
#include <vector>

namespace console {

struct SpeakerSynth {
    int sampleRate = 44100;
    double phase = 0;  // 0..1 within the square wave's period
    double highPassIn = 0, highPassOut = 0;
    double lowPass1 = 0, lowPass2 = 0;
    double level = 0.3;  // of full scale

    // Appends `count` samples of a tone (hz > 0) or of the speaker at rest (hz <= 0).
    void render(double hz, std::size_t count, std::vector<std::int16_t>& out);
};

// The speaker's sound along the timeline: silence between tones, each tone exactly as long as
// the timeline says. Samples are appended as tones are played.
struct SpeakerTrack {
    SpeakerSynth synth;
    std::vector<std::int16_t> samples;
    double sampleTime = 0;  // the timeline position of the end of `samples`

    void play(double hz, double start, double seconds);
    void silenceUntil(double time);
};

}  // namespace console
