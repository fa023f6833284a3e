/*
 * Builds the escape sequences that question the terminal and picks its answers out of the bytes
 * that come back. Whatever is not recognised as an answer is passed on in its order, so keys typed
 * meanwhile survive. The picture answers are parsed from one buffer with nothing kept between
 * calls, while cursor positions gather in a RepeatProbe, which carries a cut-off answer over to
 * the next call.
 */
#include "console/term/TerminalQuery.h"

#include <cstdlib>
#include <vector>

namespace console::term {
namespace {

// An empty field counts as 0 and the result is never empty: "6;;8" gives 6, 0, 8 and "" gives a
// single 0.
std::vector<int> numbers(std::string_view s) {
    std::vector<int> out;
    int n = 0;
    bool any = false;
    for (char c : s) {
        if (c >= '0' && c <= '9') {
            n = n * 10 + (c - '0');
            any = true;
        } else if (c == ';') {
            out.push_back(any ? n : 0);
            n = 0;
            any = false;
        }
    }
    out.push_back(any ? n : 0);
    return out;
}

}  // namespace

std::string graphicsQuestions() {
    return "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
           "\x1b[16t"
           "\x1b[c";
}

TerminalAnswers readAnswers(std::string_view b, std::string& rest) {
    TerminalAnswers a;
    std::size_t i = 0;
    while (i < b.size()) {
        if (b.substr(i, 3) == "\x1b_G") {
            std::size_t end = b.find("\x1b\\", i);
            // The string terminator has not come, so everything from this Esc on goes to `rest`
            // unparsed.
            if (end == std::string_view::npos) break;
            std::string_view body = b.substr(i + 3, end - i - 3);
            if (body.find("i=31") != std::string_view::npos && body.find(";OK") != std::string_view::npos)
                a.kitty = true;
            i = end + 2;
            continue;
        }
        if (b.substr(i, 2) == "\x1b[") {
            // A CSI answer: parameters, then its final byte.
            std::size_t j = i + 2;
            while (j < b.size() && static_cast<unsigned char>(b[j]) >= 0x20 &&
                   static_cast<unsigned char>(b[j]) < 0x40)
                ++j;
            if (j >= b.size()) break;
            std::string_view params = b.substr(i + 2, j - i - 2);
            char final = b[j];
            if (final == 'c' && params.starts_with("?")) {
                // For "?62;4c" the fields after the question mark are 62 and 4, and the 4 stands
                // for sixel.
                for (int n : numbers(params.substr(1)))
                    if (n == 4) a.sixel = true;
                a.complete = true;
                i = j + 1;
                continue;
            }
            if (final == 't' && !params.empty() && params[0] == '6') {
                auto n = numbers(params);
                // Height comes before width: "6;16;8" means cells 16 high and 8 wide. With another
                // count of fields the sizes stay as they were, but the answer is still consumed.
                if (n.size() == 3) {
                    a.cellHeight = n[1];
                    a.cellWidth = n[2];
                }
                i = j + 1;
                continue;
            }
        }
        // Only one byte moves on, so an unrecognised sequence reaches `rest` byte by byte,
        // unchanged.
        rest += b[i++];
    }
    if (i < b.size()) rest.append(b.substr(i));
    return a;
}

std::string repeatQuestions() { return "\x1b[H\u2591\x1b[2b\x1b[6n\x1b[Hx\x1b[2b\x1b[6n"; }

namespace {

// How much of `b` from `i` is a cursor position answer (ESC [ row ; column R): its length, 0
// when it is none, or npos when it may be one whose rest has not come yet.
std::size_t positionAnswerLength(std::string_view b, std::size_t i) {
    if (b[i] != '\x1b') return 0;
    if (i + 1 == b.size()) return std::string_view::npos;
    if (b[i + 1] != '[') return 0;
    std::size_t j = i + 2;
    while (j < b.size() && ((b[j] >= '0' && b[j] <= '9') || b[j] == ';')) ++j;
    if (j == b.size()) return std::string_view::npos;
    return b[j] == 'R' ? j + 1 - i : 0;
}

}  // namespace

void takeRepeatAnswers(RepeatProbe& probe, std::string_view bytes, std::string& keys) {
    std::string all = std::move(probe.held) + std::string(bytes);
    probe.held.clear();
    std::size_t i = 0;
    // Once both positions are in, the rest passes straight through: a modified F3 such as Esc
    // [1;3R looks just like an answer and must stay a key.
    while (i < all.size() && probe.columns.size() < 2) {
        const std::size_t n = positionAnswerLength(all, i);
        if (n == std::string_view::npos) {
            probe.held = all.substr(i);
            return;
        }
        if (n > 0) {
            // The length includes Esc, [ and R, so "Esc [1;4R" has n = 6 and its parameters are
            // the 3 characters "1;4".
            auto values = numbers(std::string_view(all).substr(i + 2, n - 3));
            if (values.size() == 2) {
                probe.columns.push_back(values[1]);
                i += n;
                continue;
            }
        }
        keys += all[i++];
    }
    keys.append(all, i);
}

void releaseHeld(RepeatProbe& probe, std::string& keys) {
    keys += probe.held;
    probe.held.clear();
}

RepeatAnswers repeatAnswers(const RepeatProbe& probe) {
    RepeatAnswers a;
    // A terminal that ignores the repeat leaves the cursor after the single "x", in column 2.
    a.complete = probe.columns.size() == 2;
    // Three cells from column 1: the cursor in column 4; "░" may be two cells wide (column 7).
    a.ascii = a.complete && probe.columns[1] == 4;
    a.any = a.ascii && (probe.columns[0] == 4 || probe.columns[0] == 7);
    return a;
}

}  // namespace console::term
