/*
 * Reads country records from disk on demand, picks random record numbers and tests whether the
 * data can support a topic. openDatabase has to come first: it puts the count into GameState and
 * the open file into one static object that the reading functions share. The draws use only the
 * count and touch no file, so a caller draws numbers and hands them to readRecord, whose result
 * lasts until the next read. A failed open or read ends the program, while databaseShortfall hands
 * its findings back as text.
 */
#include "quiz/CountryDatabase.h"

#include "console/Console.h"
#include "console/Files.h"
#include "quiz/GameState.h"
#include "quiz/KeepApart.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

namespace quiz {

namespace {

// The open CITY and the one record buffer; the index value itself lives in GameState.
struct OpenDatabase {
    console::FileDescriptor file;
    long recordsInFile = 0;
    // Each readRecord overwrites this, so a reference a caller still holds then shows the newer
    // record; copy the fields needed later.
    CountryRecord buffer;
};

OpenDatabase& database() {
    static OpenDatabase db;
    return db;
}

void closeCity() {
    OpenDatabase& db = database();
    db.file = console::FileDescriptor();
    // With 0 here every n fails the range check in readRecord; the buffer keeps its last record.
    db.recordsInFile = 0;
}

// The carriage return counts as blank so that a POINTER line ending in CR LF still passes as a
// number.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// POINTER holds one number; anything near this size is not a POINTER.
constexpr std::size_t largestPointerFile = 1 << 20;

// A missing file keeps its old message; any other reason is named with the file.
[[noreturn]] void stopForUnreadable(const std::string& error, console::ReadFailure failure,
                                    const char* fileName) {
    console::stopProgram(failure == console::ReadFailure::missing ? std::string("File not found: ") + fileName
                                                                  : error);
}

// The first line of POINTER as one decimal number.
double readPointerNumber() {
    console::ReadFailure failure = console::ReadFailure::none;
    const console::Result<std::string> text =
            console::readWholeFile(pointerFileName, largestPointerFile, &failure);
    if (!text) stopForUnreadable(text.error(), failure, pointerFileName);
    double value = 0;
    if (std::string error = readPointerText(*text, value); !error.empty()) console::stopProgram(error);
    return value;
}

}  // namespace

std::string readPointerText(std::string_view text, double& value) {
    // Without a newline find gives npos, and substr then takes the whole text.
    std::string line(text.substr(0, text.find('\n')));
    std::size_t start = 0;
    while (start < line.size() && isBlank(line[start])) ++start;
    if (start == line.size()) return std::string(pointerFileName) + " is empty";
    char first = line[start];
    // strtod also accepts words such as "inf" and "nan"; this test turns them away, and "-inf",
    // which passes it, fails isfinite below.
    bool numberStart = (first >= '0' && first <= '9') || first == '-' || first == '+' || first == '.';
    const char* begin = line.c_str() + start;
    char* end = nullptr;
    value = numberStart ? std::strtod(begin, &end) : 0.0;
    // A count the record numbers cannot reach is no count either.
    bool ok = numberStart && end != begin && std::isfinite(value) && std::fabs(value) < 1e9;
    if (ok) {
        // Only blanks may follow the number: "195 \r" passes, "195 x" is refused.
        for (const char* p = end; *p; ++p) ok = ok && isBlank(*p);
    }
    if (!ok) return std::string(pointerFileName) + " does not hold a number: \"" + line.substr(start) + "\"";
    return "";
}

namespace {

// The highest record number drawRecordNumber can give for this count.
long lastRecordInPlay(double countryCount) {
    if (countryCount <= 1.0) return 0;
    // The largest whole number below the count: 5 gives 4, and 4.5 also gives 4, since a draw
    // stays under 4.5 and is rounded down.
    return static_cast<long>(std::ceil(countryCount)) - 1;
}

std::string recordName(long n) { return "Record " + std::to_string(n); }

// Record n whole; a read error stops the quiz with the reason.
bool readRawRecord(int fd, long n, std::string& bytes) {
    bytes.assign(recordLength, '\0');
    std::size_t got = 0;
    while (got < static_cast<std::size_t>(recordLength)) {
        // pread may deliver fewer bytes than asked, so each pass continues after those already
        // read. Records count from 1: record 3 starts at byte 2 * 138 = 276.
        const ssize_t r = ::pread(fd, bytes.data() + got, recordLength - got, (n - 1) * recordLength + got);
        // A signal interrupted the call before any byte came; the same read is tried again.
        if (r < 0 && errno == EINTR) continue;
        if (r < 0)
            console::stopProgram(std::string(cityFileName) + ": could not be read (" + std::strerror(errno) +
                                 ")");
        // The file ended before the record was full; the caller decides what that means.
        if (r == 0) return false;
        got += static_cast<std::size_t>(r);
    }
    return true;
}

}  // namespace

CountryRecord recordFromBytes(std::string_view bytes) {
    CountryRecord record;
    for (const FieldLayout& f : recordLayout) {
        // substr throws when the offset lies past the end, hence the test. Short input gives cut
        // or empty fields: of 80 bytes, money gets one character and population none.
        std::string_view part = f.offset < static_cast<int>(bytes.size()) ? bytes.substr(f.offset, f.width)
                                                                          : std::string_view{};
        record.*(f.field) = std::string(part);
    }
    return record;
}

void openDatabase(GameState& state) {
    closeCity();
    state.countryCount = static_cast<float>(readPointerNumber());

    OpenDatabase& db = database();
    console::ReadFailure failure = console::ReadFailure::none;
    console::Result<console::FileDescriptor> city = console::openFileForReading(cityFileName, &failure);
    if (!city) stopForUnreadable(city.error(), failure, cityFileName);
    db.file = std::move(city).value();
    struct stat st {};
    // A failed fstat counts as an empty file, so the check below stops the program if any record
    // is in play.
    const long size = ::fstat(db.file.get(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
    // The division drops an incomplete last record: 300 bytes hold 2 records.
    db.recordsInFile = size / recordLength;

    // Taken from the stored float, not the double just read, because drawRecordNumber works from
    // the same float.
    long last = lastRecordInPlay(state.countryCount);
    if (last > db.recordsInFile) {
        std::string count = std::to_string(db.recordsInFile);
        console::stopProgram(std::string(cityFileName) + " holds " + count + " records but " +
                             pointerFileName + " puts " + std::to_string(last) + " in play");
    }
}

const CountryRecord& readRecord(int n) {
    OpenDatabase& db = database();
    if (!db.file.isOpen()) console::stopProgram(std::string(cityFileName) + " is not open");
    std::string bytes;
    // The range is tested first, so no read starts before the file; the read itself can still fail
    // if the file has become shorter since it was opened.
    if (n < 1 || n > db.recordsInFile || !readRawRecord(db.file.get(), n, bytes)) {
        console::stopProgram(recordName(n) + " is past the end of " + cityFileName);
    }
    db.buffer = recordFromBytes(bytes);
    return db.buffer;
}

const CountryRecord& currentRecord() { return database().buffer; }

int drawRecordNumber(const GameState& state) {
    double count = state.countryCount;
    // With a count of 5 and a random value of 0.5 this is floor(0.5 * 4 + 1) = 3. The top record
    // is count - 1 as long as random() stays below 1.
    double n = std::floor(console::random() * (count - 1.0) + 1.0);
    return static_cast<int>(n);
}

std::array<int, 3> drawWrongRecords(const GameState& state, int subject) {
    for (;;) {
        // Braces evaluate from left to right, so the three draws take the random numbers in a
        // fixed order.
        std::array<int, 3> wrong{drawRecordNumber(state), drawRecordNumber(state), drawRecordNumber(state)};
        bool apart = wrong[0] != wrong[1] && wrong[0] != wrong[2] && wrong[1] != wrong[2] &&
                     wrong[0] != subject && wrong[1] != subject && wrong[2] != subject;
        if (apart) return wrong;
    }
}

QuestionRecords drawQuestionRecords(const GameState& state) {
    QuestionRecords records;
    // The subject comes first because the wrong numbers are drawn against it.
    records.subject = drawRecordNumber(state);
    records.wrong = drawWrongRecords(state, records.subject);
    return records;
}

std::string trimText(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
    return std::string(text.substr(0, end));
}

namespace {

using KeyOf = std::function<std::string(const CountryRecord&)>;

// Whether every subject has at least `needed` records whose key differs from its own
// (and, with a second key, whose second key differs too).
bool enoughDifferent(const std::vector<CountryRecord>& records, const std::vector<std::size_t>& subjects,
                     int needed, const KeyOf& key, const KeyOf& secondKey = nullptr) {
    // Counting each key once up front spares comparing every subject with every record.
    std::map<std::string, long> first, second, both;
    for (const CountryRecord& r : records) {
        ++first[key(r)];
        if (secondKey) {
            ++second[secondKey(r)];
            // The newline keeps the joined keys distinct: "ab" with "c" must not equal "a" with
            // "bc".
            ++both[key(r) + '\n' + secondKey(r)];
        }
    }
    long total = static_cast<long>(records.size());
    for (std::size_t s : subjects) {
        const CountryRecord& r = records[s];
        // The subject is in its own key's count, so it never counts as differing from itself.
        long differing = total - first[key(r)];
        if (secondKey)
            differing = total - first[key(r)] - second[secondKey(r)] + both[key(r) + '\n' + secondKey(r)];
        if (differing < needed) return false;
    }
    return true;
}

std::vector<std::size_t> allIndexes(const std::vector<CountryRecord>& records) {
    std::vector<std::size_t> all(records.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    return all;
}

}  // namespace

std::string databaseShortfall(const GameState& state, std::string_view topic) {
    OpenDatabase& db = database();
    if (!db.file.isOpen()) return std::string(cityFileName) + " is not open.";
    long last = lastRecordInPlay(state.countryCount);
    // A question with four choices needs a subject and three other records.
    if (last < 4) return "Fewer than four records are in play.";

    std::vector<CountryRecord> records;
    records.reserve(static_cast<std::size_t>(last));
    std::string bytes;
    // Records after the last one in play are left out, since no draw can reach them.
    for (long n = 1; n <= last; ++n) {
        if (!readRawRecord(db.file.get(), n, bytes)) return recordName(n) + " is past the end of CITY.";
        records.push_back(recordFromBytes(bytes));
    }
    std::vector<std::size_t> all = allIndexes(records);

    if (topic == "1") {
        std::vector<std::size_t> capitals;
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (records[i].capitalMark == "Y") capitals.push_back(i);
        }
        if (capitals.empty()) return "No record is marked as a capital.";
        // Only capitals become subjects, and one other city is enough: the true-or-false form
        // looks for a single different text, while the four-city form accepts any wrong city.
        if (!enoughDifferent(records, capitals, 1, keepapart::capitalCity))
            return "Too few different cities.";
        return "";
    }
    if (topic == "2") {
        if (!enoughDifferent(records, all, 3, keepapart::populationCountry))
            return "Too few different countries.";
        if (!enoughDifferent(records, all, 3, keepapart::population)) return "Too few different populations.";
        return "";
    }
    if (topic == "3") {
        if (!enoughDifferent(records, all, 3, keepapart::area)) return "Too few different areas.";
        return "";
    }
    if (topic == "4") {
        // Two keys are tested under one message: three records must differ in the first, but only
        // one in the second.
        if (!enoughDifferent(records, all, 3, keepapart::language) ||
            !enoughDifferent(records, all, 1, keepapart::statedLanguage))
            return "Too few different languages.";
        return "";
    }
    if (topic == "5") {
        if (!enoughDifferent(records, all, 3, keepapart::money)) return "Too few different currencies.";
        return "";
    }
    if (topic == "6") {
        // A record counts only if both its city and its country differ from the subject's. Of 10
        // records, with 3 sharing the city, 4 the country and 2 both, 10 - 3 - 4 + 2 = 5 remain.
        if (!enoughDifferent(records, all, 3, keepapart::city, keepapart::cityCountry))
            return "Too few cities in different countries.";
        return "";
    }
    // Any other topic, such as "7", has no field check of its own.
    return "";
}

}  // namespace quiz
