// The hint of every topic and form, typed in its strip at row 15, as the questions ask for it.
#include "quiz/tests/QuestionHarness.h"

#include "quiz/Hints.h"
#include "quiz/Maps.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace quiz {

using namespace questiontest;

namespace {

// Every record on its own continent; the last one's code "9" names none and has no map.
std::vector<FixtureRecord> hintRecords() {
    std::vector<FixtureRecord> records = fiveCapitals();
    // Indexes 3 and 4 need fiveCapitals() to return at least five records.
    records[3].continent = "6";
    records[4].continent = "9";
    records[4].country = "Nowhereland";
    return records;
}

// The country the question is about, read from the screen or the stored answer.
std::string askedCountry(const std::string& topic, int form, const QuestionResult& r, const TraceScreen& s,
                         const std::vector<FixtureRecord>& records) {
    for (const FixtureRecord& f : records) {
        bool asked = false;
        // Topic 2 form 1 has the country itself as its answer, so it is read from the result and
        // not from the screen. Topic 6 answers with a city, which leads back to its record. The
        // last branch matches only a prefix of row 4, so a country whose name begins another's
        // would win if its record came first.
        if (topic == "2" && form == 1)
            asked = f.country == r.correctAnswer;
        else if (topic == "2")
            asked = s.from(3, 42) == f.country;
        else if (topic == "6")
            asked = f.city == visible(r.correctAnswer);
        else
            asked = s.from(4, 42).starts_with(f.country);
        if (asked) return f.country;
    }
    // No record matched; the caller's ASSERT_NE turns this into a failure.
    return "";
}

}  // namespace

// Runs each topic over 12 seeds, keeps the results of the wanted form, finds which country each
// asks about and builds the expected hint from that country's continent.
TEST(HintsTest, HintPerTopicAndForm) {
    const std::vector<FixtureRecord> records = hintRecords();
    std::map<std::string, std::string> continentOf;
    for (const FixtureRecord& f : records) continentOf[f.country] = f.continent;

    struct Case {
        std::string topic;
        int form;  // 0: the topic's only form
        std::string (*hint)(const std::string& country, const std::string& continent);
    };
    const Case cases[] = {
            {"1", 1, [](const std::string&, const std::string& c) { return "Hint:The capital is in " + c; }},
            {"1", 3, [](const std::string& n, const std::string& c) { return "Hint:" + n + " is in " + c; }},
            {"2", 1,
             [](const std::string&, const std::string&) {
                 // The explicit std::string gives the lambda the return type of the hint pointer;
                 // a bare literal would return const char* and not convert.
                 return std::string("Hint: The country is somewhere on this planet.");
             }},
            {"2", 2, [](const std::string& n, const std::string& c) { return "Hint: " + n + " is in " + c; }},
            {"3", 0, [](const std::string& n, const std::string& c) { return "Hint:" + n + " is in " + c; }},
            {"4", 1, [](const std::string& n, const std::string& c) { return "Hint:" + n + " is in " + c; }},
            {"4", 2, [](const std::string& n, const std::string& c) { return "Hint:" + n + " is in " + c; }},
            {"5", 0, [](const std::string& n, const std::string& c) { return "Hint:" + n + " is in " + c; }},
            {"6", 0, [](const std::string& n, const std::string& c) { return "Hint:" + n + " is in " + c; }},
    };
    int withoutContinent = 0;
    for (const Case& c : cases) {
        QuestionRun run;
        run.records = records;
        run.topic = c.topic;
        int asked = 0;
        for (const QuestionResult& r : runSeeds(run, 12)) {
            // Form 0 lets every result through.
            if (c.form && r.form != c.form) continue;
            ++asked;
            TraceScreen s = r.questionScreen();
            std::string country = askedCountry(c.topic, c.form, r, s, records);
            SCOPED_TRACE("topic " + c.topic + " form " + std::to_string(c.form) + " about " + country);
            // This must come before the lookup below, where operator[] would quietly add an empty
            // entry for an unknown country.
            ASSERT_NE(country, "");
            std::string continent = continentName(continentOf[country]);
            // With an empty continent the expected text ends in a blank, as in "Hint:Nowhereland
            // is in ".
            EXPECT_EQ(typedAt(r, 15, 2), c.hint(country, continent));
            // Topic 2 form 1 is left out because its hint is the same for every country and so
            // shows nothing about a missing continent.
            withoutContinent += continent.empty() && !(c.topic == "2" && c.form == 1);
            // The strip's frame is drawn whatever the hint.
            bool frame = false;
            for (const TraceEvent& b : r.ops("box"))
                frame = frame || (b.number("x1") == 0 && b.number("y1") == 109 && b.number("x2") == 580 &&
                                  b.number("y2") == 121);
            EXPECT_TRUE(frame);
        }
        // Without this, a form that none of the 12 seeds produced would pass unchecked.
        EXPECT_GT(asked, 0) << "topic " << c.topic << " form " << c.form;
    }
    EXPECT_GT(withoutContinent, 0) << "no question was about the country without a continent";
}

TEST(HintsTest, LongestHintFitsItsStrip) {
    // Populations form 2 with a 28-character country on a 13-character continent: 54 characters
    // from column 2, so the banner's last cell is column 56, inside the frame that reaches 73.
    QuestionRun run;
    run.records = hintRecords();
    // Names must not exceed 28 characters, or the unsigned subtraction wraps. "Nowhereland" has 11
    // and gets 17 more.
    for (FixtureRecord& f : run.records) f.country += std::string(28 - f.country.size(), 'x');
    // One shared continent makes the hint equally long whichever country the seed picks.
    for (FixtureRecord& f : run.records) f.continent = "2";
    run.topic = "2";
    QuestionResult r = firstSeedWhere(run, [](const QuestionResult& q) { return q.form == 2; });
    std::string hint = typedAt(r, 15, 2);
    // "Hint: " is 6, the country 28, " is in " 7 and "South America" 13, together 54.
    EXPECT_EQ(hint.size(), 54u);
    EXPECT_TRUE(hint.ends_with(" is in South America")) << hint;
    // Stays -1 if nothing is printed in row 15, which fails the last check.
    long last = -1;
    for (const TraceEvent& e : r.ops("print"))
        if (e.number("row") == 15) last = std::max<long>(last, e.number("col"));
    // The text fills columns 2 to 55, so the last print lies one cell beyond it.
    EXPECT_EQ(last, 56);
}

}  // namespace quiz
