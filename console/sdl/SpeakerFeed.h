// The speaker's tones placed on the sample clock of the window's audio device. The timeline says
// when each tone starts and how long it lasts; the feed keeps tones that touch on the timeline
// touching in the sound (no gap or pop inside a sweep), keeps every tone's length to the sample,
// and moves a tone that comes too late for its place instead of cutting it. Between tones the
// synthesis runs on with the speaker at rest, so its filters settle as in the PC_WAV file.
#pragma once
#include "console/Speaker.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace console {

struct SpeakerFeed {
    struct Note {
        double hz;
        long long start, end;  // sample indices on the device's clock, end exclusive
    };

    SpeakerSynth synth;
    std::deque<Note> notes;  // waiting or sounding, in order
    long long rendered = 0;  // index of the next sample the device takes
    long long offset = 0;    // device index = timeline sample index - offset
    bool anchored = false;
    long long lastEnd = 0;      // end of the last note scheduled
    long long latency = 2048;   // samples from a tone's request to its sound
    long long maxLead = 16384;  // a tone further ahead than latency + this is pulled in

    // Main thread (with the device locked): one tone of the timeline.
    void schedule(double hz, double start, double seconds);
    // Audio thread: the next `count` samples.
    void render(std::int16_t* out, std::size_t count);
    // The index at which everything scheduled has sounded.
    long long soundedBy() const { return lastEnd; }

private:
    std::vector<std::int16_t> scratch;
    long long timelineIndex(double t) const;
};

}  // namespace console
