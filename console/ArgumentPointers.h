// The argument list that exec and posix_spawn take, for every program that starts another.
#pragma once
#include <string>
#include <vector>

namespace console {

// Pointers to the strings, ended by a null pointer; valid while `arguments` lives unchanged.
inline std::vector<char*> argumentPointers(const std::vector<std::string>& arguments) {
    std::vector<char*> pointers;
    pointers.reserve(arguments.size() + 1);
    for (const auto& a : arguments) pointers.push_back(const_cast<char*>(a.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace console
