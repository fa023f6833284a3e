// menuc: compiles a hand-written menu source into the menu files of the runtime, and shows
// compiled menu files in the source form again.
#include "MenuSource.h"
#include "console/Files.h"
#include "console/ProgramInfo.h"
#include "menu/MenuFile.h"

#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* usage =
        "usage: menuc [-o FOLDER] SOURCE     compile SOURCE into MENU.WFM and one file per submenu\n"
        "       menuc --check SOURCE         report mistakes only, write nothing\n"
        "       menuc --dump FILE...         show compiled menu files in the source form\n";

// A source far larger than any menu tree could need is a mistake (a device, a log file).
constexpr std::size_t largestSource = 64 << 20;

// Every message quotes file names and source text: shown escaped, so that no byte of them acts
// on the terminal.
void report(const std::string& message) { std::cerr << console::visibleText(message) << "\n"; }

// The exit codes promised here are the return values of dump, writeTree, compile and main, so a
// change to one of those belongs in this text too.
const console::ProgramInfo info{
        "menuc", "the menu compiler of Wayfinder", usage,
        "Exit status: 0 done, 1 mistakes in the source or a file that cannot be read\n"
        "or written (nothing is written then), 2 a wrong command line.\n"};

// A file that fails does not stop the others: its message goes to the error stream, the remaining
// files are still shown, and the status stays 1 to the end.
int dump(const std::vector<std::string>& files) {
    int status = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const console::Result<std::string> bytes = console::readWholeFile(files[i], menu::largestMenuFile);
        if (!bytes) {
            report(bytes.error());
            status = 1;
            continue;
        }
        const console::Result<std::string> text = menuc::dumpMenuFile(*bytes, files[i]);
        if (!text) {
            report(text.error());
            status = 1;
            continue;
        }
        std::cout << (i > 0 ? "\n" : "") << *text;
    }
    return status;
}

// The files of the tree in `folder`, all or none.
int writeTree(const std::map<std::string, std::string>& files, const std::string& folder) {
    // A folder that already exists is no error here, so the default "." passes. With the
    // error_code form a file system failure comes back as a value to report instead of an
    // exception.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        report(folder + ": cannot be made (" + error.message() + ")");
        report("menuc: nothing written");
        return 1;
    }
    // The full paths are gathered first so that a single call gets the whole set; writing file by
    // file could leave a folder with half a tree.
    std::vector<std::pair<std::string, std::string>> paths;
    for (const auto& [name, bytes] : files) {
        paths.emplace_back((std::filesystem::path(folder) / name).string(), bytes);
    }
    if (const console::Status written = console::writeFilesAtomically(paths, {.mode = 0644, .sync = true});
        !written) {
        report(written.error());
        report("menuc: nothing written");
        return 1;
    }
    for (const auto& file : paths) {
        std::cout << "wrote " << console::visibleText(file.first) << "\n";
    }
    return 0;
}

// Parsing and compiling both run, even after parse errors, and add to one list of diagnostics.
// Files are written only when that list holds no error; warnings are shown but do not stop the
// writing. With `write` false every check still runs and the status is the same as for a real
// compile up to that point.
int compile(const std::string& source, const std::string& folder, bool write) {
    const console::Result<std::string> text = console::readWholeFile(source, largestSource);
    if (!text) {
        report(text.error());
        return 1;
    }
    menuc::Diagnostics diagnostics;
    const menuc::MenuTree tree = menuc::parseMenuSource(*text, source, diagnostics);
    const auto files = menuc::compileMenuTree(tree, source, diagnostics);
    for (const std::string& warning : diagnostics.warnings) {
        report(warning + " (warning)");
    }
    for (const std::string& error : diagnostics.errors) {
        report(error);
    }
    if (!diagnostics.errors.empty()) {
        std::cerr << "menuc: " << diagnostics.errors.size() << " mistake(s); nothing written\n";
        return 1;
    }
    if (!write) {
        return 0;
    }
    return writeTree(files, folder);
}

}  // namespace

// --dump and --check count only as the first argument. Further along they reach the option loop,
// which takes them for unknown options and ends with the usage text and status 2.
int main(int argc, char** argv) {
    console::answerHelpOrVersion(argc, argv, info);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << usage;
        return 2;
    }
    if (args[0] == "-h") {
        console::printHelp(info);
        return 0;
    }
    if (args[0] == "--dump") {
        if (args.size() < 2) {
            std::cerr << usage;
            return 2;
        }
        return dump({args.begin() + 1, args.end()});
    }
    if (args[0] == "--check") {
        if (args.size() != 2) {
            std::cerr << usage;
            return 2;
        }
        // The folder is a mere filler, since compile returns before using it when `write` is
        // false.
        return compile(args[1], ".", false);
    }
    std::string folder = ".";
    std::string source;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // -o takes the next argument whatever it looks like, and a later -o replaces an earlier
        // one. As the last argument it fails this test, is then refused for its leading "-", and
        // so ends in the usage text, as does a second source name.
        if (args[i] == "-o" && i + 1 < args.size()) {
            folder = args[++i];
        } else if (args[i].rfind("-", 0) != 0 && source.empty()) {
            source = args[i];
        } else {
            std::cerr << usage;
            return 2;
        }
    }
    // Reached without a source by a line such as "-o out", where the loop has used up both
    // arguments for the folder.
    if (source.empty()) {
        std::cerr << usage;
        return 2;
    }
    return compile(source, folder, true);
}
