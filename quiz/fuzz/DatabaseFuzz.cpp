// POINTER and CITY from outside: the first line is read as POINTER, the rest as CITY records.
// Any bytes give a count or a reason, and every record splits into fields that trim cleanly.
#include "quiz/CountryDatabase.h"

#include <cstdlib>

using namespace quiz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view all(reinterpret_cast<const char*>(data), size);
    auto lineEnd = all.find('\n');
    std::string_view pointer = all.substr(0, lineEnd);
    std::string_view city = lineEnd == std::string_view::npos ? std::string_view{} : all.substr(lineEnd + 1);
    double count = 0;
    std::string error = readPointerText(pointer, count);
    if (error.empty() && !(count > -1e9 && count < 1e9)) std::abort();
    for (std::size_t at = 0; at < city.size(); at += recordLength) {
        CountryRecord record = recordFromBytes(city.substr(at, recordLength));
        for (const FieldLayout& f : recordLayout) {
            const std::string& raw = record.*(f.field);
            if (raw.size() > static_cast<std::size_t>(f.width)) std::abort();
            std::string trimmed = trimText(raw);
            if (raw.compare(0, trimmed.size(), trimmed) != 0) std::abort();
            if (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\0')) std::abort();
        }
    }
    return 0;
}
