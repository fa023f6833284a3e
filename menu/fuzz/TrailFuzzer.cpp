// Any bytes as the trail file: the reader must never read outside them, every item number it
// gives lies in 0..65535, and what it reads is written and read back unchanged. Each menu name
// then goes through the checks the loader makes before it opens a file.
#include "menu/MenuFile.h"
#include "menu/Platform.h"
#include "menu/Trail.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool sameTrail(const menu::Trail& a, const menu::Trail& b) {
    if (a.restartLine != b.restartLine || a.date != b.date || a.entries.size() != b.entries.size())
        return false;
    for (std::size_t i = 0; i < a.entries.size(); ++i) {
        if (a.entries[i].menuName != b.entries[i].menuName || a.entries[i].item != b.entries[i].item)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const menu::Trail trail = menu::parseTrail(bytes);
    for (const menu::TrailEntry& entry : trail.entries) {
        if (entry.item < 0 || entry.item > 65535) std::abort();
        if (entry.menuName.find_first_of("\r\n") != std::string::npos) std::abort();
        if (menu::platform::isPlainFileName(entry.menuName)) (void)menu::menuFileName(entry.menuName);
    }
    if (!sameTrail(menu::parseTrail(menu::formatTrail(trail)), trail)) std::abort();
    return 0;
}
