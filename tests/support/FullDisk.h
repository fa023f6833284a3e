// A disk that fills up, for tests of writers: the writer runs in a child process whose files
// may grow to a few bytes only, so that a write past them fails as on a full disk.
#pragma once
#include "console/Result.h"

#include <cstddef>
#include <functional>
#include <string>

namespace testsupport {

// Runs `write` in a child whose files may hold at most `limit` bytes; the message of the Status
// it returned, "" when it succeeded.
std::string errorWithFilesLimitedTo(std::size_t limit, const std::function<console::Status()>& write);

}  // namespace testsupport
