#include "console/Speaker.h"

#include <algorithm>
#include <cmath>

namespace console {
namespace {

// The polynomial correction that smooths one edge of a naive square wave.
double polyBlep(double t, double dt) {
    if (dt <= 0) return 0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0;
}

}  // namespace

void SpeakerSynth::render(double hz, std::size_t count, std::vector<std::int16_t>& out) {
    const double rate = sampleRate;
    const double highPassR = 1.0 / (1.0 + 2 * M_PI * 120.0 / rate);
    const double lowPassA = 1.0 - std::exp(-2 * M_PI * 5000.0 / rate);
    const double dt = hz > 0 ? std::min(hz / rate, 0.5) : 0;
    // Grown by the vector's own doubling: reserving the exact new size at every tone made each
    // tone copy the whole recording, so a long game took minutes to record.
    for (std::size_t i = 0; i < count; ++i) {
        // The PC drives its speaker on and off: a tone is a square wave about the middle of
        // the two, and the cone moves to that middle as the tone starts and back as it stops.
        // So a tone too high to hear, as the banner's, is still heard as a click at each end.
        double v = 0;
        if (hz > 0) {
            v = 1.0 + (phase < 0.5 ? 1.0 : -1.0);
            v += polyBlep(phase, dt);
            v -= polyBlep(std::fmod(phase + 0.5, 1.0), dt);
            phase += dt;
            if (phase >= 1.0) phase -= 1.0;
        }
        double hp = highPassR * (highPassOut + v - highPassIn);
        highPassIn = v;
        highPassOut = hp;
        lowPass1 += lowPassA * (hp - lowPass1);
        lowPass2 += lowPassA * (lowPass1 - lowPass2);
        double s = std::clamp(lowPass2 * level, -1.0, 1.0);
        out.push_back(static_cast<std::int16_t>(std::lround(s * 32767)));
    }
}

void SpeakerTrack::silenceUntil(double time) {
    if (time <= sampleTime) return;
    auto target = static_cast<std::size_t>(std::llround(time * synth.sampleRate));
    if (target > samples.size()) synth.render(0, target - samples.size(), samples);
    sampleTime = time;
}

void SpeakerTrack::play(double hz, double start, double seconds) {
    silenceUntil(start);
    auto end = static_cast<std::size_t>(
            std::llround((std::max(start, sampleTime) + seconds) * synth.sampleRate));
    if (end > samples.size()) synth.render(hz, end - samples.size(), samples);
    sampleTime = std::max(start, sampleTime) + seconds;
}

}  // namespace console
