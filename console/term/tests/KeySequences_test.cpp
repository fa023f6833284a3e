// The key decoder on the inputs its fuzz target found: sequences that libtermkey 0.22 reads with
// parameters it never set, outside its tables or in a recursion that ends outside its buffer,
// and keys that came out differently when their bytes arrived in two reads.
#include "console/Keys.h"
#include "console/term/KeyDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace console;
using namespace console::term;

namespace {

// The key names for `bytes` fed in reads of `readSize` bytes (0: all at once), then the wait over.
std::vector<std::string> decode(const char* termName, const std::string& bytes, std::size_t readSize = 0) {
    Result<KeyDecoder> opened = openKeyDecoder(termName);
    EXPECT_TRUE(opened.ok()) << opened.error();
    if (!opened) return {};
    KeyDecoder& d = *opened;
    std::vector<std::string> keys, names;
    const std::size_t step = readSize ? readSize : bytes.size() + 1;
    for (std::size_t at = 0; at < bytes.size(); at += step) feedBytes(d, bytes.substr(at, step), keys);
    flushPending(d, keys);
    EXPECT_FALSE(sequencePending(d));
    for (const auto& k : keys) names.push_back(keys::nameForKeyText(k));
    return names;
}

std::string esc(const std::string& s) { return "\x1b" + s; }

}  // namespace

TEST(KeySequences, KeysAreTheSameHoweverTheirBytesAreSplitBetweenReads) {
    struct Case {
        const char* term;
        std::string bytes;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
            // The Linux console's F1-F5 (Esc [ [ A-E): split after Esc [ [ they gave "A".
            {"linux",
             esc("[[A") + esc("[[E") + esc("[17~") + esc("[1~") + "\x7f" + esc("a"),
             {"F1", "F5", "F6", "Home", "Backspace", "Alt+A"}},
            {"xterm-256color",
             esc("[15;3~") + esc("OP") + esc("[1;5D") + "x" + esc("[A"),
             {"Alt+F5", "F1", "Scan115", "x", "Up"}},
            {"tmux-256color",
             esc("[1~") + esc("[4~") + esc("[21~") + "\xc3\xa9" + esc("[<0;10;5M") + "k",
             {"Home", "End", "F10", "\x82", "k"}},
    };
    for (const auto& c : cases) {
        for (std::size_t readSize : {0, 1, 2, 3, 5}) {
            EXPECT_EQ(decode(c.term, c.bytes, readSize), c.names)
                    << c.term << " " << testing::PrintToString(c.bytes) << " in reads of " << readSize;
        }
    }
}

TEST(KeySequences, SequencesThatAreNoKeysGiveNoKeyWhateverCameBefore) {
    // Each once after a letter and once alone: libtermkey read some of them with leftovers of
    // the sequence before (Esc [ & 2 1 ~ came out as Insert after "a", as nothing alone), or
    // looked them up outside its tables (Esc [ 6 / A, Esc [ < E crashed it).
    const std::vector<std::string> noKeys = {
            esc("[&21~"),
            esc("[6/A"),
            esc("[6/R"),
            esc("[<E"),
            esc("[?&~"),
            esc("[:~"),
            esc("[~"),
            esc("[;u"),
            esc("[u"),
            esc("[27~"),
            esc("[27;5~"),
            esc("[27;5;~"),
            esc("[4444444444444444444444u"),
            esc("[-1~"),
            esc("[99999999~"),
    };
    for (const auto& bytes : noKeys) {
        EXPECT_EQ(decode("xterm-256color", "a" + bytes + "b"), (std::vector<std::string>{"a", "b"}))
                << testing::PrintToString(bytes);
        EXPECT_EQ(decode("screen", bytes), std::vector<std::string>{}) << testing::PrintToString(bytes);
    }
    // Keys' sequences around them are still read whole: xterm's Ctrl+Tab as a modified key, PgUp.
    EXPECT_EQ(decode("xterm-256color", esc("[27;5;9~") + esc("[6/A") + esc("[5~")),
              (std::vector<std::string>{"Tab", "PgUp"}));
}

TEST(KeySequences, LongRunsOfEscAndEndlessSequencesEndWithoutACrash) {
    // 130 Escs and "[" crashed libtermkey (a recursion per Esc); a held Esc key sends such runs.
    const auto escs = decode("xterm-256color", std::string(130, '\x1b') + "[", 7);
    ASSERT_FALSE(escs.empty());
    EXPECT_EQ(escs.back(), "[");
    EXPECT_GE(std::count(escs.begin(), escs.end(), "Esc"), 128);
    // A control sequence without an end, longer than libtermkey's buffer: no key out of it but
    // the letters typed after it.
    std::string endless = esc("[");
    for (int i = 0; i < 300; ++i) endless += ";1";
    EXPECT_EQ(decode("xterm-256color", endless + esc("[A"), 13).back(), "Up");
    // Invalid UTF-8 that becomes Esc ] (an operating system command) again and again filled the
    // buffer, and a full buffer was taken as a huge count of bytes read.
    EXPECT_FALSE(decode("xterm-256color", std::string(400, '\xdd') + "x", 4).empty());
}
