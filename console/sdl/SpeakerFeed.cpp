#include "console/sdl/SpeakerFeed.h"

#include <algorithm>
#include <cmath>

namespace console {

long long SpeakerFeed::timelineIndex(double t) const { return std::llround(t * synth.sampleRate); }

void SpeakerFeed::schedule(double hz, double start, double seconds) {
    if (seconds <= 0) return;
    long long at = timelineIndex(start) - offset;
    // Too late for its place (the previous tones have already sounded) or far ahead of the
    // device (its clock drifted from the wall clock): put the tone one latency ahead instead.
    if (!anchored || at < rendered || at > rendered + latency + maxLead) {
        long long wanted = std::max(rendered + latency, lastEnd);
        offset = timelineIndex(start) - wanted;
        anchored = true;
        at = wanted;
    }
    long long end = timelineIndex(start + seconds) - offset;
    if (end <= at) return;
    notes.push_back({hz, at, end});
    lastEnd = std::max(lastEnd, end);
}

void SpeakerFeed::render(std::int16_t* out, std::size_t count) {
    const long long stop = rendered + static_cast<long long>(count);
    std::size_t written = 0;
    while (rendered < stop) {
        while (!notes.empty() && notes.front().end <= rendered) notes.pop_front();
        double hz = 0;
        long long runEnd = stop;
        if (!notes.empty()) {
            const Note& n = notes.front();
            if (n.start <= rendered) {
                hz = n.hz;
                runEnd = std::min(stop, n.end);
            } else {
                runEnd = std::min(stop, n.start);
            }
        }
        scratch.clear();
        synth.render(hz, static_cast<std::size_t>(runEnd - rendered), scratch);
        std::copy(scratch.begin(), scratch.end(), out + written);
        written += scratch.size();
        rendered = runEnd;
    }
}

}  // namespace console
