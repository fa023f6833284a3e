// The country database reader on small fixture databases written into a scratch folder.
#include "quiz/CountryDatabase.h"

#include "console/Console.h"
#include "quiz/GameState.h"
#include "quiz/tests/QuestionHarness.h"
#include "tests/support/DeathTests.h"
#include "tests/support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace quiz {

namespace fs = std::filesystem;

namespace {

using Fixture = questiontest::FixtureRecord;

// The texts of a record the tests leave alone.
Fixture plainRecord() { return {"City", "Country", "3", "Y", "Euro", "1.0", "English", "100"}; }

// Gives each test its own current folder, because openDatabase finds POINTER and CITY by bare
// name. GoogleTest builds a new fixture object for each test, so `state` starts fresh, but
// readRecord and currentRecord work without it: a test has to call openDatabase itself before it
// reads records.
class CountryDatabaseTest : public ::testing::Test {
protected:
    // The old folder is noted before the change so that TearDown can go back. The fixed seed makes
    // the random draws repeatable, so a failure in a drawing test can be reproduced.
    void SetUp() override {
        previous = fs::current_path();
        folder = testsupport::scratchFolder();
        fs::current_path(folder);
        console::randomize(12345);
    }
    void TearDown() override {
        // Leaving comes first: once the scratch folder is deleted, a process still inside it could
        // no longer ask for its current path, and the next SetUp would fail.
        fs::current_path(previous);
        fs::remove_all(folder);
    }
    // Replaces an existing file. Binary mode keeps "\r\n" and NUL bytes as given, and the stream
    // closes on return, so the bytes are on file before the next openDatabase.
    static void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream out(name, std::ios::binary);
        out << bytes;
    }
    // The pointer text is written as it stands and isn't checked against the number of records,
    // which lets a test make the two disagree or leave out the line end.
    static void writeDatabase(const std::vector<Fixture>& records, const std::string& pointer) {
        std::string bytes;
        // Padding alternates blanks and NULs so both kinds are exercised.
        for (Fixture f : records) {
            // Set on the loop's own copy, so the caller's records keep their setting.
            f.alternatePad = true;
            bytes += questiontest::recordBytes(f);
        }
        writeFile("CITY", bytes);
        writeFile("POINTER", pointer);
    }
    // n records with distinct texts in every field.
    static std::vector<Fixture> distinctRecords(int n) {
        std::vector<Fixture> records;
        for (int i = 1; i <= n; ++i) {
            std::string s = std::to_string(i);
            // For i = 2 this gives "City 2", "Country 2", "Money 2", "2.5", "Language 2" and
            // "200". The continent "3" and the capital mark "Y" are the same throughout, so each
            // record can serve as a capital.
            records.push_back({"City " + s, "Country " + s, "3", "Y", "Money " + s, s + ".5", "Language " + s,
                               s + "00"});
        }
        return records;
    }
    fs::path previous, folder;
    GameState state;
};

TEST(TrimTextTest, StripsTrailingBlanksAndNulsOnly) {
    struct Case {
        std::string in, out;
    };
    // Texts with a NUL inside are given an explicit length, since a plain literal would end at the
    // first NUL. The case "a\0b " shows that a NUL between letters stays, and "  lead" that
    // leading blanks do.
    const std::vector<Case> cases = {
            {"Paris", "Paris"},
            {std::string("Paris \0 \0\0", 10), "Paris"},
            {std::string("New York\0 ", 10), "New York"},
            {std::string("a\0b ", 4), std::string("a\0b", 3)},
            {std::string(" \0 \0", 4), ""},
            {"", ""},
            {"  lead", "  lead"},
    };
    for (const Case& c : cases) EXPECT_EQ(trimText(c.in), c.out) << c.in;
}

// The first record fills its fields to the full width, so no padding separates neighbours and a
// wrong offset would bring in a letter of the next field. The second record is found only if the
// record length is right too.
TEST_F(CountryDatabaseTest, ReadsFieldsAtTheirOffsetsWithPadding) {
    Fixture full{"Aaaaaaaaaaaaaaaaaaaaaaaaa",
                 "Bbbbbbbbbbbbbbbbbbbbbbbbbbbb",
                 "6",
                 "Y",
                 "Ccccccccccccccc",
                 "1234567890",
                 "Dddddddddddddddddddddddd",
                 "0987654321"};
    Fixture padded{"Rome", "Italy", "3", "N", "Euro", "58.9", "Italian", "302"};
    writeDatabase({full, padded}, "3\n");
    openDatabase(state);
    // The count keeps the number from POINTER, one more than the records in play: 3 here for two
    // records.
    EXPECT_FLOAT_EQ(state.countryCount, 3.0f);

    // Record 1 is checked completely before record 2 is read, so nothing depends on the first
    // reference staying valid after another read.
    const CountryRecord& a = readRecord(1);
    EXPECT_EQ(a.city, full.city);  // a full-width field is used whole
    EXPECT_EQ(a.country, full.country);
    EXPECT_EQ(a.money, full.money);
    EXPECT_EQ(a.population, full.population);
    EXPECT_EQ(a.language, full.language);
    EXPECT_EQ(a.area, full.area);
    EXPECT_EQ(a.continentCode, "6");

    const CountryRecord& b = readRecord(2);
    EXPECT_EQ(b.city.size(), 25u);  // raw text keeps its padding
    // Four letters and 21 padding characters make the 25 of the field; the padding starts with a
    // blank and alternates with NULs.
    EXPECT_EQ(b.city, std::string("Rome \0 \0 \0 \0 \0 \0 \0 \0 \0 \0 \0", 25));
    EXPECT_EQ(trimText(b.country), "Italy");
    EXPECT_EQ(trimText(b.language), "Italian");
    EXPECT_EQ(b.capitalMark, "N");
    // Compares addresses, not texts: readRecord hands out the current record itself rather than a
    // copy.
    EXPECT_EQ(&currentRecord(), &b);
}

// A count of 5 puts exactly four records in play, the least a question can use, so each draw has
// to be a permutation of 1 to 4. A repeated record would make the set smaller than four and fail
// at once.
TEST_F(CountryDatabaseTest, CountFiveUsesAllFourRecordsInRandomOrder) {
    writeDatabase(distinctRecords(5), "5\n");
    openDatabase(state);
    std::set<int> subjects;
    std::set<std::vector<int>> orders;
    for (int i = 0; i < 400; ++i) {
        QuestionRecords r = drawQuestionRecords(state);
        std::vector<int> all{r.subject, r.wrong[0], r.wrong[1], r.wrong[2]};
        std::set<int> distinct(all.begin(), all.end());
        ASSERT_EQ(distinct, (std::set<int>{1, 2, 3, 4}));  // record 5 is never drawn
        subjects.insert(r.subject);
        orders.insert(all);
    }
    EXPECT_EQ(subjects.size(), 4u);
    // Four records have 24 orders. Seeing more than half of them shows that the wrong answers
    // change places too, not just the subject.
    EXPECT_GT(orders.size(), 12u);
}

TEST_F(CountryDatabaseTest, PointerWithLeadingBlankAndLineEnd) {
    writeDatabase(std::vector<Fixture>(240, plainRecord()), " 240\r\n");
    openDatabase(state);
    EXPECT_FLOAT_EQ(state.countryCount, 240.0f);
    // Both start outside the expected range of 1 to 239, so the first draw replaces them.
    int highest = 0, lowest = 1000;
    for (int i = 0; i < 5000; ++i) {
        int n = drawRecordNumber(state);
        highest = std::max(highest, n);
        lowest = std::min(lowest, n);
    }
    // With 5000 draws over 239 numbers each comes up about 21 times, so both ends are as good as
    // certain to appear. CITY does hold a record 240, yet the count keeps it out of play.
    EXPECT_EQ(lowest, 1);
    EXPECT_EQ(highest, 239);
}

// CITY has nine records from the start, enough for both counts, so rewriting POINTER alone moves
// the highest number drawn from 4 to 9.
TEST_F(CountryDatabaseTest, ChangedPointerTakesEffectAtTheNextOpen) {
    writeDatabase(distinctRecords(9), "5\n");
    openDatabase(state);
    for (int i = 0; i < 200; ++i) ASSERT_LE(drawRecordNumber(state), 4);

    writeFile("POINTER", "10\n");
    openDatabase(state);
    EXPECT_FLOAT_EQ(state.countryCount, 10.0f);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) seen.insert(drawRecordNumber(state));
    // Nine different numbers with 9 as the highest: the old limit of 4 is gone and the new one is
    // not passed.
    EXPECT_EQ(seen.size(), 9u);
    EXPECT_EQ(*seen.rbegin(), 9);
}

// The new CITY has the same number of records and the same size, so only its contents tell it from
// the old one. Reading "Lima" shows that the second open doesn't keep earlier data.
TEST_F(CountryDatabaseTest, ReopeningReadsChangedCity) {
    writeDatabase(distinctRecords(4), "5\n");
    openDatabase(state);
    EXPECT_EQ(trimText(readRecord(1).city), "City 1");
    std::vector<Fixture> changed = distinctRecords(4);
    changed[0].city = "Lima";
    writeDatabase(changed, "5\n");
    openDatabase(state);
    EXPECT_EQ(trimText(readRecord(1).city), "Lima");
}

using CountryDatabaseDeathTest = CountryDatabaseTest;

// In the "threadsafe" style the child process runs this test again from its start up to the chosen
// death check. The file steps in the loop therefore have to work when repeated, in a scratch
// folder of the child's own.
TEST_F(CountryDatabaseDeathTest, FileFaultsStopWithAMessageNamingTheFile) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        bool writeCity;
        const char* pointer;  // nullptr: no POINTER file
        const char* message;
    };
    // Each message is a pattern searched for in the child's error output. In the last case 9 puts
    // 8 records in play while CITY holds 4.
    const std::vector<Case> cases = {
            {"no POINTER", true, nullptr, "File not found: POINTER"},
            {"empty POINTER", true, "", "POINTER is empty"},
            {"blank POINTER", true, "   \n", "POINTER is empty"},
            {"words in POINTER", true, "many\n", "POINTER does not hold a number"},
            {"number and junk", true, "12 records\n", "POINTER does not hold a number"},
            {"no CITY", false, "5\n", "File not found: CITY"},
            {"POINTER past CITY", true, "9\n", "CITY holds 4 records but POINTER puts 8 in play"},
    };
    for (const Case& c : cases) {
        fs::remove("POINTER");
        fs::remove("CITY");
        if (c.writeCity) writeDatabase(distinctRecords(4), "5\n");
        // writeDatabase has just written a good POINTER as well, so it is removed again before the
        // case puts in its own text or, for nullptr, none.
        fs::remove("POINTER");
        if (c.pointer) writeFile("POINTER", c.pointer);
        EXPECT_DEATH(
                {
                    testsupport::endChildAfter();
                    openDatabase(state);
                },
                c.message)
                << c.what;
    }
}

// Put in the place of POINTER or CITY: the quiz stops at once, naming the file and the reason.
TEST_F(CountryDatabaseDeathTest, AFileThatIsNoPlainFileStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* file;
        const char* kind;
        const char* message;
    };
    // Opening a FIFO without a writer would normally block, and /dev/zero has no end, so these
    // cases pass only if the reader turns such files down instead of waiting on them. The
    // parentheses are escaped because the message is a pattern.
    const std::vector<Case> cases = {
            {"POINTER", "folder", "POINTER: is a folder, not a file"},
            {"POINTER", "fifo", "POINTER: is a FIFO, not a file"},
            {"POINTER", "failing", "POINTER: could not be read \\(I/O error\\)"},
            {"POINTER", "huge", "POINTER: is over the limit of 1048576 bytes for this file"},
            {"CITY", "folder", "CITY: is a folder, not a file"},
            {"CITY", "fifo", "CITY: is a FIFO, not a file"},
            {"CITY", "device", "CITY: is a device, not a file"},
    };
    for (const Case& c : cases) {
        // Starts each case from a good pair and then spoils one file, so the message can be put
        // down to that file alone.
        writeDatabase(distinctRecords(4), "5\n");
        fs::remove(c.file);
        // As a std::string the kind is compared by its text; comparing the char pointers would
        // compare addresses.
        const std::string kind = c.kind;
        if (kind == "folder") fs::create_directory(c.file);
        if (kind == "fifo") {
            ASSERT_EQ(mkfifo(c.file, 0600), 0);
        }
        if (kind == "device") fs::create_symlink("/dev/zero", c.file);
        // Reading the process's memory at offset 0 fails: a file that fails to read.
        if (kind == "failing") fs::create_symlink("/proc/self/mem", c.file);
        // One digit and 1048576 blanks make 1048577 bytes, one over the limit. Apart from its size
        // the text would be a valid count of 5.
        if (kind == "huge") writeFile(c.file, "5" + std::string(1 << 20, ' '));
        EXPECT_DEATH(
                {
                    testsupport::endChildAfter();
                    openDatabase(state);
                },
                c.message)
                << c.file << " " << c.kind;
        // Takes away folders as well as files, and removes a link without touching its target. A
        // leftover would break the next round, where writeDatabase would write through the link,
        // wait on the FIFO or fail on the folder.
        fs::remove_all(c.file);
    }
}

// Records are numbered from 1, so with four of them both 5 and 0 are out of range and stop with
// the same wording. Each bad read happens in a child process, so the second check doesn't depend
// on the first.
TEST_F(CountryDatabaseDeathTest, RecordPastTheEndOfCityStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    writeDatabase(distinctRecords(4), "5\n");
    openDatabase(state);
    EXPECT_DEATH(
            {
                testsupport::endChildAfter();
                readRecord(5);
            },
            "Record 5 is past the end of CITY");
    EXPECT_DEATH(
            {
                testsupport::endChildAfter();
                readRecord(0);
            },
            "Record 0 is past the end of CITY");
}

TEST_F(CountryDatabaseTest, ShortfallNamesWhatTheTopicLacks) {
    // Takes the records by value and copies the first one's text for the chosen field into all of
    // them, leaving that field with a single value and the caller's list unchanged.
    auto sameField = [](std::vector<Fixture> records, std::string Fixture::*f) {
        for (Fixture& r : records) r.*f = records[0].*f;
        return records;
    };
    std::vector<Fixture> noCapital = distinctRecords(6);
    for (Fixture& r : noCapital) r.capital = "N";
    // Three cities of one country and one of another: a subject of the first has one city
    // in another country to offer, not three.
    std::vector<Fixture> twoCountries = distinctRecords(4);
    for (int i = 0; i < 3; ++i) twoCountries[i].country = "Chad";
    // Padding differs but trimmed texts are equal.
    std::vector<Fixture> areasByPadding = distinctRecords(4);
    // Trimmed, the areas are "100", "100", "100" and "400": two different texts, too few for a
    // question with four choices.
    areasByPadding[1].area = areasByPadding[0].area;
    areasByPadding[2].area = areasByPadding[0].area + " ";
    struct Case {
        const char* what;
        std::vector<Fixture> records;
        const char* pointer;
        std::string topic;
        std::string expected;  // "" : the topic can be asked
    };
    // The records in play are one fewer than the pointer: "5" covers all four, "7" all six, "4"
    // only three and "1" none. The same records can pass for one topic and fail for another, as
    // those without a capital do for "1" and "5".
    const std::vector<Case> cases = {
            {"enough of everything", distinctRecords(4), "5", "1", ""},
            {"enough for cities", distinctRecords(4), "5", "6", ""},
            {"three records in play", distinctRecords(4), "4", "2", "Fewer than four records are in play."},
            {"no records in play", distinctRecords(4), "1", "3", "Fewer than four records are in play."},
            {"no capital", noCapital, "7", "1", "No record is marked as a capital."},
            {"no capital, other topic", noCapital, "7", "5", ""},
            {"one population", sameField(distinctRecords(6), &Fixture::population), "7", "2",
             "Too few different populations."},
            {"one language", sameField(distinctRecords(6), &Fixture::language), "7", "4",
             "Too few different languages."},
            {"one currency", sameField(distinctRecords(6), &Fixture::money), "7", "5",
             "Too few different currencies."},
            {"one country", sameField(distinctRecords(6), &Fixture::country), "7", "2",
             "Too few different countries."},
            {"one capital city", sameField(distinctRecords(6), &Fixture::city), "7", "1",
             "Too few different cities."},
            {"cities of two countries", twoCountries, "5", "6", "Too few cities in different countries."},
            {"areas equal after trimming", areasByPadding, "5", "3", "Too few different areas."},
    };
    for (const Case& c : cases) {
        writeDatabase(c.records, c.pointer);
        openDatabase(state);
        // A shortfall comes back as text and doesn't stop the program, so one process can go
        // through all the cases, reopening the database for each.
        EXPECT_EQ(databaseShortfall(state, c.topic), c.expected) << c.what;
    }
}

// Topic "6" depends on the cities and countries of several records, yet the check must leave
// record 2 as the current one, or a caller would go on with a different record than the one it
// read.
TEST_F(CountryDatabaseTest, ShortfallLeavesTheRecordBufferAlone) {
    writeDatabase(distinctRecords(6), "7");
    openDatabase(state);
    readRecord(2);
    EXPECT_EQ(databaseShortfall(state, "6"), "");
    EXPECT_EQ(trimText(currentRecord().city), "City 2");
}

TEST(PointerText, NumbersAndWhatIsNoNumber) {
    struct Case {
        const char* text;
        double value;
        bool ok;
    };
    // Only the first line counts, so "rest" does no harm, while "12x" fails because of what
    // follows the digits. "1e30" is refused although it is written like a number.
    const Case cases[] = {
            {" 240\r\n", 240, true}, {"718", 718, true}, {"  5  \nrest", 5, true}, {"", 0, false},
            {"   \n", 0, false},     {"abc", 0, false},  {"12x", 0, false},        {"1e30", 0, false},
    };
    for (const auto& c : cases) {
        // Starts at a value that no good case expects, so a call that succeeds without storing its
        // number fails the comparison. In the bad cases just the error text is checked, which has
        // to name POINTER.
        double value = -1;
        std::string error = readPointerText(c.text, value);
        EXPECT_EQ(error.empty(), c.ok) << c.text << ": " << error;
        if (c.ok)
            EXPECT_EQ(value, c.value) << c.text;
        else
            EXPECT_NE(error.find("POINTER"), std::string::npos);
    }
}

}  // namespace

}  // namespace quiz
