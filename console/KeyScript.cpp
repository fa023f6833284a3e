/*
 * Turns a key script into a list of key, wait and snapshot events, and such a list back into a
 * script. parseKeyScript reads the text once from left to right and gives up at the first fault,
 * so no partial list comes back. formatKeyScript writes the notation the parser reads, and both
 * look up key names through console::keys.
 */
#include "console/KeyScript.h"

#include "console/Keys.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace console {
namespace {

// The seconds of a wait, written shortest and read back exactly. The web build's C++ library has
// no floating-point from_chars and to_chars; the C library's conversions serve there.
bool parseSeconds(std::string_view text, double& seconds) {
#if defined(__EMSCRIPTEN__)
    std::string copy(text);
    // strtod would skip leading blanks and accept a sign, so the first character must be a digit
    // or a point.
    if (copy.empty() || !(std::isdigit(static_cast<unsigned char>(copy[0])) || copy[0] == '.')) return false;
    char* end = nullptr;
    seconds = std::strtod(copy.c_str(), &end);
    return end == copy.c_str() + copy.size();
#else
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // The number has to use up the whole text, so "2s" fails.
    return ec == std::errc() && end == text.data() + text.size();
#endif
}

std::string secondsText(double seconds) {
    char buffer[64];
#if defined(__EMSCRIPTEN__)
    // Adds digits until the text reads back as the same value: 0.1 stops at one digit, and 17 are
    // enough for a finite double.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, seconds);
        if (std::strtod(buffer, nullptr) == seconds) break;
    }
    return buffer;
#else
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    // to_chars writes no closing zero, so the string is built from the range.
    return std::string(buffer, end);
#endif
}

}  // namespace

Result<std::vector<ScriptEvent>> parseKeyScript(std::string_view s) {
    std::vector<ScriptEvent> events;
    auto key = [&](std::string text) { events.push_back({ScriptEvent::Kind::Key, std::move(text)}); };
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\n' || c == '\r') continue;
        if (c != '<') {
            key(std::string(1, c));
            continue;
        }
        // Tested before the search for '>', since "<<" has no closing bracket.
        if (i + 1 < s.size() && s[i + 1] == '<') {
            key("<");
            ++i;
            continue;
        }
        auto close = s.find('>', i);
        if (close == std::string_view::npos) {
            return fail("unclosed '<' at character " + std::to_string(i + 1));
        }
        std::string_view name = s.substr(i + 1, close - i - 1);
        i = close;
        if (name.starts_with("wait:")) {
            auto number = name.substr(5);
            double seconds = 0;
            if (!parseSeconds(number, seconds) || seconds < 0) {
                return fail("bad wait <" + std::string(name) + ">");
            }
            events.push_back({ScriptEvent::Kind::Wait, "", seconds});
        } else if (name.starts_with("snap:") && name.size() > 5) {
            // "<snap:>" without a name falls through to the key lookup and is reported as an
            // unknown key.
            events.push_back({ScriptEvent::Kind::Snap, std::string(name.substr(5))});
        } else if (auto text = keys::keyTextForName(name)) {
            key(*text);
        } else {
            return fail("unknown key name <" + std::string(name) + ">");
        }
    }
    return events;
}

std::string formatKeyScript(const std::vector<ScriptEvent>& events) {
    std::string out;
    for (const auto& e : events) {
        switch (e.kind) {
            case ScriptEvent::Kind::Wait: out += "<wait:" + secondsText(e.seconds) + ">"; break;
            case ScriptEvent::Kind::Snap: out += "<snap:" + e.text + ">"; break;
            case ScriptEvent::Kind::Key:
                if (e.text == "<") {
                    out += "<<";
                } else if (e.text.size() == 1 && static_cast<unsigned char>(e.text[0]) >= 32) {
                    out += e.text;
                } else if (auto name = keys::nameForKeyText(e.text); keys::keyTextForName(name) == e.text) {
                    // The name is used only when it reads back as the same key. Character 10
                    // becomes <Ctrl+J>; written bare, it would be skipped as a line end.
                    out += "<" + name + ">";
                } else {
                    out += e.text;  // a control character without a name stands for itself
                }
                break;
        }
    }
    return out;
}

}  // namespace console
