// The speaker's recording along the timeline (what PC_WAV writes).
#include "console/Speaker.h"

#include <gtest/gtest.h>

namespace {

// A game plays thousands of short tones: the recording must grow by doubling, not copy itself
// whole at every tone (which made a long game take minutes to record).
TEST(SpeakerTrack, ManyTonesReallocateTheRecordingRarely) {
    console::SpeakerTrack track;
    int reallocations = 0;
    std::size_t capacity = track.samples.capacity();
    double at = 0;
    for (int i = 0; i < 5000; ++i) {
        track.play(800, at, 0.01);
        at += 0.02;
        track.silenceUntil(at);
        if (track.samples.capacity() != capacity) {
            ++reallocations;
            capacity = track.samples.capacity();
        }
    }
    EXPECT_EQ(track.samples.size(), static_cast<std::size_t>(at * track.synth.sampleRate + 0.5));
    EXPECT_LT(reallocations, 64);
}

}  // namespace
