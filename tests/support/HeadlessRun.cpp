/*
 * Runs a program through sh with its key script, trace and snapshot paths set in the environment,
 * then gathers what it left into a RunResult. The run takes place in a given folder or in a new
 * one under a scratch root that the process shares with its children. The small helpers quote
 * words for that shell command and cut the trace into lines and fields for the tests.
 */
#include "tests/support/HeadlessRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace testsupport {
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A final newline adds no empty line, but blank lines inside are kept: "a\n\nb\n" gives "a", ""
// and "b".
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// For a quote inside the text, the quoted part is closed, an escaped quote is added and a new part
// is opened: it's becomes 'it'\''s'.
std::string shellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

namespace {
// A variable that is set but empty counts as not set.
fs::path setting(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}
}  // namespace

fs::path programPath(const std::string& program) {
    return setting("PROGRAM_DIR", DEFAULT_PROGRAM_DIR) / program;
}
fs::path dataPath(const std::string& file) { return setting("DATA_DIR", DEFAULT_DATA_DIR) / file; }
fs::path sharedFixture(const std::string& file) {
    return setting("SHARED_FIXTURES", DEFAULT_SHARED_FIXTURES) / file;
}

namespace {

// Every scratch folder of a test process sits in one folder of TMPDIR, removed when the process
// that made it ends. Its children (death tests, which may end by _Exit, and re-run test programs)
// find it in PC_TEST_SCRATCH and leave the removal to it.
class ScratchRoot {
public:
    ScratchRoot() {
        if (const char* inherited = std::getenv("PC_TEST_SCRATCH"); inherited && *inherited) {
            std::error_code ec;
            if (fs::is_directory(inherited, ec)) {
                // An inherited root leaves owner_ at -1, so the destructor here does not remove
                // it.
                path_ = inherited;
                return;
            }
        }
        std::string pattern = (fs::temp_directory_path() / "pc-test-XXXXXX").string();
        // mkdtemp writes the name it chose over the X's, so it needs the string's own buffer.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a scratch folder in " + fs::temp_directory_path().string());
        path_ = pattern;
        owner_ = getpid();
        // Others may pass through (not list it): a test may run a program as another user.
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec, ec);
        // Set after the folder exists, for the processes started from here on.
        setenv("PC_TEST_SCRATCH", path_.c_str(), 1);
    }
    ~ScratchRoot() {
        // A forked child holds a copy of this object with the parent's pid in owner_. Comparing it
        // with the child's own pid keeps the child from removing a folder still in use.
        if (owner_ != getpid()) return;
        // A test may have taken permissions away from a folder: give them back to remove it.
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        // The iterator opens a folder when it is incremented, so the body must give the
        // permissions back before that step. Links are passed over because permissions would
        // follow them to a folder outside the root.
        for (auto it = fs::recursive_directory_iterator(path_, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            std::error_code ignored;
            if (it->is_directory(ignored) && !it->is_symlink(ignored))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
        fs::remove_all(path_, ec);
    }
    ScratchRoot(const ScratchRoot&) = delete;
    ScratchRoot& operator=(const ScratchRoot&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
    pid_t owner_ = -1;
};

}  // namespace

fs::path scratchFolder() {
    // Made at the first call and destroyed at normal process exit, which is when the folders go.
    static ScratchRoot root;
    std::string pattern = (root.path() / "XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a scratch folder in " + root.path().string());
    return pattern;
}

std::vector<std::string> RunResult::events(const std::string& op) const {
    std::vector<std::string> out;
    // Searches for the exact text, so the trace must have no space around the colon.
    std::string needle = "\"op\":\"" + op + "\"";
    for (const auto& line : trace)
        if (line.find(needle) != std::string::npos) out.push_back(line);
    return out;
}

std::string RunResult::snapshotText(const std::string& name) const {
    return readFile(snapDir / (name + ".txt"));
}

// Takes the first field of that name and gives "" when there is none. From {"n":12,"s":"a\"b"} the
// field n gives 12 and s gives a"b.
std::string traceField(const std::string& line, const std::string& name) {
    std::string key = "\"" + name + "\":";
    auto at = line.find(key);
    if (at == std::string::npos) return "";
    at += key.size();
    if (line[at] == '"') {
        std::string out;
        for (std::size_t i = at + 1; i < line.size() && line[i] != '"'; ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                ++i;
                if (line[i] == 'u') {
                    out += static_cast<char>(std::stoi(line.substr(i + 1, 4), nullptr, 16));
                    i += 4;
                    continue;
                }
            }
            out += line[i];
        }
        return out;
    }
    // A bare value such as a number runs to the next comma or closing brace.
    auto end = line.find_first_of(",}", at);
    return line.substr(at, end - at);
}

RunResult runHeadless(const std::string& program, const RunOptions& options) {
    RunResult r;
    r.folder = options.folder.empty() ? scratchFolder() : options.folder;
    r.snapDir = r.folder / "snaps";
    fs::create_directories(r.snapDir);
    for (const auto& f : options.files)
        fs::copy_file(f, r.folder / f.filename(), fs::copy_options::overwrite_existing);
    fs::path keys = r.folder / "keys.txt", trace = r.folder / "trace.jsonl", err = r.folder / "stderr.txt";
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the program starts.
    std::ofstream(keys, std::ios::binary) << options.keys;

    std::string command = "cd " + shellQuote(r.folder.string()) +
                          " && env PC_CONSOLE=headless PC_KEYS=" + shellQuote(keys.string()) +
                          " PC_TRACE=" + shellQuote(trace.string()) +
                          " PC_SNAPDIR=" + shellQuote(r.snapDir.string());
    // What the program keeps in TMPDIR (the keys it hands over to the next program, say) stays
    // with the scratch folders, however the chain of programs ends.
    if (!options.env.count("TMPDIR")) command += " TMPDIR=" + shellQuote(scratchFolder().string());
    // These follow the fixed settings, and env lets the last assignment of a name win, so a test
    // can replace any of them. They must come before the program, where env stops reading
    // assignments.
    for (const auto& [k, v] : options.env) command += " " + k + "=" + shellQuote(v);
    command += " " + shellQuote(programPath(program).string());
    for (const auto& a : options.arguments) command += " " + shellQuote(a);
    command += " </dev/null >/dev/null 2>" + shellQuote(err.string());
    int status = std::system(command.c_str());
    // -1 stands for a shell that did not exit normally.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.errorOutput = readFile(err);
    std::istringstream lines(readFile(trace));
    for (std::string line; std::getline(lines, line);) r.trace.push_back(line);
    return r;
}

}  // namespace testsupport
