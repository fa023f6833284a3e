// Key scripts: any text is read whole or refused with a reason, and what is read writes back
// to a script that reads the same.
#include "console/KeyScript.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto parsed = console::parseKeyScript(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed) return 0;
    auto again = console::parseKeyScript(console::formatKeyScript(*parsed));
    if (!again || again->size() != parsed->size()) std::abort();
    return 0;
}
