// The password lock's dialog. checkPassword, the lock itself, is declared with the other
// actions in Actions.h.
#pragma once

#include "menu/RuntimeState.h"

#include <optional>

namespace menu {

// The entry box over the help bar: up to 8 characters, shown as "*". Returns the verifier of
// what was typed, or nothing when the user pressed Esc or Enter on an empty field.
std::optional<Verifier> passwordDialog(RuntimeState& state);

}  // namespace menu
