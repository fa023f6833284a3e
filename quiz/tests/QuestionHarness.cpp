/*
 * Runs one quiz question in a forked child and turns what it left on disk into a result that tests
 * can inspect. The parent makes a scratch folder and forks; the child writes the fixture database
 * there, sets the console's environment, plays the question and exits. The trace file is the
 * channel between the two processes: the child's last event carries the score and answer, and the
 * parent parses the file line by line into events. Screens are not stored but replayed from those
 * events on demand, so one result can show the screen at different moments. The seed helpers
 * repeat this run with varied random seeds to reach the question forms a test needs.
 */
#include "quiz/tests/QuestionHarness.h"
#include "tests/support/HeadlessRun.h"

#include "console/Trace.h"
#include "quiz/CountryDatabase.h"
#include "quiz/QuestionState.h"
#include "quiz/Questions.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quiz {

namespace fs = std::filesystem;

namespace questiontest {

// Starts from a record of blanks and lays each text over its field by the layout's offset and
// width, so bytes that no field covers stay blank. A text longer than its field throws instead of
// spilling into the next one.
std::string recordBytes(const FixtureRecord& r) {
    std::string bytes(recordLength, ' ');
    // The position counts from the start of the field, not of the record: with alternatePad a
    // 3-character text in a 6-wide field is followed by NUL, blank, NUL (positions 3, 4, 5).
    auto padAt = [&r](int i) { return r.alternatePad ? (i % 2 ? '\0' : ' ') : r.pad; };
    auto put = [&](const std::string& text, const char* name) {
        for (const FieldLayout& l : recordLayout) {
            if (std::strcmp(l.name, name) != 0) continue;
            if (static_cast<int>(text.size()) > l.width)
                throw std::runtime_error(std::string("fixture field too long: ") + name);
            for (int i = 0; i < l.width; ++i)
                bytes[l.offset + i] = i < static_cast<int>(text.size()) ? text[i] : padAt(i);
        }
    };
    put(r.city, "city");
    put(r.country, "country");
    put(r.continent, "continentCode");
    put(r.capital, "capitalMark");
    put(r.money, "money");
    put(r.population, "population");
    put(r.language, "language");
    put(r.area, "area");
    return bytes;
}

namespace {

// Binary mode keeps the bytes as given, which matters for the NUL padding and the explicit CR LF
// of POINTER.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

using testsupport::readFile;

void appendUtf8AsCp437(std::string& out, unsigned code) {
    // The fixtures are ASCII; a control code or NUL comes back as its byte.
    out += static_cast<char>(code < 256 ? code : '?');
}

// One trace line: {"t":1.5,"op":"print","row":3,"text":"a\"b"}.
TraceEvent parseLine(const std::string& line) {
    // For the sample line above, op becomes print and the fields become t = 1.5, row = 3 and text
    // = a"b. Only flat objects are understood; a value is either a quoted string or a bare run of
    // characters up to the next comma or brace.
    TraceEvent e;
    std::size_t i = 0;
    auto skip = [&] {
        while (i < line.size() &&
               (line[i] == ' ' || line[i] == ',' || line[i] == '{' || line[i] == '}' || line[i] == ':'))
            ++i;
    };
    auto readString = [&] {
        std::string out;
        ++i;  // opening quote
        while (i < line.size() && line[i] != '"') {
            char c = line[i++];
            if (c != '\\') {
                out += c;
                continue;
            }
            // After a backslash, u takes the next four hex digits, n gives a line feed, and
            // another character stands for itself, which covers the escaped quote and backslash.
            char k = line[i++];
            if (k == 'u') {
                appendUtf8AsCp437(out, static_cast<unsigned>(std::stoul(line.substr(i, 4), nullptr, 16)));
                i += 4;
            } else if (k == 'n') {
                out += '\n';
            } else {
                out += k;
            }
        }
        ++i;  // closing quote
        return out;
    };
    // skip also passes the closing brace, so the index reaches the end of the line after the last
    // pair and the loop stops.
    for (skip(); i < line.size(); skip()) {
        std::string name = readString();
        skip();
        std::string value;
        if (line[i] == '"') {
            value = readString();
        } else {
            while (i < line.size() && line[i] != ',' && line[i] != '}') value += line[i++];
        }
        if (name == "op")
            e.op = value;
        else
            e.fields[name] = value;
    }
    return e;
}

// Runs only in the forked child and does not return. The change of folder and the environment
// settings therefore stay in the child, and the test process keeps its own.
[[noreturn]] void childRun(const QuestionRun& run, const fs::path& folder) {
    fs::current_path(folder);
    std::string city;
    for (const FixtureRecord& r : run.records) city += recordBytes(r);
    writeFile("CITY", city);
    // The pointer is one past the last record in play: five records give 6, written as a blank,
    // the digit and CR LF, while an explicit 4 leaves only the first three in play.
    int pointer = run.pointer ? run.pointer : static_cast<int>(run.records.size()) + 1;
    writeFile("POINTER", " " + std::to_string(pointer) + "\r\n");

    // The environment is complete before console::start, so whatever the console reads on starting
    // belongs to this run. Variables this run does not want are unset, since the child inherits
    // the test process's environment.
    setenv("PC_CONSOLE", "headless", 1);
    setenv("PC_CLOCK", "2026-03-04 05:06:07", 1);
    setenv("PC_TRACE", (folder / "trace.jsonl").c_str(), 1);
    if (run.recordSound)
        setenv("PC_WAV", (folder / "sound.wav").c_str(), 1);
    else
        unsetenv("PC_WAV");
    unsetenv("PC_KEYS");
    // QUESTION_SNAPDIR=folder keeps each run's last screen there as final.png, to look at.
    if (const char* keep = std::getenv("QUESTION_SNAPDIR"); keep && *keep)
        setenv("PC_SNAPDIR", keep, 1);
    else
        unsetenv("PC_SNAPDIR");
    unsetenv("PC_HANDOVER");
    console::start("quiz");
    console::setMode(console::Mode::Graphics640);
    console::clearScreen();

    GameState game;
    game.playerCount = 1;
    game.playerNames[1] = run.playerName;
    game.currentPlayer = 1;
    game.questionIndex = 1;
    game.questionsPerPlayer = 1;
    game.answerTime = run.answerTime;
    game.topic = run.topic;
    game.mapScaleX = run.mapScaleX;
    game.mapScaleY = run.mapScaleY;
    game.mapRegion = run.mapRegion;
    game.keyPollCount = run.keyPollCount;
    // A negative seed leaves the generator as console::start left it.
    if (run.seed >= 0) console::randomize(run.seed);
    console::typeAhead(run.keys);
    // Separates the setup from the question: the clearScreen above comes before this event, so
    // counts taken from here on leave it out.
    console::trace::event("test-start");
    if (run.action)
        run.action(game);
    else
        askQuestion(game);
    // Read after the question has finished, because these values exist only in the child's memory;
    // the trace event is how runQuestion gets them. If the child ends earlier, the result keeps
    // its defaults.
    const QuestionState& q = questionState();
    console::trace::event("test-result", {{"score", static_cast<long long>(game.scores[1])},
                                          {"form", static_cast<long long>(q.form)},
                                          {"correctPosition", static_cast<long long>(q.correctPosition)},
                                          {"correctAnswer", q.correctAnswer}});
    console::endProgram(0);
}

// Puts together a little-endian number from its last byte down: 44 AC 00 00 (hex) gives AC44,
// which is 44100. The cast to unsigned char keeps bytes above 7F from being sign-extended.
std::uint32_t little(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int k = bytes - 1; k >= 0; --k)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(k)]);
    return v;
}

}  // namespace

// These accessors throw when the event has no such field, so check the op before asking for one.
int TraceEvent::number(const std::string& name) const { return std::stoi(fields.at(name)); }
double TraceEvent::real(const std::string& name) const { return std::stod(fields.at(name)); }
const std::string& TraceEvent::text(const std::string& name) const { return fields.at(name); }

std::vector<TraceEvent> QuestionResult::ops(const std::string& op) const {
    std::vector<TraceEvent> out;
    for (const TraceEvent& e : events)
        if (e.op == op) out.push_back(e);
    return out;
}

// Replays the events on a fresh screen and stops short of the matching event, which is not
// applied. A field that an event lacks reaches the screen model as an empty text instead of
// throwing.
TraceScreen QuestionResult::screenBefore(const std::function<bool(const TraceEvent&)>& stop) const {
    TraceScreen screen;
    for (const TraceEvent& e : events) {
        if (stop(e)) break;
        screen.apply(e.op, [&e](const char* name) {
            const auto field = e.fields.find(name);
            return field == e.fields.end() ? std::string() : field->second;
        });
    }
    return screen;
}

TraceScreen QuestionResult::questionScreen() const {
    return screenBefore([](const TraceEvent& e) { return isPrint(e, "Time remaining:", 21, 53); });
}

TraceScreen QuestionResult::finalScreen() const {
    return screenBefore([](const TraceEvent&) { return false; });
}

long QuestionResult::find(const std::function<bool(const TraceEvent&)>& match, long from) const {
    for (long i = from; i < static_cast<long>(events.size()); ++i)
        if (match(events[static_cast<std::size_t>(i)])) return i;
    return -1;
}

bool isPrint(const TraceEvent& e, const std::string& text, int row, int col) {
    // The op is tested first so that the field lookups, which throw on a missing name, run on
    // print events only.
    return e.op == "print" && e.text("text") == text && (row == 0 || e.number("row") == row) &&
           (col == 0 || e.number("col") == col);
}

QuestionResult runQuestion(const QuestionRun& run) {
    fs::path folder = testsupport::scratchFolder();

    // Buffered output would be copied by fork and could then be written by both processes, so it
    // is flushed first.
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot fork");
    if (child == 0) childRun(run, folder);
    int status = 0;
    // A signal may interrupt the wait; only that case is tried again.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}

    QuestionResult result;
    // A child killed by a signal reports -1, which no exit code can equal.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(readFile(folder / "trace.jsonl"));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        TraceEvent e = parseLine(line);
        if (e.op == "test-result") {
            result.score = e.number("score");
            result.form = e.number("form");
            result.correctPosition = e.number("correctPosition");
            result.correctAnswer = e.text("correctAnswer");
        }
        result.events.push_back(std::move(e));
    }
    if (run.recordSound) {
        std::string wav = readFile(folder / "sound.wav");
        // The usual 44-byte WAV header holds the channels at 22, the rate at 24 and the bits per
        // sample at 34. The rest is copied as 16-bit samples, and an odd last byte is dropped.
        if (wav.size() >= 44 && wav.compare(0, 4, "RIFF") == 0) {
            result.channels = static_cast<int>(little(wav, 22, 2));
            result.sampleRate = static_cast<int>(little(wav, 24, 4));
            result.bitsPerSample = static_cast<int>(little(wav, 34, 2));
            result.sound.resize((wav.size() - 44) / 2);
            std::memcpy(result.sound.data(), wav.data() + 44, result.sound.size() * 2);
        }
    }
    fs::remove_all(folder);
    return result;
}

std::vector<QuestionResult> runSeeds(const QuestionRun& run, int count) {
    std::vector<QuestionResult> results;
    QuestionRun r = run;
    for (int i = 0; i < count; ++i) {
        r.seed = i;
        // Counted from the caller's value, not from the previous run: with a base of 0, run 3
        // polls 111 times. Both numbers depend on i alone, so a run can be repeated.
        r.keyPollCount = run.keyPollCount + 37 * i;
        results.push_back(runQuestion(r));
    }
    return results;
}

// On success run keeps both the seed and the keyPollCount of the match, so the caller can play the
// same question again. On failure the keyPollCount is put back and an empty result with status -1
// is returned.
QuestionResult firstSeedWhere(QuestionRun& run, const std::function<bool(const QuestionResult&)>& match,
                              int maxSeeds) {
    int base = run.keyPollCount;
    for (int i = 0; i < maxSeeds; ++i) {
        run.seed = i;
        run.keyPollCount = base + 37 * i;
        QuestionResult result = runQuestion(run);
        if (match(result)) return result;
    }
    run.keyPollCount = base;
    ADD_FAILURE() << "no seed of " << maxSeeds << " gave the wanted question";
    return {};
}

std::string outcome(const QuestionResult& result) {
    TraceScreen screen = result.finalScreen();
    if (screen.from(19, 49) == "The answer is correct.") return "correct";
    if (screen.from(19, 49) == "The answer is incorrect.") return "incorrect";
    if (screen.from(20, 58) == "Time is up.") return "time is up";
    return "";
}

std::string choiceText(const TraceScreen& screen, int j, const std::string& separator) {
    // Choice j stands on row 2j + 4, so choices 1 to 4 take rows 6, 8, 10 and 12; index 44 is
    // column 45. When the label is not there, the text comes back with a leading question mark,
    // which callers can test for.
    std::string line = screen.rows[static_cast<std::size_t>(2 * j + 4)].substr(44);
    std::string label = std::to_string(j) + separator;
    if (line.compare(0, label.size(), label) != 0) return "?" + line;
    std::string text = line.substr(label.size());
    // The banner's last cell is blank: the text ends before the trailing blanks of the row.
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string typedAt(const QuestionResult& result, int row, int column, long from) {
    long i = result.find(
            [&](const TraceEvent& e) {
                return e.op == "print" && e.number("row") == row && e.number("col") == column;
            },
            from);
    if (i < 0) return "";
    std::string typed;
    int next = column;
    for (; i < static_cast<long>(result.events.size()); ++i) {
        const TraceEvent& e = result.events[static_cast<std::size_t>(i)];
        if (e.op != "print") continue;
        // The banner prints one character per event, each one column further right. Other ops in
        // between are passed over, but a print elsewhere or of more than one character ends the
        // text.
        if (e.number("row") != row || e.number("col") != next || e.text("text").size() != 1) break;
        typed += e.text("text");
        ++next;
    }
    if (!typed.empty()) typed.pop_back();  // the closing blank that removes the last block
    return typed;
}

std::vector<FixtureRecord> fiveCapitals() {
    return {
            {"Springfield", "Alphaland", "1", "Y", "Alpha Dollar", "12.5", "Alphan", "357"},
            {"Shelbyville", "Betaland", "2", "Y", "Beta Mark", "3", "Betan", "42"},
            {"Capital City", "Gammaland", "3", "Y", "Gamma Peso", "7.25", "Gamman", "1000"},
            {"Ogdenville", "Deltaland", "4", "Y", "Delta Euro", "0.5", "Deltan", "8"},
            {"Brockway", "Epsilonland", "5", "Y", "Eps Yen", "99", "Epsilan", "77"},
    };
}

std::string visible(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    return text;
}

// For example, region 2 gives 157 + 5 + 4 = 166 lines and the world, code 0, gives 503 + 11 + 4 +
// 25 = 543. An unknown code gives 0.
int mapLineCount(const std::string& regionCode) {
    struct Map {
        const char* code;
        int steps, markers, frameLines, builtInLines;
    };
    static const Map maps[] = {{"1", 342, 11, 0, 0}, {"2", 157, 5, 4, 0},  {"3", 559, 22, 4, 0},
                               {"4", 234, 8, 4, 0},  {"5", 290, 17, 0, 0}, {"6", 197, 9, 4, 0},
                               {"0", 503, 11, 4, 25}};
    for (const Map& m : maps)
        if (regionCode == m.code) return m.steps + m.markers + m.frameLines + m.builtInLines;
    return 0;
}

}  // namespace questiontest

}  // namespace quiz
