/*
 * Forms and compares the 8-byte verifiers. The two base values are looked up in the environment on
 * each call, so a changed setting takes effect at once and nothing is kept between calls.
 */
#include "menu/Passwords.h"

#include <cstdlib>

namespace menu {
namespace {

// The setting's value when it is exactly 8 bytes, else the default.
Verifier setting(const char* name, std::string_view fallback) {
    const char* value = std::getenv(name);
    // The length must match exactly: a value of 7 or 9 bytes is neither padded nor cut but gives
    // way to the fallback.
    if (value != nullptr && std::string_view(value).size() == passwordLength) {
        return verifierFrom(value);
    }
    return verifierFrom(fallback);
}

console::Status checkSetting(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || std::string_view(value).size() == passwordLength) {
        return {};
    }
    return console::fail(std::string("The setting ") + name + " must be exactly 8 characters long (it has " +
                         std::to_string(std::string_view(value).size()) + ")");
}

}  // namespace

Verifier verifierFrom(std::string_view bytes) {
    Verifier v{};
    // Stops at the shorter of the two, so the bytes not reached keep their zero.
    for (std::size_t k = 0; k < v.size() && k < bytes.size(); ++k) {
        v[k] = static_cast<std::uint8_t>(bytes[k]);
    }
    return v;
}

Verifier noPasswordValue() { return setting(noPasswordSetting, defaultNoPasswordValue); }

Verifier scrambleConstant() { return setting(scrambleSetting, defaultScrambleConstant); }

console::Status checkPasswordSettings() {
    if (console::Status checked = checkSetting(noPasswordSetting); !checked) {
        return checked;
    }
    return checkSetting(scrambleSetting);
}

Verifier scramblePassword(std::string_view typed) {
    Verifier v = scrambleConstant();
    const std::size_t length = typed.size() < passwordLength ? typed.size() : passwordLength;
    // The remainder below would divide by zero for an empty text.
    if (length == 0) {
        return v;
    }
    for (std::size_t k = 0; k < v.size(); ++k) {
        // A short text repeats: with "AB", k = 2 takes "A" again and k = 7 takes "B".
        v[k] ^= static_cast<std::uint8_t>(typed[k % length]);
    }
    return v;
}

bool isNoPassword(const Verifier& slot) { return slot == noPasswordValue(); }

}  // namespace menu
