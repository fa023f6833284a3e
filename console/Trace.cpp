#include "console/Trace.h"

#include "console/ConsoleState.h"
#include "console/Cp437.h"

#include <cstdio>

namespace console::trace {
namespace {
std::FILE* file = nullptr;

void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (unsigned char c : text) {
        char32_t u = cp437ToUnicode(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 32) {
            // Control codes are written as themselves, so key texts stay exact.
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            appendUtf8(out, u);
        }
    }
    out += '"';
}
}  // namespace

void open(const std::string& path, bool append) {
    close();
    file = std::fopen(path.c_str(), append ? "a" : "w");
    if (!file) printError("cannot write the trace file " + path);
}

bool enabled() { return file != nullptr; }

void event(std::string_view op, std::initializer_list<Field> fields) {
    if (!file) return;
    std::string line = "{\"t\":";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", state().now);
    line += buffer;
    line += ",\"op\":";
    appendJsonString(line, op);
    for (const auto& f : fields) {
        line += ',';
        appendJsonString(line, f.name);
        line += ':';
        if (auto i = std::get_if<long long>(&f.value)) {
            line += std::to_string(*i);
        } else if (auto d = std::get_if<double>(&f.value)) {
            std::snprintf(buffer, sizeof buffer, "%.10g", *d);
            line += buffer;
        } else {
            appendJsonString(line, std::get<std::string>(f.value));
        }
    }
    line += "}\n";
    std::fputs(line.c_str(), file);
}

void close() {
    if (file) std::fclose(file);
    file = nullptr;
}

}  // namespace console::trace
