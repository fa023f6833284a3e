// The title sequence: the slides, their clicks, the credit, the pause and the hand-over to quiz.
#include "title/TitleSequence.h"

#include "console/ConsoleState.h"
#include "console/Font.h"
#include "tests/support/HeadlessRun.h"
#include "tests/support/InProcess.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace title {

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::traceField;

namespace {

// A full 320-pixel screen of colours 1, 2 and 3 in stripes, so no cell of it is blank.
std::string pictureBytes() {
    std::string bytes = {'\xFD', '\x00', '\xB8', '\x00', '\x00', '\x00', '\x40'};
    bytes += std::string(16384, '\x6F');  // pixels 1, 2, 3, 3
    return bytes;
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A folder with the picture and a stand-in quiz that leaves a mark when it starts.
fs::path titleFolder(bool picture = true, bool quiz = true) {
    fs::path folder = testsupport::scratchFolder();
    if (picture) writeFile(folder / titlePicture, pictureBytes());
    if (quiz) {
        writeFile(folder / "quiz", "#!/bin/sh\necho started > quiz-started\n");
        fs::permissions(folder / "quiz", fs::perms::owner_all);
    }
    return folder;
}

testsupport::RunResult runTitle(const fs::path& folder, const std::string& keys = "") {
    testsupport::RunOptions options;
    options.folder = folder;
    options.keys = keys;
    return testsupport::runHeadless("title", options);
}

// The characters the print events left in each cell (' ' for a printed blank), by row and column.
std::map<std::pair<int, int>, char> printedCells(const testsupport::RunResult& run) {
    std::map<std::pair<int, int>, char> cells;
    for (const auto& line : run.trace) {
        if (traceField(line, "op") != "print") continue;
        int row = std::stoi(traceField(line, "row")), col = std::stoi(traceField(line, "col"));
        std::string text = traceField(line, "text");
        for (std::size_t i = 0; i < text.size(); ++i) cells[{row, col + static_cast<int>(i)}] = text[i];
    }
    return cells;
}

TEST(TitleSequence, LettersEndInPlaceWithTheCreditAndHandOverToQuiz) {
    fs::path folder = titleFolder();
    auto run = runTitle(folder, "abc<Enter>");
    ASSERT_EQ(run.status, 0) << run.errorOutput;
    EXPECT_TRUE(fs::exists(folder / "quiz-started")) << "quiz did not take over";
    auto execs = run.events("exec");
    ASSERT_EQ(execs.size(), 1u);
    EXPECT_EQ(traceField(execs[0], "program"), "quiz");
    EXPECT_TRUE(run.events("key").empty()) << "the title reads no keys";

    std::map<std::pair<int, int>, char> letters;
    for (const auto& [cell, c] : printedCells(run))
        if (c != ' ' && cell.first != 24) letters[cell] = c;
    const std::map<std::pair<int, int>, char> expected{{{20, 14}, 'W'}, {{20, 16}, 'r'}, {{20, 18}, 'i'},
                                                       {{20, 20}, 't'}, {{20, 22}, 't'}, {{20, 24}, 'e'},
                                                       {{20, 26}, 'n'}, {{22, 19}, 'b'}, {{22, 21}, 'y'}};
    EXPECT_EQ(letters, expected);

    // The credit comes out of column 6 from its end, one more character each print.
    std::vector<std::string> credit;
    for (const auto& line : run.events("print"))
        if (traceField(line, "row") == "24") {
            EXPECT_EQ(traceField(line, "col"), "6");
            credit.push_back(traceField(line, "text"));
        }
    const std::string text = creditText;
    ASSERT_EQ(credit.size(), text.size());
    for (std::size_t i = 0; i < credit.size(); ++i) EXPECT_EQ(credit[i], text.substr(text.size() - i - 1));
    EXPECT_LE(5 + text.size(), 40u) << "the credit must fit in columns 6 to 40";

    // About 6 to 10 seconds on the console's timeline from start to the hand-over.
    const double handOver = std::stod(traceField(execs[0], "t"));
    EXPECT_GT(handOver, 6.0);
    EXPECT_LT(handOver, 10.0);
}

TEST(TitleSequence, SixtyNineClicksWithTheSamePitchesEveryRun) {
    auto pitches = [] {
        auto run = runTitle(titleFolder());
        EXPECT_EQ(run.status, 0) << run.errorOutput;
        std::vector<std::string> hz;
        for (const auto& line : run.events("tone")) {
            EXPECT_EQ(traceField(line, "ticks"), "0.1");
            hz.push_back(traceField(line, "hz"));
        }
        return hz;
    };
    auto first = pitches();
    ASSERT_EQ(first.size(), 69u);
    for (const auto& hz : first) {
        ASSERT_EQ(hz.find('.'), std::string::npos) << hz << " is not a whole number";
        EXPECT_GE(std::stoi(hz), 100);
        EXPECT_LE(std::stoi(hz), 800);
    }
    EXPECT_GT(std::set<std::string>(first.begin(), first.end()).size(), 10u);
    EXPECT_EQ(pitches(), first);
}

TEST(TitleSequence, SlidesBlankTheCellsBehindThem) {
    auto cells = printedCells(runTitle(titleFolder()));
    auto blanked = [&](int row, int col) { return cells.count({row, col}) && cells.at({row, col}) == ' '; };
    // The first slide starts in column 5 and blanks nothing beside its corner.
    EXPECT_FALSE(cells.count({20, 4}));
    EXPECT_TRUE(blanked(20, 5));
    for (int row = 1; row < 20; ++row) EXPECT_TRUE(blanked(row, 5)) << row;
    // Running right from column 6 blanks column 5; running left from 38 blanks column 39.
    EXPECT_TRUE(blanked(19, 5));
    EXPECT_TRUE(blanked(19, 39));
    EXPECT_FALSE(cells.count({19, 40}));
    // Slide 15 moves the "b" from (21, 15) down and along to (22, 19).
    EXPECT_TRUE(blanked(21, 15));
    for (int col = 15; col < 19; ++col) EXPECT_TRUE(blanked(22, col)) << col;
}

TEST(TitleSequence, MissingPictureStopsNamingIt) {
    fs::path folder = titleFolder(false, true);
    auto run = runTitle(folder);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errorOutput.find(titlePicture), std::string::npos) << run.errorOutput;
    EXPECT_FALSE(fs::exists(folder / "quiz-started"));
}

TEST(TitleSequence, MissingQuizStopsNamingIt) {
    auto run = runTitle(titleFolder(true, false));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errorOutput.find("quiz"), std::string::npos) << run.errorOutput;
    EXPECT_TRUE(run.events("exec").empty());
}

// The glyph of `c` in the 320-pixel mode's highest colour at text cell (row, col).
bool cellShows(int row, int col, unsigned char c) {
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool on = console::font8x8[c][y] & (0x80 >> x);
            if (console::pixel(8 * (col - 1) + x, 8 * (row - 1) + y) != (on ? 3 : 0)) return false;
        }
    return true;
}

bool cellIsPicture(int row, int col) {
    const int stripe[4] = {1, 2, 3, 3};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (console::pixel(8 * (col - 1) + x, 8 * (row - 1) + y) != stripe[x % 4]) return false;
    return true;
}

TEST(TitleSequence, FinalScreenShowsTracksLettersAndCursor) {
    fs::path folder = titleFolder();
    fs::path previous = fs::current_path();
    fs::current_path(folder);
    testsupport::resetScreen(console::Mode::Graphics320);
    TitleState title;
    playTitle(title);
    fs::current_path(previous);

    EXPECT_EQ(console::cursorRow(), 6);
    EXPECT_EQ(console::cursorColumn(), 7);
    EXPECT_EQ(title.toneCounter, 349 % 5);
    const std::string word = "Written";
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(cellShows(20, 14 + 2 * i, word[static_cast<std::size_t>(i)])) << i;
    EXPECT_TRUE(cellShows(22, 19, 'b'));
    EXPECT_TRUE(cellShows(22, 21, 'y'));
    for (int col = 15; col <= 25; col += 2) EXPECT_TRUE(cellShows(20, col, ' ')) << "track at column " << col;
    for (int row = 1; row <= 18; ++row) {
        EXPECT_TRUE(cellShows(row, 38, ' ')) << "track in column 38, row " << row;
        EXPECT_TRUE(cellShows(row, 6, ' ')) << "track in column 6, row " << row;
    }
    const std::string credit = creditText;
    for (std::size_t i = 0; i < credit.size(); ++i)
        EXPECT_TRUE(cellShows(24, 6 + static_cast<int>(i), static_cast<unsigned char>(credit[i]))) << i;
    // Cells no letter passed keep the picture.
    for (auto [row, col] : {std::pair{10, 20}, {20, 4}, {19, 40}, {25, 1}, {24, 5}, {23, 30}})
        EXPECT_TRUE(cellIsPicture(row, col)) << row << ", " << col;
}

// The title never polls the keys, yet a snapshot after a wait is taken at its time; the last
// screen before the hand-over is title-final, and final is left to the program that takes over.
TEST(TitleSequence, SnapshotsAtTheirTimeAndTheLastScreenBeforeTheHandOver) {
    fs::path folder = titleFolder();
    auto run = runTitle(folder, "<wait:1><snap:one><wait:1><snap:two>");
    ASSERT_EQ(run.status, 0) << run.errorOutput;
    const fs::path one = run.snapDir / "one.png", two = run.snapDir / "two.png",
                   last = run.snapDir / "title-final.png";
    ASSERT_TRUE(fs::exists(one) && fs::exists(two) && fs::exists(last));
    // The letters are still sliding at 1 s and at 2 s; they are all in place at the end.
    EXPECT_NE(readFile(one), readFile(two));
    EXPECT_NE(readFile(two), readFile(last));
    EXPECT_FALSE(fs::exists(run.snapDir / "final.png")) << "the stand-in quiz writes no snapshot";
}

// The keys the title never read wait in TMPDIR for the next program; the stand-in quiz never
// reads them, so they stay there.
TEST(TitleSequence, TheKeysHandedOverWaitInTmpdir) {
    const fs::path tmp = testsupport::scratchFolder();
    testsupport::RunOptions options;
    options.folder = titleFolder();
    options.keys = "x<wait:1>y";
    options.env["TMPDIR"] = tmp.string();
    const auto run = testsupport::runHeadless("title", options);
    ASSERT_EQ(run.status, 0) << run.errorOutput;
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(tmp)) left.push_back(entry.path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0].filename().string().starts_with("pc-keys-")) << left[0];
    EXPECT_NE(readFile(left[0]).find('y'), std::string::npos) << readFile(left[0]);
}

// The real quiz takes over and reads the keys the title never read.
TEST(TitleSequence, HandsOverToTheRealQuiz) {
    fs::path folder = titleFolder(true, false);
    fs::copy_file(testsupport::programPath("quiz"), folder / "quiz");
    std::string picture = pictureBytes();
    writeFile(folder / "names.pic", picture);
    writeFile(folder / "quiz.pic", picture);
    writeFile(folder / "POINTER", "5\n");
    std::string record(138, ' ');
    record[77] = '1';
    record[78] = 'Y';
    writeFile(folder / "CITY", record + record + record + record);
    auto run = runTitle(folder, "1Ann<Enter>611<Esc>y");
    ASSERT_EQ(run.status, 0) << run.errorOutput;
    ASSERT_EQ(run.events("exec").size(), 1u);
    bool farewell = false, pictureLoaded = false;
    for (const auto& line : run.trace) {
        farewell = farewell || (traceField(line, "op") == "print" && traceField(line, "row") == "10" &&
                                traceField(line, "col") == "9" && traceField(line, "text") == "M");
        pictureLoaded = pictureLoaded || traceField(line, "file") == "names.pic";
    }
    EXPECT_TRUE(pictureLoaded);
    EXPECT_TRUE(farewell) << "the quiz did not reach its closing screen";
    EXPECT_EQ(run.events("key").size(), 10u);  // "1", "Ann", Enter, "6", "1", "1", Escape, "y"
    EXPECT_TRUE(fs::exists(run.snapDir / "title-final.png"));
    EXPECT_TRUE(fs::exists(run.snapDir / "final.png")) << "the quiz's own last screen";
}

}  // namespace

}  // namespace title
