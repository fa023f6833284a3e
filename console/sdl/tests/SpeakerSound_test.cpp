// The speaker's sound: the tones the window plays are sample for sample what PC_WAV writes, and
// that sound has the right frequency, length and sweep.
#include "SoundAnalysis.h"
#include "XSession.h"

#include "console/sdl/SpeakerFeed.h"
#include "tests/support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fs = std::filesystem;

namespace {

struct Tone {
    double hz, start, seconds;
};

// Typewriter clicks with gaps between them, then a sweep whose notes touch, then a long note.
std::vector<Tone> someTones() {
    std::vector<Tone> tones;
    double t = 0.3;
    for (int i = 0; i < 6; ++i) {
        tones.push_back({18800, t, 0.091 * sound::tick});
        t += 0.091 * sound::tick + 0.0147;
    }
    for (int hz = 200; hz <= 2000; hz += 150) {
        tones.push_back({static_cast<double>(hz), t, 0.5 * sound::tick});
        t += 0.5 * sound::tick;
    }
    tones.push_back({440, t + 0.1, 1.0});
    return tones;
}

TEST(SpeakerFeed, PlaysSampleForSampleWhatThePcWavFileHolds) {
    auto tones = someTones();
    console::SpeakerTrack track;
    for (const auto& t : tones) track.play(t.hz, t.start, t.seconds);
    track.silenceUntil(tones.back().start + tones.back().seconds + 0.1);

    // The device takes samples in blocks of 512 and keeps pace with the timeline; each tone is
    // asked for when the timeline reaches its start.
    console::SpeakerFeed feed;
    std::vector<std::int16_t> played;
    auto renderBlock = [&] {
        std::int16_t block[512];
        feed.render(block, 512);
        played.insert(played.end(), block, block + 512);
    };
    long long firstAt = -1;
    for (const auto& t : tones) {
        while (static_cast<double>(feed.rendered + 512) / sound::rate < t.start) renderBlock();
        feed.schedule(t.hz, t.start, t.seconds);
        if (firstAt < 0) firstAt = feed.notes.front().start;
    }
    while (played.size() < track.samples.size() + 8192) renderBlock();

    // The device's clock runs behind the timeline by a whole number of samples, the same for
    // every tone: the first one was placed one latency after it was asked for.
    long long offset = firstAt - std::llround(tones[0].start * sound::rate);
    std::size_t mismatches = 0;
    for (std::size_t i = 0; i < track.samples.size(); ++i)
        if (static_cast<long long>(i) + offset >= 0 && played[i + offset] != track.samples[i]) ++mismatches;
    EXPECT_EQ(mismatches, 0u);
}

TEST(SpeakerFeed, ATooLateToneIsMovedWholeAndANoteOfASweepFollowsItsNeighbour) {
    console::SpeakerFeed feed;
    std::int16_t block[512];
    feed.schedule(500, 1.0, sound::tick);
    const auto first = feed.notes.back();
    EXPECT_EQ(first.start, feed.latency);
    EXPECT_EQ(first.end - first.start,
              std::llround((1.0 + sound::tick) * sound::rate) - std::llround(1.0 * sound::rate));
    // The next note of the sweep comes while the first still sounds: it follows without a gap.
    feed.render(block, 512);
    feed.schedule(600, 1.0 + sound::tick, sound::tick);
    EXPECT_EQ(feed.notes.back().start, first.end);
    // The program was held up: the device has played past where the next note belonged.
    while (feed.rendered < feed.soundedBy() + 4000) feed.render(block, 512);
    double late = 1.0 + 2 * sound::tick;
    feed.schedule(700, late, 0.25 * sound::tick);
    const auto moved = feed.notes.back();
    EXPECT_EQ(moved.start, feed.rendered + feed.latency);
    EXPECT_EQ(moved.end - moved.start,
              std::llround((late + 0.25 * sound::tick) * sound::rate) - std::llround(late * sound::rate));
    // A tone far ahead of the device (its clock drifted) is pulled in to one latency ahead.
    feed.schedule(800, late + 60, 0.1);
    EXPECT_EQ(feed.notes.back().start,
              moved.end > feed.rendered + feed.latency ? moved.end : feed.rendered + feed.latency);
}

// The sound the probe plays: 440 Hz for a second, a 1-tick tone of 1000 Hz, a rising sweep of
// ten half-tick notes from 300 to 3000 Hz.
void checkProbeSound(const std::vector<std::int16_t>& s, bool sweepWithoutGaps) {
    auto runs = sound::loudRuns(s);
    ASSERT_GE(runs.size(), 3u);
    EXPECT_NEAR(runs[0].seconds(), 1.0, 0.002);
    EXPECT_NEAR(sound::frequency(s, runs[0].start + 4410, runs[0].end - 4410), 440.0, 1.0);
    EXPECT_NEAR(runs[1].seconds(), sound::tick, 0.002);
    EXPECT_NEAR(sound::frequency(s, runs[1].start + 100, runs[1].end - 100), 1000.0, 5.0);
    if (!sweepWithoutGaps) return;
    ASSERT_EQ(runs.size(), 3u) << "a gap in the sweep";
    const double note = 0.5 * sound::tick;
    EXPECT_NEAR(runs[2].seconds(), 10 * note, 0.002);
    double previous = 0;
    for (int i = 0; i < 10; ++i) {
        auto from = runs[2].start + static_cast<std::size_t>((i + 0.15) * note * sound::rate);
        auto to = runs[2].start + static_cast<std::size_t>((i + 0.85) * note * sound::rate);
        double f = sound::frequency(s, from, to);
        SCOPED_TRACE("note " + std::to_string(i));
        EXPECT_GT(f, previous);
        EXPECT_NEAR(f, 300.0 * (i + 1), 300.0 * (i + 1) * 0.03);
        previous = f;
    }
}

TEST(SpeakerSound, ToneFrequencyLengthAndSweepInThePcWavFile) {
    fs::path folder = testsupport::scratchFolder();
    testsupport::RunOptions options;
    options.env["PC_WAV"] = (folder / "sound.wav").string();
    options.folder = folder;
    options.arguments = {"sound"};
    auto run = testsupport::runHeadless("window_probe", options);
    ASSERT_EQ(run.status, 0) << run.errorOutput;
    checkProbeSound(sound::readSamples(folder / "sound.wav"), true);
}

TEST(SpeakerSound, TheWindowPlaysTheToneAtItsFrequencyAndLength) {
    xsession::Server x;
    std::string error;
    if (!x.start(1024, 768, error)) GTEST_SKIP() << "no X server for the window tests: " << error;
    fs::path folder = testsupport::scratchFolder();
    // SDL's disk driver writes what the device would play, at the device's pace.
    auto probe =
            xsession::spawn(testsupport::programPath("window_probe").string(), {"sound"}, folder.string(),
                            {{"DISPLAY", x.display()},
                             {"PC_CONSOLE", "sdl"},
                             {"SDL_AUDIODRIVER", "disk"},
                             {"SDL_DISKAUDIOFILE", (folder / "sound.raw").string()}});
    ASSERT_EQ(probe.waitExit(20), 0);
    auto samples = sound::readSamples(folder / "sound.raw", true);
    // The sweep may be moved in parts when the machine holds the program up; its notes keep their lengths.
    checkProbeSound(samples, false);
    auto runs = sound::loudRuns(samples);
    double sweep = 0;
    for (std::size_t i = 2; i < runs.size(); ++i) sweep += runs[i].seconds();
    EXPECT_NEAR(sweep, 5 * sound::tick, 0.002 * (runs.size() - 2));
}

// A program with PC_SOUND=off plays nothing.
TEST(SpeakerSound, PcSoundOffMutesTheWindow) {
    xsession::Server x;
    std::string error;
    if (!x.start(1024, 768, error)) GTEST_SKIP() << "no X server for the window tests: " << error;
    fs::path folder = testsupport::scratchFolder();
    auto probe =
            xsession::spawn(testsupport::programPath("window_probe").string(), {"sound"}, folder.string(),
                            {{"DISPLAY", x.display()},
                             {"PC_CONSOLE", "sdl"},
                             {"PC_SOUND", "off"},
                             {"SDL_AUDIODRIVER", "disk"},
                             {"SDL_DISKAUDIOFILE", (folder / "sound.raw").string()}});
    ASSERT_EQ(probe.waitExit(20), 0);
    EXPECT_FALSE(fs::exists(folder / "sound.raw"));
}

}  // namespace
