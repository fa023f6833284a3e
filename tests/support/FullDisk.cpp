/*
 * Forks a child that lowers its own file size limit, runs the writer and sends the message of its
 * Status back through a pipe. The limit and the ignored signal therefore stay out of the test
 * process. The parent reads the pipe to its end before it waits for the child.
 */
#include "tests/support/FullDisk.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace testsupport {

std::string errorWithFilesLimitedTo(std::size_t limit, const std::function<console::Status()>& write) {
    int channel[2];
    if (pipe(channel) != 0) return "cannot make a pipe for the child";
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // A write past the limit fails with EFBIG instead of the signal ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{limit, limit};
        setrlimit(RLIMIT_FSIZE, &small);
        const console::Status status = write();
        const std::string message = status ? "" : status.error();
        // One write may take just part of the message.
        for (std::size_t at = 0; at < message.size();) {
            const ssize_t n = ::write(channel[1], message.data() + at, message.size() - at);
            if (n <= 0) break;
            at += static_cast<std::size_t>(n);
        }
        // _exit skips the exit handlers and stream buffers copied from the test process.
        _exit(0);
    }
    // While the parent held this end open, read would not report the end of the pipe.
    close(channel[1]);
    std::string message;
    char buffer[512];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        message.append(buffer, static_cast<std::size_t>(n));
    }
    close(channel[0]);
    int status = 0;
    if (child < 0) return "cannot start the child";
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    if (!WIFEXITED(status)) return "the child ended abnormally";
    return message;
}

}  // namespace testsupport
