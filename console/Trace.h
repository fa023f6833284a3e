// The console trace: one JSON object a line for each console event (PC_TRACE=FILE).
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace console::trace {

using Value = std::variant<long long, double, std::string>;
struct Field {
    std::string_view name;
    Value value;
};

void open(const std::string& path, bool append);
bool enabled();
// Writes {"t": <now>, "op": op, fields...}. Strings are code page 437 and written as UTF-8.
void event(std::string_view op, std::initializer_list<Field> fields = {});
void close();

}  // namespace console::trace
