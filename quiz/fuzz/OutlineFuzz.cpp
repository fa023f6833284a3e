// The outline reader over any table text: one line a label, numbers read by the stepping rule
// never read outside the table and always end.
#include "quiz/OutlineData.h"

#include <string>
#include <vector>

using namespace quiz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view all(reinterpret_cast<const char*>(data), size);
    std::vector<OutlineLine> lines;
    std::uint16_t label = 0;
    for (std::size_t at = 0; at <= all.size();) {
        auto end = all.find('\n', at);
        if (end == std::string_view::npos) end = all.size();
        lines.push_back({label, all.substr(at, end - at)});
        label = static_cast<std::uint16_t>(label + 10);
        at = end + 1;
    }
    std::uint16_t wanted = size ? static_cast<std::uint16_t>(data[0] % 40) : 0;
    OutlineReader reader = openOutlineSection(lines, wanted);
    for (int i = 0; i < 4096 && !reader.outOfData; ++i) readOutlineNumber(reader);
    return 0;
}
