// Random author text from pieces of shell, then a typed value (a hostile one, or random bytes),
// then a random closer: when the scanner takes the value, the batch is run by dash and by bash in
// a folder of its own, and a marker file that only the value can make must not appear.
#include "menu/Quoting.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Pieces of author text. None of them makes the marker or evaluates text written after it.
const std::vector<std::string_view> pieces = {
        "p ",          "echo ",     "x=",          "'",          "\"",
        "$(",          ")",         "`",           "$((",        "))",
        "((",          "${x:-",     "}",           "${x}",       "$x",
        "$'a\\'b'",    "$\"a\"",    "<<EOF\n",     "<<'EOF'\n",  "<<-EOF\n",
        "\nEOF\n",     "\n\tEOF\n", "<<<",         "<(",         ">&",
        "2>&-",        "2>&1",      "#",           "\\",         "\\\n",
        "case a in",   " a) ",      ";;",          " esac",      "[[ ",
        " ]]",         "-v ",       "eval ",       "let ",       "''let ",
        "$(true)let ", "read ",     "printf ",     "declare ",   "command ",
        "builtin ",    "if ",       "then ",       "fi",         "{ ",
        "; }",         "(",         ";",           "&&",         "|",
        "\n",          " ",         "a",           "1",          "+",
        "[",           "]",         "=",           "$",          "-",
        "trap ",       "alias y=",  "test ",       "export ",    "local ",
        "f() { ",      "y[",        "$[",          "*",          "\t",
        ">out ",       "<",         "2>",          "&",          "for i in ",
        "; do ",       "; done",    "while false", "until true", "x=$(cat <<EOF\n",
        "mapfile ",    "unset ",    "exec ",       "time ",      "!",
};

// Closers written after the value: they end what is open, and never evaluate.
const std::vector<std::string_view> closers = {"",        "\"", "'",  ")",  "))", "`",   "}",  " ]]",
                                               "\nEOF\n", ";",  "\n", " x", "]",  "\"'", "')", "\")"};

const std::vector<std::string_view> hostile = {
        "; touch PWNED",         "$(touch PWNED)",        "`touch PWNED`",
        "'; touch PWNED; '",     "\"; touch PWNED; \"",   "| touch PWNED",
        "&& touch PWNED",        "touch PWNED",           "x[$(touch PWNED)]",
        "-va[$(touch PWNED)]",   "1)); touch PWNED; ((1", "x}\"; touch PWNED; echo \"${y",
        "'$(touch PWNED)'",      "\"$(touch PWNED)\"",    "\\\"; touch PWNED #",
        "a[`touch PWNED`]",      ")\n touch PWNED",       "EOF\ntouch PWNED",
        "$'\\x27'; touch PWNED", "1'$(touch PWNED)'",
};

// Runs the batch in `dir` with `shell`; gives up on it after ten seconds.
void runShell(const char* shell, const fs::path& dir) {
    const pid_t pid = fork();
    if (pid < 0) {
        return;
    }
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        alarm(10);
        execl(shell, shell, "batch", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
}

fs::path scratchFolder;

void removeScratch() {
    std::error_code error;
    fs::remove_all(scratchFolder, error);
}

// A folder of this process's own, removed when it ends.
const fs::path& scratch() {
    if (scratchFolder.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/typedvalues.XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        scratchFolder = pattern;
        std::atexit(removeScratch);
    }
    return scratchFolder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const std::size_t count = data[0] % 12;
    std::string text = "p() { printf '[%s]\\n' \"$@\"; }\n";
    std::size_t at = 2;
    for (std::size_t k = 0; k < count && at < size; ++k, ++at) {
        text += pieces[data[at] % pieces.size()];
    }
    std::string value;
    if (data[1] % 2 == 0 || at >= size) {
        value = hostile[(data[1] / 2) % hostile.size()];
    } else {
        // The rest of the input, with the marker command somewhere in it.
        value.assign(reinterpret_cast<const char*>(data) + at, size - at);
        const std::size_t cut = data[1] % (value.size() + 1);
        value.insert(cut, "$(touch PWNED)");
        at = size;
    }
    const console::Result<std::string> quoted = menu::quoteTypedAfter(text, value);
    if (!quoted) {
        if (quoted.error().empty()) std::abort();  // a refusal always says why
        return 0;
    }
    text += *quoted;
    text += closers[(at < size ? data[at] : data[0] / 12) % closers.size()];

    const fs::path dir = scratch() / "run";
    std::error_code error;
    fs::remove_all(dir, error);
    fs::create_directories(dir);
    std::ofstream(dir / "batch", std::ios::binary) << text << '\n';
    for (const char* shell : {"/bin/dash", "/bin/bash"}) {
        runShell(shell, dir);
        if (fs::exists(dir / "PWNED")) {
            std::fprintf(stderr, "%s ran a typed value:\n%s\n", shell, text.c_str());
            std::abort();
        }
    }
    fs::remove_all(dir, error);
    return 0;
}
