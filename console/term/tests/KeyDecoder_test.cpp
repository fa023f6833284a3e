// The key decoder against the bytes that xterm, tmux and the Linux console send for each key.
#include "console/term/KeyDecoder.h"
#include "console/Keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace console;
using namespace console::term;

namespace {

struct Case {
    const char* term;
    std::string bytes;
    std::vector<std::string> names;  // the key names of the headless key scripts
};

std::vector<std::string> decode(const char* termName, const std::string& bytes, bool flush = true) {
    Result<KeyDecoder> opened = openKeyDecoder(termName);
    EXPECT_TRUE(opened.ok()) << opened.error();
    if (!opened) return {};
    KeyDecoder& d = *opened;
    std::vector<std::string> keys, names;
    feedBytes(d, bytes, keys);
    if (flush) flushPending(d, keys);
    for (const auto& k : keys) names.push_back(keys::nameForKeyText(k));
    return names;
}

std::string esc(const std::string& s) { return "\x1b" + s; }

}  // namespace

TEST(KeyDecoder, ReadsTheKeysOfXtermTmuxAndTheLinuxConsole) {
    const std::vector<Case> cases = {
            // xterm, cursor keys in normal and in application mode
            {"xterm-256color", esc("OP") + esc("OQ") + esc("OR") + esc("OS"), {"F1", "F2", "F3", "F4"}},
            {"xterm-256color",
             esc("[15~") + esc("[17~") + esc("[18~") + esc("[19~") + esc("[20~") + esc("[21~"),
             {"F5", "F6", "F7", "F8", "F9", "F10"}},
            {"xterm-256color",
             esc("[1;3P") + esc("[1;3Q") + esc("[1;3R") + esc("[1;3S"),
             {"Alt+F1", "Alt+F2", "Alt+F3", "Alt+F4"}},
            {"xterm-256color",
             esc("[15;3~") + esc("[17;3~") + esc("[18;3~") + esc("[19;3~") + esc("[20;3~") + esc("[21;3~"),
             {"Alt+F5", "Alt+F6", "Alt+F7", "Alt+F8", "Alt+F9", "Alt+F10"}},
            {"xterm-256color",
             esc("[A") + esc("[B") + esc("[C") + esc("[D") + esc("OA") + esc("OD"),
             {"Up", "Down", "Right", "Left", "Up", "Left"}},
            {"xterm-256color", esc("[H") + esc("[F") + esc("OH") + esc("OF"), {"Home", "End", "Home", "End"}},
            {"xterm-256color",
             esc("[2~") + esc("[3~") + esc("[5~") + esc("[6~"),
             {"Insert", "Delete", "PgUp", "PgDn"}},
            {"xterm-256color", "\r\x7f\x08\t", {"Enter", "Backspace", "Backspace", "Tab"}},
            {"xterm-256color", esc("m") + esc("M") + esc("x"), {"Alt+M", "Alt+M", "Alt+X"}},
            {"xterm-256color", "\xed\xcd", {"Alt+M", "Alt+M"}},    // 8-bit meta
            {"xterm-256color", "a\xc3\xa9Z", {"a", "\x82", "Z"}},  // UTF-8 stays a character (é)
            {"xterm-256color", "\x01\x03\x1a", {"Ctrl+A", "Ctrl+C", "Ctrl+Z"}},
            // tmux (TERM screen or tmux-256color): Home and End as VT220 keys
            {"screen",
             esc("OP") + esc("[21~") + esc("[1;3P") + esc("[15;3~"),
             {"F1", "F10", "Alt+F1", "Alt+F5"}},
            {"tmux-256color",
             esc("[1~") + esc("[4~") + esc("[5~") + esc("[6~"),
             {"Home", "End", "PgUp", "PgDn"}},
            {"screen", esc("[1~") + esc("[4~"), {"Home", "End"}},
            // the Linux console
            {"linux",
             esc("[[A") + esc("[[B") + esc("[[C") + esc("[[D") + esc("[[E"),
             {"F1", "F2", "F3", "F4", "F5"}},
            {"linux",
             esc("[17~") + esc("[21~") + esc("[1~") + esc("[4~") + esc("[2~") + esc("[3~"),
             {"F6", "F10", "Home", "End", "Insert", "Delete"}},
            {"linux", "\x7f" + esc("a") + esc("[A"), {"Backspace", "Alt+A", "Up"}},
            // an unknown terminal still has the standard sequences
            {"no-such-terminal", esc("[15;3~") + esc("OP") + esc("[A"), {"Alt+F5", "F1", "Up"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decode(c.term, c.bytes), c.names) << c.term << " " << testing::PrintToString(c.bytes);
}

TEST(KeyDecoder, ConsumesWholeSequencesWithTheirModifiers) {
    // Never Esc followed by junk: an unknown or modified sequence is one key or none.
    EXPECT_EQ(decode("xterm-256color", esc("[15;3~") + "x"), (std::vector<std::string>{"Alt+F5", "x"}));
    EXPECT_EQ(decode("xterm-256color", esc("[1;5D") + esc("[1;5C")),
              (std::vector<std::string>{"Scan115", "Scan116"}));
    EXPECT_EQ(decode("xterm-256color", esc("[1;2A") + esc("[99;7~") + esc("[200~") + "k"),
              (std::vector<std::string>{"Up", "k"}));
    EXPECT_EQ(decode("xterm-256color", esc("[<0;10;5M") + "k"), (std::vector<std::string>{"k"}));
}

TEST(KeyDecoder, TellsEscAloneFromTheStartOfASequence) {
    Result<KeyDecoder> opened = openKeyDecoder("xterm-256color");
    ASSERT_TRUE(opened.ok()) << opened.error();
    KeyDecoder& d = *opened;
    std::vector<std::string> keys;
    feedBytes(d, "\x1b", keys);
    EXPECT_TRUE(keys.empty());
    EXPECT_TRUE(sequencePending(d));
    // The rest of the sequence comes in a second read.
    feedBytes(d, "[15", keys);
    EXPECT_TRUE(keys.empty());
    feedBytes(d, ";3~", keys);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys::nameForKeyText(keys[0]), "Alt+F5");
    EXPECT_FALSE(sequencePending(d));
    // Nothing follows: when the wait is over it was Esc.
    keys.clear();
    feedBytes(d, "\x1b", keys);
    flushPending(d, keys);
    EXPECT_EQ(keys, std::vector<std::string>{"\x1b"});
    EXPECT_FALSE(sequencePending(d));
    // Two quick Escs are two Escs; a lone 8-bit byte whose rest never came is a meta key.
    keys.clear();
    feedBytes(d, "\x1b\x1b", keys);
    flushPending(d, keys);
    EXPECT_EQ(keys, (std::vector<std::string>{"\x1b", "\x1b"}));
    keys.clear();
    feedBytes(d, "\xe1", keys);
    EXPECT_TRUE(sequencePending(d));
    flushPending(d, keys);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys::nameForKeyText(keys[0]), "Alt+A");
}

namespace {
// Found by fuzzing: malformed sequences for which the library leaves the key's symbol unset.
TEST(KeyDecoder, MalformedSequencesGiveNoGarbageKeys) {
    static const char raw[] =
            "\000\033OP;;30~\033[1;L6\250[\033\245;;;;;;;;;;;;;;;~;3\260\001\005\000~\033[26;;;;;;;;;;;;;;;;;"
            ";;;;;;;;;;;;;;;;;~;3\260\001\005\000~\033[27;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;~\033;"
            "1P\033\301\377\004";
    const std::string bytes(raw, sizeof raw - 1);
    for (const auto& key : decode("xterm-256color", bytes)) EXPECT_FALSE(key.empty());
}
}  // namespace
