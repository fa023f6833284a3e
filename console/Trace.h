// The console trace: one JSON object a line for each console event (PC_TRACE=FILE).
#pragma once
#include "console/Result.h"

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

// Lines are streamed as they come, so that a trace shows what happened up to a crash and the
// program that takes over appends to it; every write is checked, and the first that fails is
// reported once, by name, and ends the trace.
Status open(const std::string& path, bool append);
bool enabled();
// Writes {"t": <now>, "op": op, fields...}. Strings are code page 437 and written as UTF-8.
void event(std::string_view op, std::initializer_list<Field> fields = {});
void close();

}  // namespace console::trace
