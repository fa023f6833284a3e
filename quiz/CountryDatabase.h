// The country database: the index file POINTER (one number, the count of records in play plus
// one) and CITY (fixed 138-byte records, one per city, each with its country's facts).
// The quiz opens it afresh for every question; nothing is cached between questions.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quiz {

struct GameState;

inline constexpr const char* pointerFileName = "POINTER";
inline constexpr const char* cityFileName = "CITY";
inline constexpr int recordLength = 138;

// One CITY record as stored: every field keeps its padding (blanks or NUL bytes).
struct CountryRecord {
    std::string city;           // 25
    std::string country;        // 28
    std::string reserved1;      // 6
    std::string reserved2;      // 1
    std::string reserved3;      // 6
    std::string reserved4;      // 1
    std::string reserved5;      // 10
    std::string continentCode;  // 1: "1" North America ... "6" Australia
    std::string capitalMark;    // 1: "Y" for the capital
    std::string money;          // 15
    std::string population;     // 10, millions
    std::string language;       // 24
    std::string area;           // 10, thousands of km2
};

// Field layout, in record order; the shipped-data tools and tests use it too.
struct FieldLayout {
    std::string CountryRecord::*field;
    const char* name;
    int offset;
    int width;
};
inline constexpr std::array<FieldLayout, 13> recordLayout{{
        {&CountryRecord::city, "city", 0, 25},
        {&CountryRecord::country, "country", 25, 28},
        {&CountryRecord::reserved1, "reserved1", 53, 6},
        {&CountryRecord::reserved2, "reserved2", 59, 1},
        {&CountryRecord::reserved3, "reserved3", 60, 6},
        {&CountryRecord::reserved4, "reserved4", 66, 1},
        {&CountryRecord::reserved5, "reserved5", 67, 10},
        {&CountryRecord::continentCode, "continentCode", 77, 1},
        {&CountryRecord::capitalMark, "capitalMark", 78, 1},
        {&CountryRecord::money, "money", 79, 15},
        {&CountryRecord::population, "population", 94, 10},
        {&CountryRecord::language, "language", 104, 24},
        {&CountryRecord::area, "area", 128, 10},
}};

// Splits 138 raw bytes into the record's fields.
CountryRecord recordFromBytes(std::string_view bytes);

// The number on the first line of a POINTER text (leading and trailing blanks allowed), or
// why there is none.
std::string readPointerText(std::string_view text, double& value);

// Closes the previous CITY, reads POINTER into state.countryCount and opens CITY. Stops the
// program with a message naming the file when POINTER is missing, empty or not a number, when
// CITY is missing, or when CITY holds fewer records than POINTER puts in play.
void openDatabase(GameState& state);

// Reads record n (from 1) of the open CITY into the one record buffer and returns the buffer.
// A number outside the file stops the program with a message naming CITY and the record.
const CountryRecord& readRecord(int n);

// The record buffer as the last readRecord left it.
const CountryRecord& currentRecord();

// A record number from 1 to countryCount - 1: floor(random * (countryCount - 1) + 1).
int drawRecordNumber(const GameState& state);

struct QuestionRecords {
    int subject = 0;
    std::array<int, 3> wrong{};
};

// Three wrong-answer numbers, pairwise different and different from the subject; the three are
// drawn again together until they are. Call databaseShortfall first: with fewer than four
// records in play no such draw exists.
std::array<int, 3> drawWrongRecords(const GameState& state, int subject);

// The subject (drawn once) and its three wrong-answer records.
QuestionRecords drawQuestionRecords(const GameState& state);

// The text without its trailing blanks and NUL bytes; inner ones stay.
std::string trimText(std::string_view text);

// Why the open database cannot build a question of the topic ("1" to "6"), or "" when it can.
// Checks, over the records in play, that every subject the topic's draws may pick can find the
// records its retries look for (four records in play, a capital, enough different texts in the
// field the topic keeps apart), so that a question that asks only when this is "" never loops
// for ever. It reads CITY by itself and leaves the record buffer as it was.
std::string databaseShortfall(const GameState& state, std::string_view topic);

// The message a question shows when databaseShortfall is not "".
inline constexpr const char* shortfallHeading = "The country database is too small for this topic.";

}  // namespace quiz
