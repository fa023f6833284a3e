/*
 * Translates menu text between UTF-8 with brace escapes and code page 437 bytes, with one marker
 * table serving both directions. Reading tries a "{" first as a doubled brace, then as an escape,
 * and otherwise lets it fall through to the ordinary character lookup; the first failure ends the
 * conversion. Writing uses the same escape recognition to decide when a literal brace needs
 * doubling. Nothing is kept between calls.
 */
#include "SourceText.h"

#include "console/Cp437.h"
#include "console/Utf8.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace menuc {
namespace {

struct Marker {
    std::string_view name;
    std::uint8_t code;
};
// cp437ToSource does not stop at a match, so two entries with one code would both be written for a
// single byte.
constexpr std::array<Marker, 5> markers = {{
        {"box", 181},
        {"/box", 198},
        {"input", 251},
        {"alert", 235},
        {"noreturn", 234},
}};

// Applied to numeric escapes and to mapped characters alike, so neither way can put a NUL or a
// line end into the converted text.
bool isBreakingCode(int code) { return code == 0 || code == '\n' || code == '\r'; }

std::string hexOf(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// The limit of three digits keeps std::stoi in escapedByte within range. {999} therefore counts as
// an escape and fails there, while {1234} is ordinary text.
bool isCodeName(std::string_view name) {
    return !name.empty() && name.size() <= 3 &&
           name.find_first_not_of("0123456789") == std::string_view::npos;
}

// Whether `name` (the text between braces) is an escape; anything else stays as written, so
// that shell text like ${HOME} needs no care.
bool isEscapeName(std::string_view name) {
    if (isCodeName(name)) {
        return true;
    }
    for (const Marker& marker : markers) {
        if (name == marker.name) {
            return true;
        }
    }
    return false;
}

// The byte an escape name stands for.
console::Result<char> escapedByte(std::string_view name) {
    for (const Marker& marker : markers) {
        if (name == marker.name) {
            return static_cast<char>(marker.code);
        }
    }
    // Only digits get here, since escapeAt has accepted the name and the loop above has dealt with
    // the markers; other text would make std::stoi throw.
    const int code = std::stoi(std::string(name));
    if (code >= 1 && code <= 255 && !isBreakingCode(code)) {
        return static_cast<char>(code);
    }
    return console::fail("the character code {" + std::string(name) + "} must be 1 to 255 and not 10 or 13");
}

// The escape name that starts at `pos` (a "{"), if any.
std::optional<std::string_view> escapeAt(std::string_view text, std::size_t pos) {
    // The nearest "}" ends the name: in "{a{65}" the first brace yields "a{65", which is no
    // escape, and the second yields 65, the letter A.
    const std::size_t close = text.find('}', pos + 1);
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view name = text.substr(pos + 1, close - pos - 1);
    if (!isEscapeName(name)) {
        return std::nullopt;
    }
    return name;
}

}  // namespace

console::Result<std::string> sourceToCp437(std::string_view utf8) {
    std::string out;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const console::Utf8Character character = console::decodeUtf8(utf8, pos);
        const char32_t c = character.code;
        const std::size_t length = character.length;
        // Has to leave the loop, as a length of zero would never move pos forward.
        if (length == 0) {
            return console::fail("the text is not valid UTF-8");
        }
        if (c == '{') {
            // Tested before the escapes, so that "{{65}" gives the literal text "{65}" and not
            // "{A".
            if (pos + 1 < utf8.size() && utf8[pos + 1] == '{') {
                out.push_back('{');
                pos += 2;
                continue;
            }
            if (const std::optional<std::string_view> name = escapeAt(utf8, pos)) {
                const console::Result<char> byte = escapedByte(*name);
                if (!byte) {
                    return console::fail(byte.error());
                }
                out.push_back(*byte);
                pos += name->size() + 2;
                continue;
            }
        }
        if (c == '\t') {
            return console::fail("a tab in the text (use spaces)");
        }
        if (c < 0x20) {
            return console::fail("the control character {" + std::to_string(static_cast<int>(c)) +
                                 "} in the text");
        }
        const std::optional<std::uint8_t> code = console::unicodeToCp437(c);
        if (!code || isBreakingCode(*code)) {
            std::string shown;
            console::appendUtf8(shown, c);
            return console::fail("the character \"" + shown + "\" (" + hexOf(c) +
                                 ") is not in code page 437");
        }
        out.push_back(static_cast<char>(*code));
        pos += length;
    }
    return out;
}

std::string cp437ToSource(std::string_view bytes, bool withMarkers) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto code = static_cast<std::uint8_t>(bytes[i]);
        bool named = false;
        if (withMarkers) {
            for (const Marker& marker : markers) {
                if (marker.code == code) {
                    out += "{" + std::string(marker.name) + "}";
                    named = true;
                }
            }
        }
        if (named) {
            continue;
        }
        // The bytes "{65}" are written as "{{65}", while "{HOME}" keeps its single brace because
        // it is no escape.
        if (code == '{' && (escapeAt(bytes, i) || (i + 1 < bytes.size() && bytes[i + 1] == '{'))) {
            out += "{{";
        } else if (code < 0x20 || code == 0x7F || code == 0xFF ||
                   (code == ' ' && (i == 0 || i + 1 == bytes.size()))) {
            // Only the outermost space on each side is spelled out, which is enough to protect the
            // ones inside: two spaces, "a" and a space become "{32} a{32}".
            out += "{" + std::to_string(code) + "}";
        } else {
            console::appendUtf8(out, console::cp437ToUnicode(code));
        }
    }
    return out;
}

}  // namespace menuc
