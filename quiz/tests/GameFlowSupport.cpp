/*
 * Builds the fixture data that the game-flow tests feed to the quiz, runs the quiz or a single
 * screen of it, and cuts the resulting trace into pieces a test can compare. The data set is made
 * once per process and its paths are handed to headless runs, while in-process runs can have the
 * same files written into a folder of their own. Traces come back as text lines in the order
 * written, and the filters keep that order, so tests may index boards and prints by turn.
 */
#include "quiz/tests/GameFlowSupport.h"

#include "console/Console.h"
#include "console/ConsoleState.h"
#include "console/Trace.h"
#include "quiz/CountryDatabase.h"
#include "quiz/tests/QuestionHarness.h"
#include "tests/support/InProcess.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quiz {

namespace fs = std::filesystem;

namespace gameflow {
namespace {

// Makes a file of 16391 bytes: the 7-byte header, then 16384 image bytes of one value. Cut to 5000
// bytes it holds 4993 of image, the figure the damaged-picture test expects.
void writePicture(const fs::path& path, unsigned char fill) {
    std::ofstream out(path, std::ios::binary);
    const unsigned char header[7] = {0xFD, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x40};
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    out << std::string(16384, static_cast<char>(fill));
}

// Ten capitals on six continents, every field different, so that every topic can be asked.
const std::vector<questiontest::FixtureRecord>& countries() {
    static const std::vector<questiontest::FixtureRecord> records = {
            {"Arlen", "Arland", "1", "Y", "Arl", "1.5", "Arlish", "120"},
            {"Bosk", "Boskia", "2", "Y", "Bosk mark", "2.5", "Boskan", "230"},
            {"Cendra", "Cendravia", "3", "Y", "Cen", "3.5", "Cendric", "340"},
            {"Dunmoor", "Dunland", "4", "Y", "Dun", "4.5", "Dunnish", "450"},
            {"Elvet", "Elvetia", "5", "Y", "Elv", "5.5", "Elvetic", "560"},
            {"Fennick", "Fenmark", "6", "Y", "Fen crown", "6.5", "Fennic", "670"},
            {"Galt", "Galtania", "1", "Y", "Galt", "7.5", "Galtic", "780"},
            {"Harrow", "Harrowland", "2", "Y", "Har", "8.5", "Harrish", "890"},
            {"Istra", "Istria", "3", "Y", "Istran", "9.5", "Istrian", "910"},
            {"Jorvik", "Jorvia", "4", "Y", "Jor", "10.5", "Jorvish", "1020"},
    };
    return records;
}

using testsupport::readFile;

}  // namespace

// The folder must exist already, since ofstream creates files but not directories. The CITY stream
// is closed on return, so read the files only after that.
void writeFixtureFiles(const fs::path& folder) {
    writePicture(folder / "names.pic", 0x55);  // colour 1 all over
    writePicture(folder / "quiz.pic", 0xAA);   // every second pixel white
    std::ofstream city(folder / cityFileName, std::ios::binary);
    for (const questiontest::FixtureRecord& c : countries()) city << questiontest::recordBytes(c);
    // One more than the number of records: 11 for the ten capitals.
    std::ofstream(folder / pointerFileName) << countries().size() + 1 << "\n";
}

const std::vector<fs::path>& fixtureFiles() {
    // The lambda runs on the first call only, and later callers get the same paths. Tests share
    // these files, so a test that needs a damaged one writes it in its own folder.
    static const std::vector<fs::path> files = [] {
        fs::path folder = testsupport::scratchFolder();
        writeFixtureFiles(folder);
        return std::vector<fs::path>{folder / "names.pic", folder / "quiz.pic", folder / pointerFileName,
                                     folder / cityFileName};
    }();
    return files;
}

std::vector<Print> printsOf(const std::vector<std::string>& trace) {
    std::vector<Print> prints;
    for (const std::string& line : trace) {
        if (testsupport::traceField(line, "op") != "print") continue;
        prints.push_back({std::stoi(testsupport::traceField(line, "row")),
                          std::stoi(testsupport::traceField(line, "col")),
                          testsupport::traceField(line, "text")});
    }
    return prints;
}

std::vector<TraceScreen> screensShowing(const std::vector<TraceScreen>& screens, const std::string& text) {
    std::vector<TraceScreen> found;
    for (const TraceScreen& s : screens)
        if (s.shows(text)) found.push_back(s);
    return found;
}

// Each character of `keys` is one key here, so "<Enter>" would be typed as seven keys, unlike in
// the scripts for playQuiz.
std::vector<std::string> traceOf(const std::string& keys, const std::function<void()>& action,
                                 console::Mode mode) {
    testsupport::resetScreen(mode);
    std::vector<std::string> texts;
    for (char k : keys) texts.emplace_back(1, k);
    fs::path file = testsupport::scratchFolder() / "trace.jsonl";
    if (console::Status opened = console::trace::open(file.string(), false); !opened)
        throw std::runtime_error(opened.error());
    for (const std::string& k : texts) console::state().keys.push_back(k);
    action();
    // Closed before the file is read back, so that the lines written by the action are in it.
    console::trace::close();
    std::vector<std::string> lines;
    std::istringstream in(readFile(file));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

testsupport::RunResult playQuiz(const std::string& keys) {
    testsupport::RunOptions options;
    options.keys = keys;
    options.files = fixtureFiles();
    return testsupport::runHeadless("quiz", options);
}

}  // namespace gameflow

}  // namespace quiz
