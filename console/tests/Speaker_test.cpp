// The speaker's recording along the timeline (what PC_WAV writes).
#include "console/Speaker.h"

#include "console/WavFile.h"
#include "tests/support/FullDisk.h"
#include "tests/support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

// The recording is written whole or not at all: a full disk or a folder in the way names the
// file and leaves the recording there before as it was.
TEST(SpeakerRecording, IsWrittenWholeOrNotAtAll) {
    const std::filesystem::path folder = testsupport::scratchFolder();
    const std::string path = (folder / "sound.wav").string();
    console::SpeakerTrack track;
    track.play(440, 0, 0.5);
    ASSERT_EQ(console::writeWav(path, track.samples, track.synth.sampleRate).error(), "");
    const std::string before = testsupport::readFile(path);
    EXPECT_EQ(before.size(), 44 + track.samples.size() * 2);
    auto read = console::readWavSamples(path);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(*read, track.samples);

    track.play(880, 0.5, 1.0);
    EXPECT_EQ(testsupport::errorWithFilesLimitedTo(
                      1000, [&] { return console::writeWav(path, track.samples, track.synth.sampleRate); }),
              path + ": cannot be written (File too large)");
    EXPECT_EQ(testsupport::readFile(path), before);

    std::filesystem::create_directory(folder / "folder.wav");
    EXPECT_EQ(console::writeWav((folder / "folder.wav").string(), track.samples, 44100).error(),
              (folder / "folder.wav").string() + ": is a folder, not a file");
    std::ofstream(folder / "notes.txt") << "not a recording";
    EXPECT_EQ(console::readWavSamples((folder / "notes.txt").string()).error(),
              (folder / "notes.txt").string() + ": is not a sound recording of the console (no WAV header)");
    EXPECT_EQ(
            std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()),
            3);
}
