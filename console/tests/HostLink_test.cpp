/*
 * Checks that isScreenMessage and readScreenMessage accept and refuse the same bytes. A text and a
 * graphics message must pass both and be written again unchanged; six damaged ones must fail both.
 */
#include "console/HostLink.h"

#include <gtest/gtest.h>

namespace {

using namespace console;

// The host keeps a screen to show later after a cheap check: the check and the reading agree.
TEST(HostLink, AScreenIsCheckedAsItIsRead) {
    ConsoleState text;
    text.mode = Mode::Text80;
    text.text[81] = {'A', 0x1e};
    ConsoleState graphics;
    graphics.mode = Mode::Graphics640;
    graphics.video[5] = 0x5a;
    const std::string good[] = {hostlink::screenMessage(text), hostlink::screenMessage(graphics)};
    for (const std::string& m : good) {
        EXPECT_TRUE(hostlink::isScreenMessage(m));
        ConsoleState read;
        EXPECT_TRUE(hostlink::readScreenMessage(m, read));
        EXPECT_EQ(hostlink::screenMessage(read), m);
    }
    std::string otherMode = good[0], otherKind = good[0];
    // Byte 1 of a message is the mode and byte 0 the kind, so each copy is wrong in one byte only.
    otherMode[1] = 3;
    otherKind[0] = static_cast<char>(hostlink::Kind::Tone);
    // In order: a byte short, a byte too long, wrong mode, wrong kind, only the start, empty.
    const std::string bad[] = {good[0].substr(0, good[0].size() - 1),
                               good[1] + '\0',
                               otherMode,
                               otherKind,
                               good[0].substr(0, 4),
                               ""};
    for (const std::string& m : bad) {
        EXPECT_FALSE(hostlink::isScreenMessage(m)) << m.size();
        ConsoleState read;
        EXPECT_FALSE(hostlink::readScreenMessage(m, read)) << m.size();
    }
}

}  // namespace
