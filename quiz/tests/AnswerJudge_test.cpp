// The answer judge: the countdown per answer time, the keys it takes and ignores, the time-out,
// judging by text, the feedback box, the score and the two tone sweeps (in the trace and in the
// sound itself).
#include "quiz/tests/QuestionHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace quiz {

using namespace questiontest;

namespace {

bool isCountPrint(const TraceEvent& e) {
    return e.op == "print" && e.number("row") == 21 && e.number("col") == 68;
}

// The counts shown, in order, from the start of the countdown.
std::vector<std::string> countsShown(const QuestionResult& r) {
    std::vector<std::string> counts;
    for (const TraceEvent& e : r.events)
        if (isCountPrint(e)) counts.push_back(e.text("text"));
    return counts;
}

// The area question: one form, four choices, a simple subject for countdown tests.
QuestionRun areaRun(int answerTime, const std::string& keys) {
    QuestionRun run;
    run.records = fiveCapitals();
    run.topic = "3";
    run.answerTime = answerTime;
    run.keys = keys;
    return run;
}

std::string numberForm(int n) { return " " + std::to_string(n) + " "; }

}  // namespace

TEST(AnswerJudgeTest, CountdownPerAnswerTime) {
    struct Case {
        int answerTime, firstCount, warningStep, timeOutStep;
    };
    const Case cases[] = {
            {3000, 75, 2801, 2941}, {2000, 50, 1801, 1941}, {1500, 37, 1301, 1441},
            {750, 18, 551, 691},    {400, 10, 201, 341},    {100, 2, 1, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("answer time " + std::to_string(c.answerTime));
        QuestionResult r = runQuestion(areaRun(c.answerTime, ""));
        ASSERT_EQ(r.status, 0);
        std::vector<std::string> counts = countsShown(r);
        ASSERT_EQ(static_cast<int>(counts.size()), c.timeOutStep);
        EXPECT_EQ(counts.front(), numberForm(c.firstCount));
        EXPECT_EQ(counts.back(), numberForm(1));
        // Each step shows the time left before its decrement, in units of 40 steps.
        for (int k = 0; k < c.timeOutStep; ++k)
            ASSERT_EQ(counts[static_cast<std::size_t>(k)], numberForm((c.answerTime - k) / 40))
                    << "step " << k + 1;

        // The warning comes once, in its step, with one beep.
        long warning = r.find([](const TraceEvent& e) { return isPrint(e, "Time is running out.", 22, 52); });
        ASSERT_GE(warning, 0);
        int stepsBefore = 0;
        for (long i = 0; i < warning; ++i) stepsBefore += isCountPrint(r.events[static_cast<std::size_t>(i)]);
        EXPECT_EQ(stepsBefore, c.warningStep);
        EXPECT_EQ(r.ops("beep").size(), 1u);
        EXPECT_EQ(r.find([](const TraceEvent& e) { return isPrint(e, "Time is running out."); }, warning + 1),
                  -1);

        EXPECT_EQ(outcome(r), "time is up");
        EXPECT_EQ(r.score, 0);
    }
}

TEST(AnswerJudgeTest, IgnoredKeysAndTheKeyOfTheTimeOutPoll) {
    // Each poll takes one typed-ahead key and is followed by one timer step.
    const std::vector<std::string> ignored = {
            "a", "Z", "\r", "\x1b", std::string("\0;", 2), std::string("\0H", 2), "0", "5", "6",
            "7", "8", "9",  " "};
    std::string keys;
    for (const std::string& k : ignored) keys += k;
    QuestionResult r = runQuestion(areaRun(3000, keys + "1"));
    EXPECT_EQ(countsShown(r).size(), ignored.size() + 1) << "the key 1 answers in the poll that reads it";
    EXPECT_NE(outcome(r), "time is up");
    EXPECT_NE(outcome(r), "");

    // With 100 steps the 41st poll is the one in which time runs out.
    struct Case {
        int ignoredBefore;
        bool timeUp;
    };
    for (Case c : {Case{39, false}, Case{40, true}}) {
        SCOPED_TRACE(c.ignoredBefore);
        QuestionResult t =
                runQuestion(areaRun(100, std::string(static_cast<std::size_t>(c.ignoredBefore), 'x') + "1"));
        EXPECT_EQ(countsShown(t).size(), static_cast<std::size_t>(c.ignoredBefore + 1));
        EXPECT_EQ(outcome(t) == "time is up", c.timeUp);
        if (c.timeUp) {
            EXPECT_EQ(t.score, 0);
        }
    }
}

TEST(AnswerJudgeTest, KeysTypedWhileTheQuestionIsDrawnAnswerAtOnce) {
    QuestionRun run = areaRun(3000, "");
    QuestionResult probe = runQuestion(run);
    run.keys = std::to_string(probe.correctPosition);
    QuestionResult r = runQuestion(run);
    EXPECT_EQ(countsShown(r).size(), 1u);
    EXPECT_EQ(outcome(r), "correct");
    EXPECT_EQ(r.score, 1);
    EXPECT_TRUE(r.ops("beep").empty()) << "no warning before an answer at once";
}

TEST(AnswerJudgeTest, FeedbackBoxHoldsOnlyTheFeedback) {
    // answerTime 100 shows the warning at once, so the count and the warning are both on screen.
    QuestionRun run = areaRun(100, "");
    QuestionResult timedOut = runQuestion(run);
    run.keys = std::to_string(timedOut.correctPosition);
    QuestionResult right = runQuestion(run);
    run.keys = std::to_string(timedOut.correctPosition % 4 + 1);
    QuestionResult wrong = runQuestion(run);

    struct Case {
        const QuestionResult* result;
        std::vector<std::pair<int, std::string>> lines;  // row -> text from column 42
    };
    const std::string answer = timedOut.correctAnswer;
    const Case cases[] = {
            {&timedOut,
             {{20, std::string(16, ' ') + "Time is up."},
              {22, std::string(8, ' ') + "The right answer was"},
              {24, std::string(8, ' ') + answer}}},
            {&right, {{19, std::string(7, ' ') + "The answer is correct."}}},
            {&wrong,
             {{19, std::string(7, ' ') + "The answer is incorrect."},
              {22, std::string(8, ' ') + "The right answer was"},
              {24, std::string(8, ' ') + answer}}},
    };
    for (const Case& c : cases) {
        TraceScreen screen = c.result->finalScreen();
        for (int row = 18; row <= 24; ++row) {
            std::string expected;
            for (const auto& [r, text] : c.lines)
                if (r == row) expected = text;
            std::string shown = screen.at(row, 42, 38);
            while (!shown.empty() && shown.back() == ' ') shown.pop_back();
            EXPECT_EQ(shown, expected) << "row " << row;
        }
    }
    EXPECT_EQ(timedOut.score, 0);
    EXPECT_EQ(right.score, 1);
    EXPECT_EQ(wrong.score, 0);
}

TEST(AnswerJudgeTest, JudgedByTextSoAWrongChoiceWithTheRightTextCountsAsRight) {
    // Four records in play: the subject (the only capital) and three wrong ones, two of which
    // hold the same city text as the subject. The capital question does not compare them.
    QuestionRun run;
    run.records = {
            {"Springfield", "Alphaland", "1", "Y"}, {"Springfield", "Betaland", "2", "N"},
            {"Springfield", "Gammaland", "3", "N"}, {"Shelbyville", "Deltaland", "4", "N"},
            {"Never Read", "Omegaland", "5", "Y"},
    };
    run.pointer = 5;
    run.topic = "1";
    QuestionResult probe = firstSeedWhere(run, [](const QuestionResult& r) { return r.form == 1; });
    TraceScreen screen = probe.questionScreen();
    int rightTextNotAtCorrectPosition = 0;
    for (int key = 1; key <= 4; ++key) {
        SCOPED_TRACE("key " + std::to_string(key));
        std::string shown = choiceText(screen, key, ")");
        bool rightText = shown == "Springfield";
        ASSERT_TRUE(rightText || shown == "Shelbyville") << shown;
        run.keys = std::to_string(key);
        QuestionResult r = runQuestion(run);
        EXPECT_EQ(outcome(r), rightText ? "correct" : "incorrect");
        EXPECT_EQ(r.score, rightText ? 1 : 0);
        rightTextNotAtCorrectPosition += rightText && key != probe.correctPosition;
    }
    EXPECT_EQ(rightTextNotAtCorrectPosition, 2);
}

TEST(AnswerJudgeTest, KeysThreeAndFourInAStatementAreWrong) {
    struct Case {
        std::string topic;
        int statementForm;
    };
    for (const Case& c : {Case{"1", 3}, Case{"4", 2}}) {
        QuestionRun run;
        run.records = fiveCapitals();
        run.topic = c.topic;
        QuestionResult probe =
                firstSeedWhere(run, [&c](const QuestionResult& r) { return r.form == c.statementForm; });
        TraceScreen screen = probe.questionScreen();
        EXPECT_EQ(screen.from(10, 45), "") << "a statement has two choices";
        for (std::string key : {"3", "4"}) {
            SCOPED_TRACE("topic " + c.topic + " key " + key);
            run.keys = key;
            QuestionResult r = runQuestion(run);
            EXPECT_EQ(outcome(r), "incorrect");
            EXPECT_EQ(r.score, 0);
        }
        run.keys = std::to_string(probe.correctPosition);
        EXPECT_EQ(outcome(runQuestion(run)), "correct");
    }
}

namespace {

struct Sweep {
    std::vector<double> hz;
    double start = 0, end = 0;  // seconds on the timeline
};

// The tones after the feedback banner's clicks (18800 Hz).
Sweep sweepOf(const QuestionResult& r) {
    Sweep s;
    long from = r.find([](const TraceEvent& e) {
        return e.op == "print" && e.number("row") == 19 && e.number("col") == 49;
    });
    for (long i = std::max(from, 0L); i < static_cast<long>(r.events.size()); ++i) {
        const TraceEvent& e = r.events[static_cast<std::size_t>(i)];
        if (e.op != "tone" || e.real("hz") == 18800) continue;
        EXPECT_DOUBLE_EQ(e.real("ticks"), 0.1);
        if (s.hz.empty()) s.start = e.real("t");
        s.hz.push_back(e.real("hz"));
        s.end = e.real("t") + 0.1 / console::ticksPerSecond;
    }
    return s;
}

// Frequency of the sound between two times, by counting zero crossings (with a little
// hysteresis so that the speaker's decay near zero is not counted).
double measuredHz(const QuestionResult& r, double from, double to) {
    auto first = static_cast<std::size_t>(from * r.sampleRate),
         last = static_cast<std::size_t>(to * r.sampleRate);
    int crossings = 0, sign = 0;
    for (std::size_t i = first; i < last && i < r.sound.size(); ++i) {
        int v = r.sound[i];
        int s = v > 64 ? 1 : v < -64 ? -1 : 0;
        if (s != 0 && sign != 0 && s != sign) ++crossings;
        if (s != 0) sign = s;
    }
    return crossings / 2.0 / (to - from);
}

// The sweep's sound in ten equal parts: each part's measured frequency against the mean of the
// tones it holds.
void expectSweepSound(const QuestionResult& r, const Sweep& s) {
    ASSERT_EQ(r.channels, 1);
    ASSERT_EQ(r.bitsPerSample, 16);
    ASSERT_GT(r.sampleRate, 0);
    const std::size_t parts = 10, perPart = s.hz.size() / parts;
    const double toneSeconds = (s.end - s.start) / static_cast<double>(s.hz.size());
    for (std::size_t p = 0; p < parts; ++p) {
        double expected = 0;
        for (std::size_t k = p * perPart; k < (p + 1) * perPart; ++k)
            expected += s.hz[k] / static_cast<double>(perPart);
        double from = s.start + static_cast<double>(p * perPart) * toneSeconds;
        double measured = measuredHz(r, from, from + static_cast<double>(perPart) * toneSeconds);
        EXPECT_NEAR(measured, expected, expected * 0.03) << "part " << p + 1;
    }
}

}  // namespace

TEST(AnswerJudgeTest, RightAnswerSweepsUpAndWrongAnswerSweepsDown) {
    QuestionRun run = areaRun(3000, "");
    run.recordSound = true;
    QuestionResult probe = runQuestion(run);

    run.keys = std::to_string(probe.correctPosition);
    QuestionResult right = runQuestion(run);
    ASSERT_EQ(outcome(right), "correct");
    Sweep up = sweepOf(right);
    ASSERT_EQ(up.hz.size(), 200u);
    for (std::size_t j = 1; j <= 200; ++j) EXPECT_EQ(up.hz[j - 1], 50.0 * static_cast<double>(j) + 200) << j;
    EXPECT_EQ(up.hz.front(), 250);
    EXPECT_EQ(up.hz.back(), 10200);
    expectSweepSound(right, up);

    run.keys = std::to_string(probe.correctPosition % 4 + 1);
    QuestionResult wrong = runQuestion(run);
    ASSERT_EQ(outcome(wrong), "incorrect");
    Sweep down = sweepOf(wrong);
    ASSERT_EQ(down.hz.size(), 300u);
    for (std::size_t j = 1; j <= 300; ++j) EXPECT_EQ(down.hz[j - 1], 400.0 - static_cast<double>(j)) << j;
    expectSweepSound(wrong, down);

    // A time-out sounds no sweep.
    EXPECT_TRUE(sweepOf(probe).hz.empty());
}

}  // namespace quiz
