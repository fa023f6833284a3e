/*
 * Runs the entry's repeat string through unibilium and judges the bytes it yields, not its text,
 * so differently written entries with the same output pass alike.
 */
#include "console/term/TermInfo.h"

// The header has no C++ guard of its own.
extern "C" {
#include <unibilium.h>
}

#include <algorithm>

namespace console::term {

bool repeatsCharacters(const std::string& term) {
    if (term.empty()) return false;
    unibi_term* entry = unibi_from_term(term.c_str());
    if (!entry) return false;
    const char* rep = unibi_get_str(entry, unibi_repeat_char);
    auto expand = [rep](int count) {
        unibi_var_t parameters[9] = {};
        parameters[0] = unibi_var_from_num('x');
        parameters[1] = unibi_var_from_num(count);
        char buffer[64];
        std::size_t n = unibi_run(rep, parameters, buffer, sizeof buffer);
        // unibi_run returns the full length even when the buffer was too small.
        return std::string(buffer, std::min(n, sizeof buffer));
    };
    bool ecma = rep && expand(2) == "x\x1b[1b" && expand(80) == "x\x1b[79b";
    // rep points into the entry, so both expansions must come before this.
    unibi_destroy(entry);
    return ecma;
}

}  // namespace console::term
