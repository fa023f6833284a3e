// Where a program finds the window backend module, and what it says when the module is missing or
// broken. No X server is needed: with a display that does not exist, a program that loaded its
// module stops at "cannot open a window", one that did not stops naming the module.
#include "tests/support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string shellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct Outcome {
    int status = -1;
    std::string errorOutput;
};

// Runs `program` (a path) with the given console choice; the display named does not exist.
Outcome runProbe(const fs::path& program, const std::string& console) {
    fs::path err = program.parent_path() / "stderr.txt";
    std::string command = "env -u WAYLAND_DISPLAY DISPLAY=:59999 SDL_VIDEODRIVER=x11 PC_CONSOLE=" + console +
                          " " + shellQuote(program.string()) + " sound 2>" + shellQuote(err.string()) +
                          " >/dev/null";
    Outcome o;
    int raw = std::system(command.c_str());
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(err);
    std::stringstream s;
    s << in.rdbuf();
    o.errorOutput = s.str();
    return o;
}

fs::path copyProbe(const fs::path& folder) {
    fs::create_directories(folder);
    fs::copy_file(testsupport::programPath("window_probe"), folder / "window_probe");
    return folder / "window_probe";
}

fs::path builtModule() { return testsupport::programPath("pcwindow.so"); }

TEST(WindowModule, IsFoundBesideTheProgramInALibFolderAndThroughALink) {
    const fs::path root = fs::canonical(testsupport::scratchFolder());
    fs::path beside = copyProbe(root / "beside");
    fs::copy_file(builtModule(), root / "beside" / "pcwindow.so");

    fs::path inBin = copyProbe(root / "tree" / "bin");
    fs::create_directories(root / "tree" / "lib" / "geoquiz");
    fs::copy_file(builtModule(), root / "tree" / "lib" / "geoquiz" / "pcwindow.so");

    // A prefix of its own (as ~/.local): a program in bin/ finds the module in libexec/geoquiz.
    fs::path inPrefix = copyProbe(root / "prefix" / "bin");
    fs::create_directories(root / "prefix" / "libexec" / "geoquiz");
    fs::copy_file(builtModule(), root / "prefix" / "libexec" / "geoquiz" / "pcwindow.so");

    // As the install links the programs into the data folder: the module is beside the real one.
    fs::create_directories(root / "data");
    fs::create_symlink(beside, root / "data" / "window_probe");

    for (const fs::path& program : {beside, inBin, inPrefix, root / "data" / "window_probe"}) {
        Outcome o = runProbe(program, "sdl");
        EXPECT_EQ(o.status, 2) << program;
        EXPECT_NE(o.errorOutput.find("cannot open a window"), std::string::npos)
                << program << ": " << o.errorOutput;
    }
    if (!HasFailure()) fs::remove_all(root);
}

TEST(WindowModule, AMissingOrBrokenModuleIsNamedAndATerminalOrHeadlessRunNeedsNone) {
    const fs::path root = fs::canonical(testsupport::scratchFolder());

    fs::path lonely = copyProbe(root / "lonely");
    Outcome missing = runProbe(lonely, "sdl");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.errorOutput.find(
                      "the window backend module pcwindow.so was not found beside the program (in " +
                      (root / "lonely").string() + ") nor in " + (root / "lib" / "geoquiz").string() +
                      " or " + (root / "libexec" / "geoquiz").string()),
              std::string::npos)
            << missing.errorOutput;

    Outcome headless = runProbe(lonely, "headless");
    EXPECT_EQ(headless.status, 0) << headless.errorOutput;

    fs::path broken = copyProbe(root / "broken");
    std::ofstream(root / "broken" / "pcwindow.so") << "not a library\n";
    Outcome bad = runProbe(broken, "sdl");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.errorOutput.find("cannot load the window backend module " +
                                   (root / "broken" / "pcwindow.so").string()),
              std::string::npos)
            << bad.errorOutput;
    if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
