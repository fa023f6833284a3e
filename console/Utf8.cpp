/*
 * Turns UTF-8 bytes into code points and back, one character a call, with no state kept between
 * calls.
 */
#include "console/Utf8.h"

namespace console {

// Success shows in the length, not the code: a NUL byte gives code 0 with length 1. A caller that
// steps by the length must handle 0 itself.
Utf8Character decodeUtf8(std::string_view text, std::size_t position) {
    if (position >= text.size()) return {};
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[position + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return {lead, 1, false};
    // The second byte's range rules out the overlong forms (after E0, F0), the surrogates (after
    // ED) and what lies past U+10FFFF (after F4); C0, C1 and F5 to FF start nothing.
    std::size_t length = 0;
    char32_t code = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        // Reached only when the bytes before it fitted: E2 82 at the end is unfinished, while E0
        // 80 is already refused.
        if (position + i >= text.size()) return {0, 0, true};
        const unsigned char next = byte(i);
        if (next < low || next > high) return {};
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        code = code << 6 | (next & 0x3F);
        // The narrowed range holds for the second byte only.
        low = 0x80, high = 0xBF;
    }
    return {code, length, false};
}

// The range of the code picks the length, and nothing is checked: the caller passes a valid code
// point. U+00E9 becomes C3 A9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace console
