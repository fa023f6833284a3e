// Runs one question of the quiz on the headless console, in a child process and a scratch folder
// holding a small fixture database, and reads back what it did: the trace as events, a model of
// the text on screen, the score and the sound.
#pragma once

#include "console/Console.h"
#include "quiz/GameState.h"
#include "tests/support/TraceScreen.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace quiz::questiontest {

// One CITY record: each text is padded to its field's width with `pad` (blank or NUL), or, when
// `alternatePad` is set, with blanks at even and NULs at odd positions of the field.
struct FixtureRecord {
    std::string city;
    std::string country;
    std::string continent = "1";
    std::string capital = "N";
    std::string money = "Dollar";
    std::string population = "1.0";
    std::string language = "English";
    std::string area = "100";
    char pad = ' ';
    bool alternatePad = false;
};

// The record's 138 bytes as CITY holds them.
std::string recordBytes(const FixtureRecord& r);

// Five capitals, blank padded, on continents "1" to "5", with different texts in every field.
std::vector<FixtureRecord> fiveCapitals();

struct TraceEvent {
    std::string op;
    std::map<std::string, std::string> fields;  // numbers as written, strings unescaped

    int number(const std::string& name) const;
    double real(const std::string& name) const;
    const std::string& text(const std::string& name) const;
};

using testsupport::TraceScreen;

struct QuestionRun {
    std::vector<FixtureRecord> records;
    int pointer = 0;  // 0: the record count plus one
    std::string topic = "1";
    int answerTime = 100;
    std::string keys;  // typed ahead before the question starts
    double seed = -1;  // >= 0: re-seeds the generator before the question
    int keyPollCount = 0;
    std::string playerName = "Ann";
    float mapScaleX = 0.8f, mapScaleY = 0.6f;
    std::string mapRegion;  // what the previous turn left
    bool recordSound = false;
    // Runs in the child instead of askQuestion when set (maps, hints, the closing screen).
    std::function<void(GameState&)> action;
};

struct QuestionResult {
    int status = -1;
    std::vector<TraceEvent> events;
    int score = 0;              // the player's score afterwards
    int form = 0;               // the question record's form afterwards
    std::string correctAnswer;  // as the question stored it
    int correctPosition = 0;
    std::vector<std::int16_t> sound;
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;

    std::vector<TraceEvent> ops(const std::string& op) const;
    // The screen just before the first event for which `stop` holds (all events if none does).
    TraceScreen screenBefore(const std::function<bool(const TraceEvent&)>& stop) const;
    // The question as it stood when the countdown began ("Time remaining:" printed).
    TraceScreen questionScreen() const;
    TraceScreen finalScreen() const;
    // Index of the first event for which `match` holds, or -1.
    long find(const std::function<bool(const TraceEvent&)>& match, long from = 0) const;
};

QuestionResult runQuestion(const QuestionRun& run);

// Runs the question with seeds 0, 1, 2, ... (each with its own keyPollCount) and returns the
// runs; the seed of run i is in `seeds`[i] when given.
std::vector<QuestionResult> runSeeds(const QuestionRun& run, int count);
// The run with the first seed whose result passes `match`; the seed is left in run.seed.
// Fails the current test when none of `maxSeeds` does.
QuestionResult firstSeedWhere(QuestionRun& run, const std::function<bool(const QuestionResult&)>& match,
                              int maxSeeds = 200);

// What the feedback box says at the end: "correct", "incorrect", "time is up" or "".
std::string outcome(const QuestionResult& result);

// The text typed by the typewriter banner that starts at (row, column), from the first such
// banner at or after event `from`; "" when none starts there.
std::string typedAt(const QuestionResult& result, int row, int column, long from = 0);

// The text without its trailing blanks and NULs.
std::string visible(std::string text);

// How many lines the map of a region code draws: one a step, one more a marker, its frame and
// the world's built-in points.
int mapLineCount(const std::string& regionCode);

// The text of choice j (1-4) on the question screen, after its label and separator.
std::string choiceText(const TraceScreen& screen, int j, const std::string& separator);

// The event is a print of exactly `text` at (row, col); row or col 0 match any.
bool isPrint(const TraceEvent& e, const std::string& text, int row = 0, int col = 0);

}  // namespace quiz::questiontest
