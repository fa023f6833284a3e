// The six question topics on small fixture databases: their forms, the records they may ask
// about, the texts they keep apart (as stored or trimmed), their lines, choices and panels, and
// what a database too small for a topic does.
#include "quiz/tests/QuestionHarness.h"

#include "quiz/CountryDatabase.h"
#include "quiz/Hints.h"
#include "quiz/Maps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace quiz {

using namespace questiontest;

namespace {

// The text must not be longer than width, because the difference is unsigned and would wrap round.
std::string padded(const std::string& text, std::size_t width) {
    return text + std::string(width - text.size(), ' ');
}

// Counts clears from the test-start event on, so the one made during setup is left out. A result
// of 1 is a question drawn once; more means it was started again.
long clearsAfterStart(const QuestionResult& r) {
    long start = r.find([](const TraceEvent& e) { return e.op == "test-start"; });
    long clears = 0;
    for (long i = start; i < static_cast<long>(r.events.size()); ++i)
        clears += r.events[static_cast<std::size_t>(i)].op == "clear";
    return clears;
}

// The op is compared before match is called, so match may read fields that only this op has.
long countOps(const QuestionResult& r, const std::string& op,
              const std::function<bool(const TraceEvent&)>& match) {
    long n = 0;
    for (const TraceEvent& e : r.events) n += e.op == op && match(e);
    return n;
}

// Needs an event that has all four corners, since number throws on a missing field; the callers
// reach it through countOps with the op "box".
bool isBox(const TraceEvent& e, int x1, int y1, int x2, int y2) {
    return e.number("x1") == x1 && e.number("y1") == y1 && e.number("x2") == x2 && e.number("y2") == y2;
}

}  // namespace

TEST(QuestionTopicsTest, CapitalsAskOnlyFormsOneAndThreeAboutTheMarkedRecord) {
    // One capital among five records; another record holds the same city text, so a false
    // statement must not name it either. The capital's city (22 characters) pushes the rest of
    // a true statement's first line down to row 4, over the map.
    QuestionRun run;
    // Only the third record carries the capital mark, so it must be the subject in each run. In a
    // true statement its 22-character city starts at column 42, which leaves 39 cells on an
    // 80-column row; the 18 characters of " is the capitol of" would need 40, so they go to row 4.
    run.records = {
            {"Springfield", "Alphaland", "1", "N"},
            {"Shelbyville", "Betaland", "2", "N"},
            {"Port Capital of Gammas", "Grand Duchy of Gammaland", "3", "Y", "Gamma Peso", "7.25",
             "Gammanese-Creolish-Mix", "1000"},
            {"Port Capital of Gammas", "Deltaland", "4", "N"},
            {"Ogdenville", "Epsilonland", "5", "N"},
    };
    run.topic = "1";
    const std::string country = "Grand Duchy of Gammaland";
    // These counters prove at the end that each branch below was really reached; without them the
    // checks could pass because a form never came up.
    int fourCities = 0, trueStatements = 0, falseStatements = 0, redraws = 0;
    for (const QuestionResult& r : runSeeds(run, 40)) {
        ASSERT_EQ(r.status, 0);
        TraceScreen s = r.questionScreen();
        redraws += clearsAfterStart(r) > 1;
        if (r.form == 1) {
            ++fourCities;
            EXPECT_EQ(s.from(3, 42), "What is the capital of");
            EXPECT_EQ(s.from(4, 42), padded(country, 28) + "?") << "the mark stands at column 70";
            // The answer is kept as stored, with its padding: 22 characters and 3 blanks fill the
            // 25-wide field.
            EXPECT_EQ(r.correctAnswer, padded("Port Capital of Gammas", 25));
            EXPECT_EQ(s.from(15, 2), "Hint:The capital is in Europe");
            // The country is cut to 20 characters in the panel, the language to 17.
            EXPECT_EQ(s.from(18, 2), "Information on:Grand Duchy of Gamma");
            EXPECT_EQ(s.from(20, 2), "Population :7.25");
            EXPECT_EQ(s.from(21, 2), "Language spoken:Gammanese-Creolis");
            EXPECT_EQ(s.from(22, 2), "Money used:Gamma Peso");
            EXPECT_EQ(s.from(23, 2), "Area in km squared:1000 x 1000");
            // Wrong cities are not compared with the right one: the twin text may show.
            for (int j = 1; j <= 4; ++j) EXPECT_NE(choiceText(s, j, ")").substr(0, 1), "?") << j;
        } else {
            // Form 2 does not exist for this topic, so a question that reaches the countdown has
            // form 1 or 3.
            ASSERT_EQ(r.form, 3);
            EXPECT_EQ(s.from(4, 42), country + ".");
            EXPECT_EQ(s.from(15, 2), "Hint:" + country + " is in Europe");
            EXPECT_EQ(s.from(21, 2), "Language spoken:Gammanese-Creolis");
            EXPECT_EQ(s.from(23, 2), "") << "no area line in a statement";
            if (r.correctAnswer == "True.") {
                ++trueStatements;
                // The phrase moved to row 4 begins at column 1 there and is followed by the
                // country at column 42.
                EXPECT_EQ(s.from(3, 42), "Port Capital of Gammas");
                EXPECT_EQ(s.from(4, 1).substr(0, 19), " is the capitol of ");
            } else {
                ++falseStatements;
                ASSERT_EQ(r.correctAnswer, "False.");
                // The fourth record holds the same city text, so naming it would make the
                // statement true although another record was drawn. The search for the text covers
                // both records.
                std::string line = s.from(3, 42);
                EXPECT_EQ(line.find("Port Capital of Gammas"), std::string::npos) << line;
                EXPECT_TRUE(line.ends_with(" is the capitol of")) << line;
            }
            // Compared as a set, because True and False may stand in either order.
            std::set<std::string> choices{choiceText(s, 1, ")"), choiceText(s, 2, ")")};
            EXPECT_EQ(choices, (std::set<std::string>{"True.", "False."}));
        }
    }
    EXPECT_GT(fourCities, 0);
    EXPECT_GT(trueStatements, 0);
    EXPECT_GT(falseStatements, 0);
    EXPECT_GT(redraws, 0) << "a draw of form 2 clears the screen and draws again";
}

TEST(QuestionTopicsTest, PopulationFormOneShowsTheWorldAndGivesNothingAway) {
    QuestionRun run;
    run.records = fiveCapitals();
    run.topic = "2";
    // These maps lead from a text on the screen back to its record. That works because no two of
    // the five fixtures share a population or a country.
    std::map<std::string, std::string> countryOfPopulation, continentOfCountry;
    for (const FixtureRecord& f : run.records) {
        countryOfPopulation[f.population] = f.country;
        continentOfCountry[f.country] = f.continent;
    }
    // Indexed directly by the form, 1 or 2; element 0 stays unused.
    int forms[3] = {};
    for (const QuestionResult& r : runSeeds(run, 24)) {
        TraceScreen s = r.questionScreen();
        ASSERT_TRUE(r.form == 1 || r.form == 2);
        ++forms[r.form];
        long lines = static_cast<long>(r.ops("line").size());
        if (r.form == 1) {
            EXPECT_EQ(s.from(15, 2), "Hint: The country is somewhere on this planet.");
            // The world map is the one that does not point at a continent; it takes 543 lines.
            EXPECT_EQ(lines, mapLineCount("0"));
            // Each map line must stay within x up to 246 and y from 2 to 104, which keeps it left
            // of the question box at x = 280 and above the hint strip at y = 109.
            for (const TraceEvent& e : r.ops("line")) {
                ASSERT_LE(std::max(e.number("x1"), e.number("x2")), 246);
                ASSERT_GE(std::min(e.number("y1"), e.number("y2")), 2);
                ASSERT_LE(std::max(e.number("y1"), e.number("y2")), 104);
            }
            // The first line starts two columns left of every other question line.
            std::string population = s.from(3, 40).substr(0, s.from(3, 40).find(' '));
            // The number shown is read from the screen itself, so one line might read "12.5
            // millions is the population of", and the number then leads to the country that must
            // be the answer.
            EXPECT_EQ(s.from(3, 40), population + " millions is the population of");
            EXPECT_EQ(s.from(4, 42), "which country ?");
            EXPECT_EQ(r.correctAnswer, countryOfPopulation[population]);
            EXPECT_EQ(choiceText(s, r.correctPosition, ")"), r.correctAnswer);
            EXPECT_EQ(s.from(18, 2), "Information on country.");
            EXPECT_EQ(s.from(20, 2), "No information can be given.");
            EXPECT_EQ(s.from(21, 2), "for this question.");
        } else {
            // Here the country is part of the question, so the hint, the map and the panel may
            // depend on it. A name not in the fixtures would give an empty region code, for which
            // mapLineCount returns 0, and the line check would fail.
            std::string country = s.from(3, 42);
            EXPECT_EQ(s.from(15, 2),
                      "Hint: " + country + " is in " + continentName(continentOfCountry[country]));
            EXPECT_EQ(lines, mapLineCount(continentOfCountry[country]));
            EXPECT_EQ(s.from(4, 42), "has a population of ?");
            // The whole choice is compared, label and unit included, as in "2) 12.5 millions." for
            // a right answer in position 2.
            EXPECT_EQ(s.from(2 * r.correctPosition + 4, 45),
                      std::to_string(r.correctPosition) + ") " + r.correctAnswer + " millions.");
            EXPECT_EQ(s.from(18, 2), "Information " + country);
        }
    }
    EXPECT_GT(forms[1], 0);
    EXPECT_GT(forms[2], 0);
}

TEST(QuestionTopicsTest, CityQuestionNeverOffersACityOfTheAskedCountry) {
    // Two cities of one country whose names differ only in padding (blanks, NULs): compared
    // trimmed, so neither is a wrong choice when the other's country is asked.
    QuestionRun run;
    run.records = {
            {"Alpha North", "Federation of Alphaland", "1", "Y"},
            {"Alpha South", "Federation of Alphaland", "1", "N"},
            {"Beta Town", "Betaland", "2", "Y"},
            {"Gamma Town", "Gammaland", "3", "Y"},
            {"Delta Town", "Deltaland", "4", "Y"},
    };
    // The pad applies to all fields of this record, so its country is stored with NULs where the
    // first record has blanks.
    run.records[1].pad = '\0';
    run.topic = "6";
    // The keys are the plain fixture texts, so a text from the screen or the stored answer goes
    // through visible before it is looked up.
    std::map<std::string, std::string> countryOfCity, continentOfCountry;
    for (const FixtureRecord& f : run.records) {
        countryOfCity[f.city] = f.country;
        continentOfCountry[f.country] = f.continent;
    }
    int retries = 0;
    for (const QuestionResult& r : runSeeds(run, 30)) {
        TraceScreen s = r.questionScreen();
        std::string line = s.from(4, 42);
        ASSERT_TRUE(line.starts_with("is located in ")) << line;
        // The phrase "is located in " is 14 characters long; what follows is the country.
        std::string shownCountry = visible(line.substr(14));
        ASSERT_LE(shownCountry.size(), 17u);
        std::string country = countryOfCity[visible(r.correctAnswer)];
        // The line has room for 17 characters of the country, so "Federation of Alphaland" appears
        // as "Federation of Alp".
        EXPECT_EQ(shownCountry, visible(country.substr(0, 17)));
        for (int j = 1; j <= 4; ++j) {
            std::string city = visible(choiceText(s, j, ")"));
            // Asserted before the map is indexed, because operator[] would quietly add an unknown
            // city with an empty country, and that would then count as a different country.
            ASSERT_TRUE(countryOfCity.count(city)) << city;
            if (j == r.correctPosition)
                EXPECT_EQ(countryOfCity[city], country);
            else
                EXPECT_NE(countryOfCity[city], country) << city << " offered for " << country;
        }
        // Every try draws the map and types the hint again, before the question box.
        long hints = countOps(r, "box", [](const TraceEvent& e) { return isBox(e, 0, 109, 580, 121); });
        // The hint strip and the question box are told apart by their exact corners. Each is drawn
        // once per try, so their equal counts give the number of tries.
        long boxes = countOps(r, "box", [](const TraceEvent& e) { return isBox(e, 280, 0, 638, 100); });
        long typedHints = countOps(r, "print", [](const TraceEvent& e) {
            return e.number("row") == 15 && e.number("col") == 2;
        });
        EXPECT_EQ(hints, boxes);
        EXPECT_EQ(typedHints, hints);
        // Two tries about a country on continent 1 draw 2 x 353 = 706 lines, since the whole map
        // is drawn again each time.
        EXPECT_EQ(static_cast<long>(r.ops("line").size()), hints * mapLineCount(continentOfCountry[country]));
        retries += hints > 1;
    }
    EXPECT_GT(retries, 0) << "no question needed a second set of wrong records";
}

namespace {

// Two records whose every text is the same but for its padding (blanks in one, NULs in the
// other), and three others; "5.50" is the twins' population written differently.
std::vector<FixtureRecord> twinRecords() {
    // The twins share the country, currency, population, language and area, but differ in city and
    // continent. Together with the other three records this leaves few wrong choices, so a second
    // twin is offered often whenever the comparison allows it.
    std::vector<FixtureRecord> records = {
            {"Twin City", "Twinland", "1", "Y", "Twin Mark", "5.5", "Twinnish", "250"},
            {"Twin Town", "Twinland", "2", "Y", "Twin Mark", "5.5", "Twinnish", "250"},
            {"Three City", "Threeland", "3", "Y", "Three Mark", "3.3", "Threeish", "333"},
            {"Four City", "Fourland", "4", "Y", "Four Mark", "4.4", "Fourish", "444"},
            {"Five City", "Fiveland", "5", "Y", "Five Mark", "5.50", "Fiveish", "555"},
    };
    records[1].pad = '\0';
    return records;
}

}  // namespace

TEST(QuestionTopicsTest, StoredAndTrimmedComparisonsPerTopic) {
    // One row for each way a topic compares its choices. With storedWidth 0 the twins count as
    // equal and must not appear together; with a width, their different padding makes them
    // different answers.
    struct Case {
        std::string topic;
        int form;  // 0: the topic's only form
        std::string separator, unit;
        int storedWidth;       // 0: compared trimmed; else the field's width, compared as stored
        std::string twinText;  // the twins' text in the compared field
    };
    const Case cases[] = {
            {"2", 1, ")", "", 0, "Twinland"},        // countries, trimmed
            {"2", 2, ") ", " millions.", 0, "5.5"},  // populations, trimmed
            {"3", 0, ") ", " x 1000 km squared.", 0, "250"},
            {"4", 1, ")", "", 24, "Twinnish"},   // languages, as stored
            {"5", 0, ")", "", 15, "Twin Mark"},  // currencies, as stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("topic " + c.topic + " form " + std::to_string(c.form));
        QuestionRun run;
        run.records = twinRecords();
        run.topic = c.topic;
        int asked = 0, twinsTogether = 0, otherWaysOfWriting = 0;
        QuestionRun twinRun;
        QuestionResult twinProbe;
        int twinKey = 0;
        // The loop is written out instead of using runSeeds because the exact seed and
        // keyPollCount of a useful run are needed again further down.
        for (int seed = 0; seed < 30; ++seed) {
            run.seed = seed;
            run.keyPollCount = 11 * seed;
            QuestionResult r = runQuestion(run);
            // The form is drawn at random and cannot be asked for, so runs of another form are
            // passed over; form 0 in the table accepts each run.
            if (c.form && r.form != c.form) continue;
            ++asked;
            TraceScreen s = r.questionScreen();
            for (int j = 1; j <= 4; ++j) {
                if (j == r.correctPosition) continue;
                std::string shown;
                // The stored text begins right after the label: "1)" takes columns 45 and 46, so
                // the field is read from column 47 over its full width. choiceText would not do,
                // as it drops trailing blanks.
                if (c.storedWidth) {
                    // The cells keep the padding: NULs and blanks tell the twins apart.
                    shown = s.at(2 * j + 4,
                                 45 + static_cast<int>(std::to_string(j).size() + c.separator.size()),
                                 c.storedWidth);
                    EXPECT_NE(shown, r.correctAnswer) << "choice " << j;
                } else {
                    // choiceText leaves the unit on, as in "5.5 millions."; the unit is cut off
                    // first and only then the padding between the two, blanks or NULs.
                    shown = choiceText(s, j, c.separator);
                    ASSERT_TRUE(shown.ends_with(c.unit)) << shown;
                    shown = visible(shown.substr(0, shown.size() - c.unit.size()));
                    EXPECT_NE(shown, r.correctAnswer) << "choice " << j << " repeats the right answer";
                }
                if (visible(shown) == c.twinText && visible(r.correctAnswer) == c.twinText) {
                    ++twinsTogether;
                    // Keeps the first run in which both twins are on the screen, with the key of
                    // the wrong one. Choices are numbered from 1, so 0 means that none has been
                    // found yet.
                    if (!twinKey) {
                        twinRun = run;
                        twinProbe = r;
                        twinKey = j;
                    }
                }
                // Populations are compared as texts and not as numbers, so "5.50" may be a wrong
                // choice when "5.5" is right.
                otherWaysOfWriting += visible(shown) == "5.50" && r.correctAnswer == "5.5";
            }
        }
        EXPECT_GT(asked, 5);
        if (c.storedWidth) {
            // Compared as stored, the twins may both be offered; choosing the other twin is wrong.
            ASSERT_GT(twinsTogether, 0);
            // Playing the kept run again with the same seed and keyPollCount brings back the same
            // choices, and the only change is the key typed ahead. One replay picks the other
            // twin, the next the right one.
            twinRun.keys = std::to_string(twinKey);
            EXPECT_EQ(outcome(runQuestion(twinRun)), "incorrect");
            twinRun.keys = std::to_string(twinProbe.correctPosition);
            EXPECT_EQ(outcome(runQuestion(twinRun)), "correct");
        } else {
            // Over all seeds of this case, the second twin was never offered beside the first.
            EXPECT_EQ(twinsTogether, 0);
        }
        if (c.topic == "2" && c.form == 2) {
            EXPECT_GT(otherWaysOfWriting, 0) << "\"5.50\" differs from \"5.5\"";
        }
    }
}

TEST(QuestionTopicsTest, FalseLanguageStatementNeverNamesTheSubjectsLanguage) {
    // Compared trimmed: the NUL-padded twin's language is the same language as the blank-padded
    // one, so neither is named in a false statement about either twin.
    QuestionRun run;
    run.records = twinRecords();
    run.topic = "4";
    int falseOnes = 0, trueOnes = 0;
    for (const QuestionResult& r : runSeeds(run, 30)) {
        // Form 1 asks for the language and offers four choices; only the statements of form 2
        // matter here.
        if (r.form != 2) continue;
        TraceScreen s = r.questionScreen();
        // Row 4 holds the country and a full stop, which must go before the name is compared with
        // the records.
        std::string country = s.from(4, 42);
        ASSERT_TRUE(country.ends_with("."));
        country.pop_back();
        std::string line = s.from(3, 42);
        ASSERT_TRUE(line.ends_with(" is spoken in")) << line;
        // The ending " is spoken in" is 13 characters long, so what remains is the language named.
        std::string named = line.substr(0, line.size() - 13);
        // Both twins match the country Twinland and the later one wins, which makes no difference
        // because their languages are equal.
        std::string own;
        for (const FixtureRecord& f : run.records)
            if (f.country == country) own = f.language;
        // The stored answer says which kind of statement was drawn, and the text on the screen
        // must agree with it.
        if (r.correctAnswer == "False.") {
            ++falseOnes;
            EXPECT_NE(named, own) << "for " << country;
        } else {
            ++trueOnes;
            EXPECT_EQ(named, own) << "for " << country;
        }
    }
    EXPECT_GT(falseOnes, 0);
    EXPECT_GT(trueOnes, 0);
}

TEST(QuestionTopicsTest, QuestionLinesAndPanelsPerTopic) {
    // The two question lines and the panel rows by row number. An empty panel text is a check too:
    // that row must be blank, so a fact left over or printed in the wrong place is caught.
    struct Expected {
        std::string row3, row4;
        std::map<int, std::string> panel;
    };
    // The expected screen of each topic and form, from the subject's record (blank padded).
    auto expected = [](const std::string& topic, int form, const FixtureRecord& f,
                       const std::string& statedText) {
        const std::string country = f.country, pop = f.population, lang = f.language, money = f.money,
                          area = f.area;
        // The tests below run in order, so a topic that appears without a form stands for its
        // remaining form; the second test for topic 1 is form 3.
        if (topic == "1" && form == 1)
            return Expected{"What is the capital of",
                            padded(country, 28) + "?",
                            {{18, "Information on:" + country},
                             {20, "Population :" + pop},
                             {21, "Language spoken:" + lang},
                             {22, "Money used:" + money},
                             {23, "Area in km squared:" + area + " x 1000"}}};
        if (topic == "1")
            return Expected{statedText + " is the capitol of",
                            country + ".",
                            {{18, "Information on:" + country},
                             {20, "Population :" + pop},
                             {21, "Language spoken:" + lang},
                             {22, "Money used:" + money},
                             {23, ""}}};
        // Row 3 stays empty here because it starts at another column; the loop over the forms
        // fills it in. The panel tells nothing, as the country is the answer.
        if (topic == "2" && form == 1)
            return Expected{"",
                            "which country ?",
                            {{18, "Information on country."},
                             {20, "No information can be given."},
                             {21, "for this question."},
                             {22, ""},
                             {23, ""}}};
        // The population is what the question asks for, so its row must be blank. Topics 3, 4 and
        // 5 leave out the area, the language and the money in the same way.
        if (topic == "2")
            return Expected{country,
                            "has a population of ?",
                            {{18, "Information " + country},
                             {20, ""},
                             {21, "Language spoken:" + lang},
                             {22, "Money used:" + money},
                             {23, "Area in km squared:" + area + " x 1000"}}};
        if (topic == "3")
            return Expected{"What is the area of",
                            country + "?",
                            {{18, "Information on:" + country},
                             {20, ""},
                             {21, "Language spoken:" + lang},
                             {22, "Money used:" + money},
                             {23, ""}}};
        if (topic == "4" && form == 1)
            return Expected{"What language do they speak in",
                            padded(country, 28) + " ?",
                            {{18, "Information on country."},
                             {20, "Population :" + pop},
                             {21, "Area:" + area + "x 1000 km squared."},
                             {22, "Money used:" + money},
                             {23, ""}}};
        // In a statement the language is not in the panel either, since it would show whether the
        // statement is true.
        if (topic == "4")
            return Expected{statedText + " is spoken in",
                            country + ".",
                            {{18, "Information on:" + country},
                             {20, "Population :" + pop},
                             {21, "Money used:" + money},
                             {22, ""},
                             {23, ""}}};
        if (topic == "5")
            return Expected{"What money do they use in",
                            country + " ?",
                            {{18, "Information " + country},
                             {20, "Population :" + pop},
                             {21, "Area:" + area + " x 1000 km squared."},
                             {22, "Language spoken:" + lang},
                             {23, ""}}};
        // What remains is topic 6. The answer is a city, which the panel does not print, so all
        // four facts may appear.
        return Expected{"What city of these four",
                        "is located in " + country,
                        {{18, "Information on:" + country},
                         {20, "Population :" + pop},
                         {21, "Language spoken:" + lang},
                         {22, "Money used:" + money},
                         {23, "Area in km squared:" + area + " x 1000"}}};
    };
    const std::vector<FixtureRecord> records = fiveCapitals();
    // separator and unit are the texts around each choice; form 0 marks a topic with a single
    // form.
    struct Form {
        std::string topic;
        int form;
        std::string separator, unit;
    };
    const Form forms[] = {{"1", 1, ")", ""},
                          {"1", 3, ")", ""},
                          {"2", 1, ")", ""},
                          {"2", 2, ") ", " millions."},
                          {"3", 0, ") ", " x 1000 km squared."},
                          {"4", 1, ")", ""},
                          {"4", 2, ")", ""},
                          {"5", 0, ")", ""},
                          {"6", 0, ")", ""}};
    for (const Form& f : forms) {
        SCOPED_TRACE("topic " + f.topic + " form " + std::to_string(f.form));
        QuestionRun run;
        run.records = records;
        run.topic = f.topic;
        QuestionResult r =
                firstSeedWhere(run, [&f](const QuestionResult& q) { return !f.form || q.form == f.form; });
        TraceScreen s = r.questionScreen();
        // The subject: the record whose country the question names (or, for form 1 of
        // populations, whose country is the answer).
        const FixtureRecord* subject = nullptr;
        // A question line names the subject's country, either within row 4 or as the whole of row
        // 3. None of the five country names is contained in another, so at most one record can
        // match.
        for (const FixtureRecord& rec : records) {
            bool named = f.topic == "2" && f.form == 1
                                 ? rec.country == r.correctAnswer
                                 : s.from(4, 42).find(rec.country) != std::string::npos ||
                                           s.from(3, 42) == rec.country;
            if (named) subject = &rec;
        }
        // Also stops the test when no seed gave the wanted form: the empty result has a blank
        // screen that names no country.
        ASSERT_NE(subject, nullptr);
        // For "Springfield is the capitol of" this gives "Springfield". Questions that are not
        // statements yield some other piece of the line, which expected does not use.
        std::string stated = s.from(3, 42).substr(0, s.from(3, 42).find(" is "));
        Expected e = expected(f.topic, f.form, *subject, stated);
        if (f.topic == "2" && f.form == 1) e.row3 = subject->population + " millions is the population of";
        // Only form 1 of the population topic begins at column 40; the other lines begin at column
        // 42.
        EXPECT_EQ(s.from(3, f.topic == "2" && f.form == 1 ? 40 : 42), e.row3);
        EXPECT_EQ(s.from(4, 42), e.row4);
        for (const auto& [row, text] : e.panel) EXPECT_EQ(s.from(row, 2), text) << "panel row " << row;
        EXPECT_EQ(s.from(19, 2), "");
        // The choices: label, separator, text, unit; the right one at correctPosition.
        int count = (f.topic == "1" && f.form == 3) || (f.topic == "4" && f.form == 2) ? 2 : 4;
        // All four positions are visited even for statements, so that rows 10 and 12, where
        // choices 3 and 4 would stand, are checked to be empty.
        for (int j = 1; j <= 4; ++j) {
            std::string shown = s.from(2 * j + 4, 45);
            if (j > count) {
                EXPECT_EQ(shown, "");
                continue;
            }
            ASSERT_TRUE(shown.starts_with(std::to_string(j) + f.separator)) << shown;
            ASSERT_TRUE(shown.ends_with(f.unit)) << shown;
            // The stored answer may carry padding, which visible removes before the full choice is
            // put together and compared.
            if (j == r.correctPosition) {
                EXPECT_EQ(shown, std::to_string(j) + f.separator + visible(r.correctAnswer) + f.unit);
            }
        }
        // Every question draws the same three boxes and the hint strip.
        for (std::array<int, 4> c : {std::array{280, 0, 638, 100}, std::array{0, 130, 300, 199},
                                     std::array{320, 130, 639, 199}, std::array{0, 109, 580, 121}}) {
            // Exactly one box with these corners is expected; a second would mean that part of the
            // screen was drawn twice.
            EXPECT_EQ(
                    countOps(r, "box", [&](const TraceEvent& b) { return isBox(b, c[0], c[1], c[2], c[3]); }),
                    1)
                    << c[0] << "," << c[1];
        }
    }
}

TEST(QuestionTopicsTest, PlayersNameIsShownInverted) {
    QuestionRun run;
    run.records = fiveCapitals();
    run.topic = "5";
    // Sixteen characters, so the inversion should cover columns 38 to 53, one block for each
    // letter.
    run.playerName = "Sixteen Letters!";
    QuestionResult r = runQuestion(run);
    EXPECT_EQ(r.questionScreen().from(2, 38), "Sixteen Letters!");
    // The banner's own blocks stand on cell corners (x = 8k); the inversion lies one pixel left.
    std::vector<int> xs;
    // A block at y = 8 lies on row 2, and x % 8 == 7 picks the blocks one pixel left of a cell
    // corner, which leaves out the banner's own.
    for (const TraceEvent& e : r.ops("putxor"))
        if (e.number("y") == 8 && e.number("x") % 8 == 7) xs.push_back(e.number("x"));
    // Asserted so that the loop below does not index past the end when blocks are missing.
    ASSERT_EQ(xs.size(), 16u);
    // Column 38 begins at x = 37 x 8 = 296, so the first block is at 295 = 287 + 8, and the
    // sixteenth, for column 53, at 415 = 287 + 128.
    for (int i = 1; i <= 16; ++i) EXPECT_EQ(xs[static_cast<std::size_t>(i - 1)], 287 + 8 * i);
}

TEST(QuestionTopicsTest, TooSmallDatabaseShowsWhyAndAsksNothing) {
    struct Case {
        std::string topic;
        std::vector<FixtureRecord> records;
        int pointer;
    };
    // Each variant takes away the one thing its topic depends on: a marked capital, a city in
    // another country, or a second currency. The record count stays at five, so a check of the
    // count alone would not notice.
    std::vector<FixtureRecord> noCapital = fiveCapitals();
    for (FixtureRecord& f : noCapital) f.capital = "N";
    std::vector<FixtureRecord> oneCountry = fiveCapitals();
    for (FixtureRecord& f : oneCountry) f.country = "Onlyland";
    std::vector<FixtureRecord> oneMoney = fiveCapitals();
    for (FixtureRecord& f : oneMoney) f.money = "Euro";
    // Pointer 4 leaves three records for a topic that needs four choices. Pointer 0 keeps all five
    // in play, so those cases fail on their contents.
    const Case cases[] = {
            {"3", fiveCapitals(), 4},  // three records in play
            {"1", noCapital, 0},
            {"6", oneCountry, 0},
            {"5", oneMoney, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("topic " + c.topic);
        QuestionRun run;
        run.records = c.records;
        run.pointer = c.pointer;
        run.topic = c.topic;
        // A key is waiting so that the test can tell whether the message screen consumes it; the
        // absence of key events below shows that it does not.
        run.keys = "1";
        QuestionResult r = runQuestion(run);
        // The shortfall is an ordinary way for the question to end, so the child still exits with
        // 0.
        EXPECT_EQ(r.status, 0);
        TraceScreen s = r.finalScreen();
        // The heading is broken over rows 3 and 4, so the two parts are joined by a blank before
        // the comparison.
        EXPECT_EQ(s.from(3, 42) + " " + s.from(4, 42), shortfallHeading);
        EXPECT_NE(s.from(6, 42), "");
        // Only the presence of a reason on row 6 is checked, as its wording depends on the topic.
        EXPECT_EQ(r.find([](const TraceEvent& e) { return isPrint(e, "Time remaining:"); }), -1);
        EXPECT_TRUE(r.ops("key").empty()) << "the typed key is left for the next screen";
        EXPECT_EQ(r.score, 0);
    }
}

}  // namespace quiz
