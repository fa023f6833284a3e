/*
 * Checks the decoder against the limits of UTF-8: the smallest and largest character of each
 * length, overlong forms, surrogates, values past U+10FFFF and texts cut short. A second test
 * walks through a mixed text, decoding and encoding each character, and must end with the same
 * bytes.
 */
#include "console/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* what;
    std::string bytes;
    char32_t code;       // the character read at the start, when well-formed
    std::size_t length;  // 0: not well-formed
    // True when the bytes end too early but more could still complete a character. A length of 0
    // with false here means the bytes are wrong whatever follows.
    bool unfinished;
};

TEST(Utf8, DecodesWellFormedCharactersAndNothingElse) {
    // For example E2 94 80 carries the bits 2, 0x14 and 0, which give 0x2000 + 0x500 = 0x2500. The
    // NUL row needs a string built with its length, since a literal would come out empty.
    const Case cases[] = {
            {"ASCII", "A", U'A', 1, false},
            {"NUL", std::string(1, '\0'), 0, 1, false},
            {"two bytes, smallest", "\xC2\x80", 0x80, 2, false},
            {"two bytes", "\xC3\xA9x", 0xE9, 2, false},
            {"two bytes, largest", "\xDF\xBF", 0x7FF, 2, false},
            {"three bytes, smallest", "\xE0\xA0\x80", 0x800, 3, false},
            {"three bytes", "\xE2\x94\x80", 0x2500, 3, false},
            {"three bytes, before the surrogates", "\xED\x9F\xBF", 0xD7FF, 3, false},
            {"three bytes, after the surrogates", "\xEE\x80\x80", 0xE000, 3, false},
            {"three bytes, largest", "\xEF\xBF\xBF", 0xFFFF, 3, false},
            {"four bytes, smallest", "\xF0\x90\x80\x80", 0x10000, 4, false},
            {"four bytes", "\xF0\x9F\x8C\x8D", 0x1F30D, 4, false},
            {"four bytes, largest", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4, false},
            {"overlong two bytes (C0)", "\xC0\xAF", 0, 0, false},
            {"overlong two bytes (C1)", "\xC1\xBF", 0, 0, false},
            {"overlong three bytes", "\xE0\x9F\xBF", 0, 0, false},
            {"overlong four bytes", "\xF0\x8F\xBF\xBF", 0, 0, false},
            {"first surrogate", "\xED\xA0\x80", 0, 0, false},
            {"last surrogate", "\xED\xBF\xBF", 0, 0, false},
            {"past U+10FFFF (F4)", "\xF4\x90\x80\x80", 0, 0, false},
            {"past U+10FFFF (F5)", "\xF5\x80\x80\x80", 0, 0, false},
            {"no lead byte (FF)", "\xFF", 0, 0, false},
            {"lone continuation", "\x80", 0, 0, false},
            {"continuation missing", "\xC3(", 0, 0, false},
            {"third byte missing", "\xE2\x94(", 0, 0, false},
            {"two bytes cut", "\xC3", 0, 0, true},
            {"three bytes cut after two", "\xE2\x94", 0, 0, true},
            {"four bytes cut after three", "\xF0\x9F\x8C", 0, 0, true},
            // Cut, but already no character's start: nothing that follows can mend it.
            {"cut after an overlong start", "\xE0\x80", 0, 0, false},
            {"cut after a surrogate's start", "\xED\xA0", 0, 0, false},
    };
    for (const Case& c : cases) {
        const console::Utf8Character got = console::decodeUtf8(c.bytes, 0);
        EXPECT_EQ(got.length, c.length) << c.what;
        EXPECT_EQ(got.unfinished, c.unfinished) << c.what;
        // The code is compared only for well-formed rows, so the 0 in the other rows is a filler
        // and not an expected result.
        if (c.length > 0) {
            EXPECT_EQ(static_cast<unsigned>(got.code), static_cast<unsigned>(c.code)) << c.what;
        }
    }
}

TEST(Utf8, ReadsFromThePositionGivenAndEncodesBack) {
    // One character of each length, starting at positions 0, 1, 3 and 6 of 10 bytes.
    const std::string text = "a\xC3\xA9\xE2\x94\x80\xF0\x9F\x8C\x8D";
    std::string again;
    for (std::size_t i = 0; i < text.size();) {
        const console::Utf8Character c = console::decodeUtf8(text, i);
        // The loop moves on by the decoded length alone. ASSERT leaves the test on a length of 0,
        // which would otherwise repeat forever.
        ASSERT_GT(c.length, 0U) << "at " << i;
        console::appendUtf8(again, c.code);
        i += c.length;
    }
    EXPECT_EQ(again, text);
    EXPECT_EQ(console::decodeUtf8(text, text.size()).length, 0U);  // past the end: nothing
}

}  // namespace
