#include "console/Trace.h"

#include "console/ConsoleState.h"
#include "console/Cp437.h"
#include "console/Files.h"

#include <cerrno>
#include <cstdio>

namespace console::trace {
namespace {
CFile file;
std::string filePath;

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

// A trace cut short (a full disk) would make a test read a wrong story: said once, by name, and
// nothing more is written after the line that failed.
void report(const Status& written) {
    if (!written) printError("trace file " + written.error());
}

}  // namespace

Status open(const std::string& path, bool append) {
    close();
    file = CFile(std::fopen(path.c_str(), append ? "a" : "w"));
    filePath = path;
    if (!file.isOpen()) return writeError(path, errno);
    return {};
}

bool enabled() { return file.isOpen(); }

void event(std::string_view op, std::initializer_list<Field> fields) {
    if (!file.isOpen()) return;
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
    if (std::fputs(line.c_str(), file.get()) < 0) {
        const Error failed = writeError(filePath, errno);
        (void)file.close(filePath);  // the error is the one just seen
        report(failed);
    }
}

void close() { report(file.close(filePath)); }

}  // namespace console::trace
