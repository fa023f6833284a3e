// Runs a program on the headless console with a key script, in a scratch folder, and collects
// what it left: exit status, standard error, the trace lines and the snapshots.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct RunResult {
    int status = -1;
    std::string errorOutput;
    std::vector<std::string> trace;  // one JSON object a line
    std::filesystem::path folder;    // the folder the program ran in
    std::filesystem::path snapDir;   // folder/snaps

    // The lines of the trace whose "op" is the given one.
    std::vector<std::string> events(const std::string& op) const;
    std::string snapshotText(const std::string& name) const;  // Text80 snapshot NAME.txt
};

struct RunOptions {
    // Default initializers, so that a designated initializer may name only the members it sets.
    std::string keys{};                          // the key script
    std::map<std::string, std::string> env{};    // extra settings, e.g. PC_CLOCK
    std::vector<std::filesystem::path> files{};  // copied into the folder before the run
    std::filesystem::path folder{};              // default: a new scratch folder
    std::vector<std::string> arguments{};
};

// `program` is a name in the build's program folder (PROGRAM_DIR), e.g. "quiz".
RunResult runHeadless(const std::string& program, const RunOptions& options);

std::filesystem::path programPath(const std::string& program);
std::filesystem::path dataPath(const std::string& file);  // a shipped data file
// A file from the outside fixtures beside the project (may be missing: skip then).
std::filesystem::path sharedFixture(const std::string& file);
// A new empty folder, removed with all the others when the test process ends.
std::filesystem::path scratchFolder();

// The whole of a file ("" when it cannot be read), and a text cut into its lines.
std::string readFile(const std::filesystem::path& path);
std::vector<std::string> splitLines(const std::string& text);

// The text as one word for sh: in single quotes, each ' written as '\''.
std::string shellQuote(const std::string& s);

// A field of a trace line, as written ("12" or "\"text\"" becomes 12 or text).
std::string traceField(const std::string& line, const std::string& name);

}  // namespace testsupport
