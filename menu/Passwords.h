// Password verifiers as menu files store them, shared by the runtime and the menu compiler.
// A verifier only obscures a password: anyone with the scramble constant can undo it.
#pragma once

#include "console/Result.h"
#include "menu/RuntimeState.h"

#include <string>
#include <string_view>

namespace menu {

// Both values are settings so that a site can choose its own; the runtime and the compiler read
// the same environment variables and must agree, or no password will ever match.
inline constexpr const char* noPasswordSetting = "WF_NO_PASSWORD_VALUE";
inline constexpr const char* scrambleSetting = "WF_SCRAMBLE_CONSTANT";
inline constexpr std::string_view defaultNoPasswordValue = "NOPASSWD";
inline constexpr std::string_view defaultScrambleConstant = "KXQWZJVB";

// The slot value meaning "no password", and the plain block every verifier is formed from.
// A setting that is not exactly 8 bytes is ignored here; checkPasswordSettings reports it.
Verifier noPasswordValue();
Verifier scrambleConstant();

// Whether both settings are usable; a failure names the variable at fault.
console::Status checkPasswordSettings();

// v[k] = scrambleConstant[k] XOR typed[k mod length], k = 0..7. Only the first 8 characters of
// `typed` count; an empty text gives the scramble constant itself.
Verifier scramblePassword(std::string_view typed);

bool isNoPassword(const Verifier& slot);

// The first 8 bytes of `bytes` (padded with zero bytes when shorter).
Verifier verifierFrom(std::string_view bytes);

}  // namespace menu
