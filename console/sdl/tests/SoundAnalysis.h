// Measuring speaker sound in samples: where it is loud, how long, at what frequency.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace sound {

constexpr int rate = 44100;
constexpr double tick = 65536.0 / 1193182.0;

// Samples of a 16-bit mono WAV (the PC_WAV file), or of raw 16-bit samples when `raw`.
inline std::vector<std::int16_t> readSamples(const std::filesystem::path& path, bool raw = false) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t skip = raw ? 0 : 44;
    std::vector<std::int16_t> out(bytes.size() > skip ? (bytes.size() - skip) / 2 : 0);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[skip + 2 * i]) |
                                           (static_cast<unsigned char>(bytes[skip + 2 * i + 1]) << 8));
    return out;
}

struct Run {
    std::size_t start, end;  // samples, end exclusive
    double seconds() const { return static_cast<double>(end - start) / rate; }
};

// Stretches where the speaker sounds: samples above `threshold`, quiet gaps under `bridge`
// samples (the inside of one wave) joined.
inline std::vector<Run> loudRuns(const std::vector<std::int16_t>& s, int threshold = 1500,
                                 std::size_t bridge = 200) {
    std::vector<Run> runs;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (std::abs(s[i]) < threshold) continue;
        if (!runs.empty() && i - runs.back().end < bridge)
            runs.back().end = i + 1;
        else
            runs.push_back({i, i + 1});
    }
    return runs;
}

// Where the sound crosses zero in [from, to), each crossing placed between its two samples. A
// speaker tone crosses at every edge of its square wave: twice a period.
inline std::vector<double> zeroCrossings(const std::vector<std::int16_t>& s, std::size_t from,
                                         std::size_t to) {
    std::vector<double> at;
    for (std::size_t i = from + 1; i < to && i < s.size(); ++i)
        if ((s[i - 1] < 0) != (s[i] < 0))
            at.push_back(static_cast<double>(i - 1) + static_cast<double>(s[i - 1]) / (s[i - 1] - s[i]));
    return at;
}

// The loud runs, each cut where the tone changes its frequency: two tones that touch (a sweep, or
// a tone the device had to move up against the one before) are two runs. A change is where the
// half periods between crossings leave the mean of the tone so far by more than `change` and stay
// at a new length; its place within the half period that holds it follows from how much of that
// half period each frequency played. The first half periods of a tone are left out of its mean:
// there the filters of the speaker are still settling.
inline std::vector<Run> toneRuns(const std::vector<std::int16_t>& s, double change = 0.05) {
    constexpr int settling = 2;
    std::vector<Run> out;
    auto differs = [change](double a, double b) { return std::abs(a - b) > change * b; };
    for (const Run& run : loudRuns(s)) {
        const std::vector<double> at = zeroCrossings(s, run.start, run.end);
        auto half = [&at](std::size_t k) { return at[k + 1] - at[k]; };
        std::size_t start = run.start;
        double sum = 0;  // of the half periods counted since the last change
        int seen = 0, counted = 0;
        for (std::size_t k = 0; k + 3 < at.size(); ++k) {
            if (seen++ < settling) continue;
            const double old = counted > 0 ? sum / counted : half(k);
            const double next = half(k + 1);
            if (!differs(half(k), old) || !differs(next, old) || !differs(half(k + 2), old) ||
                differs(half(k + 2), next)) {
                sum += half(k);
                ++counted;
                continue;
            }
            // half(k) = share * old + (1 - share) * next
            const double share = std::clamp((half(k) - next) / (old - next), 0.0, 1.0);
            const auto cut = static_cast<std::size_t>(std::lround(at[k] + share * old));
            if (cut > start && cut < run.end) {
                out.push_back({start, cut});
                start = cut;
            }
            sum = 0;
            seen = counted = 0;
        }
        out.push_back({start, run.end});
    }
    return out;
}

// The frequency in the samples [from, to): whole periods between the first and last rising zero
// crossings, each crossing placed between its two samples.
inline double frequency(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    double first = -1, last = -1;
    int periods = -1;
    for (std::size_t i = from + 1; i < to && i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) {
            double at = static_cast<double>(i - 1) + static_cast<double>(-s[i - 1]) / (s[i] - s[i - 1]);
            if (first < 0) first = at;
            last = at;
            ++periods;
        }
    if (periods < 1) return 0;
    return periods * rate / (last - first);
}

// The largest sample in [from, to), as a share of full scale.
inline double peak(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    int most = 0;
    for (std::size_t i = from; i < to && i < s.size(); ++i)
        most = std::max(most, std::abs(static_cast<int>(s[i])));
    return most / 32767.0;
}

// The share of the energy of [from, to) that lies below `hz` (a plain DFT: the stretches
// measured are a few hundred samples).
inline double energyShareBelow(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to,
                               double hz) {
    const std::size_t n = std::min(to, s.size()) - from;
    double below = 0, all = 0;
    for (std::size_t k = 1; k <= n / 2; ++k) {
        double re = 0, im = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double a = 2 * M_PI * static_cast<double>(k * i) / static_cast<double>(n);
            re += s[from + i] * std::cos(a);
            im -= s[from + i] * std::sin(a);
        }
        const double e = re * re + im * im;
        all += e;
        if (static_cast<double>(k) * rate / static_cast<double>(n) < hz) below += e;
    }
    return all > 0 ? below / all : 0;
}

}  // namespace sound
