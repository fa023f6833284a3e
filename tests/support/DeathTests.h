// For the statement of a death test: the child ends by SIGALRM when it has not ended after
// `seconds` (it waits on a file that never answers, say), so that the test fails with a message
// instead of holding the whole run until the runner's limit.
#pragma once
#include <csignal>

#include <unistd.h>

namespace testsupport {

inline void endChildAfter(unsigned seconds = 60) {
    std::signal(SIGALRM, SIG_DFL);
    alarm(seconds);
}

}  // namespace testsupport
