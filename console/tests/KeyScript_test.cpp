/*
 * Runs key scripts through the parser and compares the events as one readable line, which keysOf
 * builds. The scripts cover named keys, waits, snapshots, mistakes with their messages, and the
 * way back through formatKeyScript.
 */
#include "console/KeyScript.h"

#include <gtest/gtest.h>

namespace {

using console::ScriptEvent;

// Each event ends with "|", and a character below 32 is shown as a backslash and its decimal code.
// Alt+Q, a NUL and then code 16, becomes "\0\16|". A failed parse gives its error text instead.
std::string keysOf(const console::Result<std::vector<ScriptEvent>>& r) {
    if (!r) return "error: " + r.error();
    std::string out;
    for (const auto& e : *r) {
        if (e.kind == ScriptEvent::Kind::Key) {
            for (unsigned char c : e.text)
                out += c < 32 ? "\\" + std::to_string(c) : std::string(1, static_cast<char>(c));
        }
        // Waits are shown in whole tenths of a second, so 2.5 becomes 25 and anything finer is cut
        // off.
        if (e.kind == ScriptEvent::Kind::Wait)
            out += "[wait " + std::to_string(static_cast<int>(e.seconds * 10)) + "]";
        if (e.kind == ScriptEvent::Kind::Snap) out += "[snap " + e.text + "]";
        out += "|";
    }
    return out;
}

TEST(KeyScript, NamesGiveThePcKeyTexts) {
    struct Case {
        const char* script;
        const char* keys;
    };
    const Case cases[] = {
            {"ab\nc", "a|b|c|"},
            {"<<x", "<|x|"},
            {"<Enter><Esc><Backspace><Tab><Space>", "\\13|\\27|\\8|\\9| |"},
            {"<F1><F10><Alt+F5>", "\\0;|\\0D|\\0l|"},
            {"<Up><Down><Left><Right>", "\\0H|\\0P|\\0K|\\0M|"},
            {"<Home><End><Insert><Delete><PgUp><PgDn>", "\\0G|\\0O|\\0R|\\0S|\\0I|\\0Q|"},
            {"<Alt+M><Alt+Q><Alt+Z><Ctrl+A><Ctrl+Z>", "\\02|\\0\\16|\\0,|\\1|\\26|"},
            {"1<wait:2.5><snap:board>2", "1|[wait 25]|[snap board]|2|"},
    };
    for (const auto& c : cases) {
        auto r = console::parseKeyScript(c.script);
        EXPECT_EQ(keysOf(r), c.keys) << c.script;
    }
}

TEST(KeyScript, MistakesAreReportedWithWhatIsWrong) {
    // The position counts from 1: the "<" is the third character.
    EXPECT_EQ(console::parseKeyScript("ab<Enter").error(), "unclosed '<' at character 3");
    EXPECT_EQ(console::parseKeyScript("<F11>").error(), "unknown key name <F11>");
    EXPECT_EQ(console::parseKeyScript("<wait:x>").error(), "bad wait <wait:x>");
}

TEST(KeyScript, FormattingReadsBackTheSameEvents) {
    // "<<" stands for one "<", so "a<<<Enter>" is a, "<" and then Enter.
    const char* script = "a<<<Enter><F3><Alt+F5><Alt+M><Ctrl+C><wait:1.5><snap:x> z";
    auto first = console::parseKeyScript(script);
    ASSERT_TRUE(first.ok()) << first.error();
    auto again = console::parseKeyScript(console::formatKeyScript(*first));
    EXPECT_EQ(keysOf(first), keysOf(again));
}

}  // namespace

namespace {
// Inputs the fuzzer found: a control character without a name, and an endless function number.
TEST(KeyScript, OddInputsFromFuzzingReadBackOrAreRefused) {
    std::string withNul = std::string("a") + '\0' + "b" + '\x1c';
    auto parsed = console::parseKeyScript(withNul);
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    auto again = console::parseKeyScript(console::formatKeyScript(*parsed));
    EXPECT_EQ(keysOf(again), keysOf(parsed));
    // A number of 120 digits fits no integer type, so it must be refused, not wrapped round.
    EXPECT_FALSE(console::parseKeyScript("<F" + std::string(120, '7') + ">").ok());
    EXPECT_EQ(keysOf(console::parseKeyScript("<Scan120>")), "\\0x|");
}
}  // namespace
