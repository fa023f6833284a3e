// The speaker's sound: the tones the window plays are sample for sample what PC_WAV writes, and
// that sound has the right frequency, length and sweep.
#include "SoundAnalysis.h"
#include "XSession.h"

#include "console/sdl/SpeakerFeed.h"
#include "tests/support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>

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
// ten half-tick notes from 300 to 3000 Hz. A loud stretch lasts its tone and the cone's return to
// rest after it (up to 2.5 ms), hence 3 ms of room in its length. The tones are told apart by
// their frequency, not by the silence between them: a device that runs behind may have to play
// a tone up against the one before.
constexpr double lengthRoom = 0.003;

void checkProbeSound(const std::vector<std::int16_t>& s) {
    auto runs = sound::toneRuns(s);
    ASSERT_EQ(runs.size(), 12u) << "the 440 Hz tone, the 1000 Hz tone and ten notes of the sweep";
    EXPECT_NEAR(runs[0].seconds(), 1.0, lengthRoom);
    EXPECT_NEAR(sound::frequency(s, runs[0].start + 4410, runs[0].end - 4410), 440.0, 1.0);
    EXPECT_NEAR(runs[1].seconds(), sound::tick, lengthRoom);
    EXPECT_NEAR(sound::frequency(s, runs[1].start + 100, runs[1].end - 100), 1000.0, 5.0);
    const double note = 0.5 * sound::tick;
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("note " + std::to_string(i));
        const sound::Run& run = runs[static_cast<std::size_t>(2 + i)];
        EXPECT_NEAR(run.seconds(), note, lengthRoom);
        auto from = run.start + static_cast<std::size_t>(0.15 * note * sound::rate);
        auto to = run.start + static_cast<std::size_t>(0.85 * note * sound::rate);
        EXPECT_NEAR(sound::frequency(s, from, to), 300.0 * (i + 1), 300.0 * (i + 1) * 0.03);
    }
}

// What a device that runs behind may play: the probe's tones moved up against each other. The
// analysis must still find each tone, whatever the phase of the wave where the next one begins.
TEST(SoundAnalysis, TonesThatTouchAreToldApartByTheirFrequency) {
    for (double longer : {0.0, 0.00017, 0.00041, 0.00093, 0.0013}) {
        SCOPED_TRACE("the first tone longer by " + std::to_string(longer) + " s");
        console::SpeakerTrack track;
        double t = 0.2;
        auto play = [&](double hz, double seconds) {
            track.play(hz, t, seconds);
            t += seconds;
        };
        play(440, 1.0 + longer);
        play(1000, sound::tick);
        for (int hz = 300; hz <= 3000; hz += 300) play(hz, 0.5 * sound::tick);
        track.silenceUntil(t + 0.1);
        ASSERT_EQ(sound::loudRuns(track.samples).size(), 1u);
        const auto runs = sound::toneRuns(track.samples);
        ASSERT_EQ(runs.size(), 12u);
        EXPECT_NEAR(runs[0].seconds(), 1.0 + longer, 0.0005);
        if (longer == 0.0) checkProbeSound(track.samples);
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
    const auto samples = sound::readSamples(folder / "sound.wav");
    checkProbeSound(samples);
    // On the timeline the notes of the sweep touch: no gap, no pop between them.
    EXPECT_EQ(sound::loudRuns(samples).size(), 3u) << "a gap in the sweep";
}

struct TracedTone {
    double hz, start;
};

// The tones a headless run of `program` played, from its trace, and the PC_WAV it wrote.
std::vector<TracedTone> playedTones(const std::string& program, const std::string& keys,
                                    std::vector<std::int16_t>& samples) {
    fs::path folder = testsupport::scratchFolder();
    for (const char* name : {"POINTER", "CITY", "names.pic", "quiz.pic", "TERRAPIN.PIC"})
        if (fs::exists(testsupport::dataPath(name)))
            fs::copy_file(testsupport::dataPath(name), folder / name, fs::copy_options::overwrite_existing);
    // The title hands over to the quiz in its folder.
    fs::create_symlink(testsupport::programPath("quiz"), folder / "quiz");
    testsupport::RunOptions options;
    options.keys = keys;
    options.folder = folder;
    options.env["PC_WAV"] = (folder / "sound.wav").string();
    options.env["PC_IDLE_LIMIT"] = "2";
    auto run = testsupport::runHeadless(program, options);
    EXPECT_TRUE(run.status == 0 || run.status == 3) << run.errorOutput;
    samples = sound::readSamples(folder / "sound.wav");
    std::vector<TracedTone> tones;
    for (const std::string& line : run.trace)
        if (line.find("\"op\":\"tone\"") != std::string::npos)
            tones.push_back({std::stod(testsupport::traceField(line, "hz")),
                             std::stod(testsupport::traceField(line, "t"))});
    return tones;
}

// The typewriter banner's click is a 5 ms tone too high to hear (18.8 kHz): what is heard is the
// speaker's cone moving as the tone starts and stops. Every click of a game must be clearly
// audible, with its energy mostly where ears hear well, while the title's ordinary tones keep
// their loudness.
TEST(SpeakerSound, TheBannersClicksAreHeardAndOrdinaryTonesKeepTheirLevel) {
    if (!fs::exists(testsupport::dataPath("CITY"))) GTEST_SKIP() << "no shipped country database";
    std::vector<std::int16_t> samples;
    const auto tones = playedTones("quiz", "1Ann<Enter>611<Esc>y", samples);
    double quietest = 1, loudest = 0, leastBelow8k = 1;
    int clicks = 0;
    for (const TracedTone& t : tones) {
        if (t.hz != 18800) continue;
        // From the start of the click to 10 ms after: the cone's move there and back.
        const auto from = static_cast<std::size_t>(t.start * sound::rate);
        const std::size_t to = from + sound::rate / 100;
        const double level = sound::peak(samples, from, to);
        quietest = std::min(quietest, level);
        loudest = std::max(loudest, level);
        if (clicks < 20)
            leastBelow8k = std::min(leastBelow8k, sound::energyShareBelow(samples, from, to, 8000));
        ++clicks;
    }
    ASSERT_GT(clicks, 100) << "the game typed no banner";
    std::printf(
            "banner clicks: %d, peak %.3f to %.3f of full scale, at least %.1f %% of the energy below 8 "
            "kHz\n",
            clicks, quietest, loudest, 100 * leastBelow8k);
    EXPECT_GE(quietest, 0.2);
    EXPECT_GE(leastBelow8k, 0.8);

    const auto titleTones = playedTones("title", "", samples);
    ASSERT_FALSE(titleTones.empty());
    double titleQuietest = 1, titleLoudest = 0;
    for (const TracedTone& t : titleTones) {
        const auto from = static_cast<std::size_t>(t.start * sound::rate);
        const double level =
                sound::peak(samples, from, from + static_cast<std::size_t>(0.1 * sound::tick * sound::rate));
        titleQuietest = std::min(titleQuietest, level);
        titleLoudest = std::max(titleLoudest, level);
    }
    std::printf("title tones: %zu, peak %.3f to %.3f of full scale\n", titleTones.size(), titleQuietest,
                titleLoudest);
    EXPECT_GT(titleQuietest, 0.3);
    EXPECT_LT(titleLoudest, 0.6);
}

// Runs the sound probe in a window on its own X server; SDL's disk driver writes what the device
// would play, at the device's pace, to sound.raw in the folder.
std::optional<int> playProbeInWindow(const xsession::Server& x, const fs::path& folder,
                                     std::map<std::string, std::string> env = {}) {
    env.insert({{"DISPLAY", x.display()},
                {"PC_CONSOLE", "sdl"},
                {"SDL_AUDIODRIVER", "disk"},
                {"SDL_DISKAUDIOFILE", (folder / "sound.raw").string()}});
    return xsession::spawn(testsupport::programPath("window_probe").string(), {"sound"}, folder.string(), env)
            .waitExit(20);
}

TEST(SpeakerSound, TheWindowPlaysTheToneAtItsFrequencyAndLength) {
    xsession::Server x;
    std::string error;
    if (!x.start(1024, 768, error)) GTEST_SKIP() << "no X server for the window tests: " << error;
    fs::path folder = testsupport::scratchFolder();
    ASSERT_EQ(playProbeInWindow(x, folder), 0);
    // The device may move a tone that comes late or too far ahead; each keeps its length.
    checkProbeSound(sound::readSamples(folder / "sound.raw", true));
}

// A program with PC_SOUND=off plays nothing.
TEST(SpeakerSound, PcSoundOffMutesTheWindow) {
    xsession::Server x;
    std::string error;
    if (!x.start(1024, 768, error)) GTEST_SKIP() << "no X server for the window tests: " << error;
    fs::path folder = testsupport::scratchFolder();
    ASSERT_EQ(playProbeInWindow(x, folder, {{"PC_SOUND", "off"}}), 0);
    EXPECT_FALSE(fs::exists(folder / "sound.raw"));
}

}  // namespace
