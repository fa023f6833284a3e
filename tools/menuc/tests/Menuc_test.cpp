// The menu compiler as a program: what it says about files it cannot read, and that a tree is
// written whole or not at all.
#include "tests/support/HeadlessRun.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The result of one shell command. The status stays -1 until shell() stores an exit code, or 128
// plus the signal number if the process was killed.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// Wraps text in single quotes for sh, where nothing but a single quote is special. Such a quote
// closes the string, adds an escaped quote and opens it again, so it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string q = "'";
    for (char c : text) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

// Seven lines, and the tests count on them: TOOLS opens on the fifth, and appended text starts on
// the eighth. The text ends inside the Edit item of TOOLS, so appended run lines join that item
// and an appended item joins that menu.
const char* smallTree =
        "menu: MENU\n  title: Main\n  item: Tools\n    submenu: TOOLS\n"
        "menu: TOOLS\n  item: Edit\n    run: edit\n";

// Each test works in its own folder. Commands go through a real shell, so tests can set a umask,
// change user or mount something around the compiler.
class Menuc : public ::testing::Test {
protected:
    void SetUp() override { folder = testsupport::scratchFolder(); }
    void TearDown() override {
        // With an error_code, remove_all reports a failure instead of throwing, so a cleanup
        // problem does not fail a test.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    fs::path put(const std::string& name, const std::string& bytes) {
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before its path is returned. Binary mode keeps them exactly as given.
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return folder / name;
    }
    // The small tree compiled into `out`: the old tree that a failed write must leave alone.
    bool compileTree(const fs::path& out) {
        return menuc({"-o", out.string(), put("tree.menu", smallTree).string()}).status == 0;
    }
    // `prefix` runs before menuc (e.g. "setpriv ... "); the arguments are quoted.
    Outcome menuc(const std::vector<std::string>& arguments, const std::string& prefix = "") {
        // The prefix is left unquoted because it is shell text, such as a umask command or a
        // setpriv call.
        std::string command = prefix + quoted(MENUC_PROGRAM);
        for (const std::string& argument : arguments) {
            command += " " + quoted(argument);
        }
        return shell(command);
    }
    // Runs the command through sh and captures both streams in files. The redirections are
    // appended to the text, so in a list joined by ; or && they apply to the last command alone.
    // The shell opens them before setpriv changes the user, so the capture files need not be
    // writable for that user.
    Outcome shell(const std::string& command) {
        const fs::path out = folder / ".out", err = folder / ".err";
        Outcome run;
        const int status = std::system(
                (command + " </dev/null >" + quoted(out.string()) + " 2>" + quoted(err.string())).c_str());
        // system() returns a wait status, not an exit code, so it has to be taken apart. Death by
        // signal 11 becomes 139, which no test can mistake for the expected 0 or 1.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        run.out = testsupport::readFile(out);
        run.err = testsupport::readFile(err);
        fs::remove(out);
        fs::remove(err);
        return run;
    }
    // Directory order is unspecified, so the names are sorted for comparison. Hidden files are
    // listed too, which is how a leftover temporary would show up.
    std::vector<std::string> namesIn(const fs::path& dir) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path folder;
};

TEST_F(Menuc, FilesItCannotReadAreNamedWithTheReason) {
    fs::create_directory(folder / "dir");
    const std::string fifo = (folder / "fifo").string();
    // Nothing ever writes to this FIFO, so a plain blocking open for reading would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string dir = (folder / "dir").string();
    // The size is 1048577 bytes, one over the limit given in the message.
    const std::string big = put("BIG.WFM", std::string((1 << 20) + 1, 'x')).string();
    const std::string missing = (folder / "none").string();
    // The mode is passed on as an option, except "compile", which stands for a run with -o.
    struct Case {
        std::string mode, path, message;
    };
    // /dev/zero never ends, so reading it to its end would not finish. /proc/self/mem can be
    // opened, but address 0 is not mapped and the first read fails, which covers an error that
    // comes after a successful open.
    const Case cases[] = {
            {"--check", dir, dir + ": is a folder, not a file"},
            {"--check", fifo, fifo + ": is a FIFO, not a file"},
            {"--check", "/dev/zero", "/dev/zero: is a device, not a file"},
            {"--check", "/proc/self/mem", "/proc/self/mem: could not be read (I/O error)"},
            {"--check", missing, missing + ": does not exist"},
            {"--dump", dir, dir + ": is a folder, not a file"},
            {"--dump", fifo, fifo + ": is a FIFO, not a file"},
            {"--dump", "/dev/zero", "/dev/zero: is a device, not a file"},
            {"--dump", "/proc/self/mem", "/proc/self/mem: could not be read (I/O error)"},
            {"--dump", big, big + ": is over the limit of 1048576 bytes for this file"},
            {"compile", dir, dir + ": is a folder, not a file"},
    };
    for (const Case& c : cases) {
        const Outcome run = c.mode == "compile" ? menuc({"-o", (folder / "out").string(), c.path})
                                                : menuc({c.mode, c.path});
        EXPECT_EQ(run.status, 1) << c.mode << " " << c.path;
        EXPECT_EQ(run.err, c.message + "\n") << c.mode << " " << c.path;
        EXPECT_EQ(run.out, "");
    }
    // The failed compile must not even have created its output folder.
    EXPECT_FALSE(fs::exists(folder / "out"));
    // An empty file is readable, so the complaint is about its content and not about reading it.
    const Outcome empty = menuc({"--check", put("empty.menu", "").string()});
    EXPECT_EQ(empty.status, 1);
    EXPECT_NE(empty.err.find("there is no main menu"), std::string::npos);
}

TEST_F(Menuc, AFileItMayNotReadIsNamed) {
    const fs::path source = put("tree.menu", smallTree);
    fs::permissions(source, fs::perms::owner_read | fs::perms::owner_write);
    // The other user must be able to pass through the folder, so that the refusal comes from the
    // file's own mode, 0600.
    fs::permissions(folder, fs::perms::all);
    // Without the capability to override permissions, as root is here.
    const std::string asNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    // Tries the user change on a harmless command first, so a machine that forbids it skips the
    // test instead of failing it.
    if (shell(asNobody + "true").status != 0) {
        GTEST_SKIP() << "setpriv cannot change the user here";
    }
    const Outcome run = menuc({"--check", source.string()}, asNobody);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, source.string() + ": cannot be read (permission denied)\n");
}

TEST_F(Menuc, ATreeIsWrittenWholeWithItsMode) {
    const fs::path source = put("tree.menu", smallTree);
    const fs::path out = folder / "out";
    // Under umask 077 a file created the ordinary way would end up as 0600. The test expects 0644,
    // so the mode must not depend on the caller's umask.
    const Outcome run = menuc({"-o", out.string(), source.string()}, "umask 077; ");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "wrote " + (out / "MENU.WFM").string() + "\nwrote " + (out / "TOOLS.WFM").string() + "\n");
    EXPECT_EQ(namesIn(out), (std::vector<std::string>{"MENU.WFM", "TOOLS.WFM"}));
    EXPECT_EQ(
            fs::status(out / "MENU.WFM").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(Menuc, AFailedWriteLeavesTheOldTreeAndNoTemporaries) {
    const fs::path out = folder / "out";
    ASSERT_TRUE(compileTree(out));
    const std::string oldMenu = testsupport::readFile(out / "MENU.WFM");
    const fs::path changed = put("changed.menu", std::string(smallTree) + "  item: More\n    run: more\n");

    // A folder in the place of one of the files.
    fs::remove(out / "TOOLS.WFM");
    // A file cannot be renamed over a folder, so this target can never be replaced.
    fs::create_directory(out / "TOOLS.WFM");
    Outcome run = menuc({"-o", out.string(), changed.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, (out / "TOOLS.WFM").string() + ": is a folder, not a file\nmenuc: nothing written\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(testsupport::readFile(out / "MENU.WFM"), oldMenu);
    EXPECT_EQ(namesIn(out), (std::vector<std::string>{"MENU.WFM", "TOOLS.WFM"}));
    // Removes the empty folder, which leaves MENU.WFM alone in the output folder; the listing in
    // the second half relies on that.
    fs::remove(out / "TOOLS.WFM");

    // A folder the user may not write in.
    fs::permissions(folder, fs::perms::all);
    // Mode 0555 lets the other user enter and list the folder but create nothing in it.
    fs::permissions(out, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const std::string asNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    // Without a working setpriv this half is left out, and the checks above still count.
    if (shell(asNobody + "true").status == 0) {
        run = menuc({"-o", out.string(), changed.string()}, asNobody);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, (out / "MENU.WFM").string() +
                                   ": cannot be written (Permission denied)\nmenuc: nothing written\n");
        EXPECT_EQ(testsupport::readFile(out / "MENU.WFM"), oldMenu);
        EXPECT_EQ(namesIn(out), std::vector<std::string>{"MENU.WFM"});
    }
    // Gives the owner write permission again, which TearDown needs to delete the contents when the
    // tests do not run as root.
    fs::permissions(out, fs::perms::owner_all);
}

// A small tmpfs of its own, in a mount namespace: filled up, then the tree is written there.
TEST_F(Menuc, AFullDiskLeavesTheOldTreeAndNoTemporaries) {
    const fs::path disk = folder / "disk";
    fs::create_directory(disk);
    const fs::path source = put("tree.menu", smallTree);
    std::string longer = smallTree;
    for (int i = 0; i < 19; ++i) {
        longer += "    run: echo " + std::string(5000, 'x') + "\n";  // more than the disk holds
    }
    const fs::path changed = put("changed.menu", longer);
    // Exit codes 99 and 98 mark a failed mount or first compile. After that the script ends with
    // the status of cksum, so the compiler's own status is echoed. dd asks for 200k on a 64k disk
    // and stops when it is full. The filler is deleted before ls, so the listing shows just the
    // tree and any leftovers.
    const std::string script = "mount -t tmpfs -o size=64k none " + quoted(disk.string()) +
                               " || exit 99; cd " + quoted(disk.string()) + " && " + quoted(MENUC_PROGRAM) +
                               " " + quoted(source.string()) + " >/dev/null || exit 98; " +
                               "dd if=/dev/zero of=.fill bs=1k count=200 2>/dev/null; " +
                               quoted(MENUC_PROGRAM) + " " + quoted(changed.string()) +
                               "; echo \"status $?\"; rm .fill; " + "ls -A; cksum MENU.WFM TOOLS.WFM";
    // The mount disappears with its namespace when sh exits, so the script itself must list and
    // checksum the files. Plain unshare needs privileges; the second attempt gets them from a user
    // namespace that maps the caller to root.
    std::string unshare = "unshare --mount sh -c " + quoted(script);
    Outcome run = shell(unshare);
    if (run.status != 0) {
        run = shell("unshare --user --map-root-user --mount sh -c " + quoted(script));
    }
    if (run.status != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs of its own here: " << run.err;
    }
    // Compiles the same source on the ordinary disk. cksum prints the names it is given, so it
    // runs inside the folder to make its lines match those of the script.
    const Outcome reference =
            shell("cd " + quoted(folder.string()) + " && mkdir ref && cd ref && " + quoted(MENUC_PROGRAM) +
                  " ../tree.menu >/dev/null && cksum MENU.WFM TOOLS.WFM");
    const std::vector<std::string> lines = testsupport::splitLines(run.out);
    // Has to stop the test, because the indexes and begin() + 3 below need at least three lines.
    ASSERT_GE(lines.size(), 3u) << run.out;
    EXPECT_EQ(lines[0], "status 1");
    EXPECT_EQ(lines[1], "MENU.WFM");
    EXPECT_EQ(lines[2], "TOOLS.WFM");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()),
              testsupport::splitLines(reference.out));
    EXPECT_NE(run.err.find("no space left on the disk"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("menuc: nothing written"), std::string::npos);
    // The first compile's output went to /dev/null, so the word could come from the failed run
    // alone.
    EXPECT_EQ(run.out.find("wrote"), std::string::npos);
}

// A rename failing part way (a file mounted over TOOLS.WFM, in a mount namespace of the run):
// MENU.WFM, already renamed into place, is put back as it was.
TEST_F(Menuc, ARenameFailingPartWayPutsBackTheFilesAlreadyReplaced) {
    const fs::path out = folder / "out";
    ASSERT_TRUE(compileTree(out));
    const std::string oldMenu = testsupport::readFile(out / "MENU.WFM");
    const fs::path changed = put("changed.menu", std::string(smallTree) + "  item: More\n    run: more\n");
    const fs::path over = put("over", "x");
    // Renaming onto a mount point fails with "Device or resource busy", although the target still
    // looks like an ordinary file. The status is echoed because the script itself ends with that
    // of ls.
    const std::string script =
            "mount --bind " + quoted(over.string()) + " " + quoted((out / "TOOLS.WFM").string()) +
            " || exit 99; " + quoted(MENUC_PROGRAM) + " -o " + quoted(out.string()) + " " +
            quoted(changed.string()) + "; echo \"status $?\"; ls -A " + quoted(out.string());
    Outcome run = shell("unshare --mount sh -c " + quoted(script));
    if (run.status != 0) {
        run = shell("unshare --user --map-root-user --mount sh -c " + quoted(script));
    }
    if (run.status != 0) {
        GTEST_SKIP() << "cannot mount here: " << run.err;
    }
    // The exact match also rules out a leftover temporary and a "wrote" line.
    EXPECT_EQ(run.out, "status 1\nMENU.WFM\nTOOLS.WFM\n");
    EXPECT_EQ(run.err,
              (out / "TOOLS.WFM").string() +
                      ": cannot be put in place (Device or resource busy)\nmenuc: nothing written\n");
    EXPECT_EQ(testsupport::readFile(out / "MENU.WFM"), oldMenu);
}

TEST_F(Menuc, AMenuOverTheRuntimesLimitIsAMistakeAtItsLine) {
    std::string source = smallTree;
    const std::string command = "    run: " + std::string(60000, 'e') + "\n";
    // Nineteen commands of 60000 characters make 1140000, over the limit of 1048576, though each
    // one is far below it. The mistake is therefore reported where TOOLS opens, on the fifth line,
    // and not at a command.
    for (int i = 0; i < 19; ++i) {
        source += command;
    }
    const Outcome run = menuc({"--check", put("huge.menu", source).string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("huge.menu:5: the menu TOOLS makes a file of "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("bytes; the runtime reads at most 1048576"), std::string::npos);
}

TEST_F(Menuc, EachRepeatedMenuIsReportedOnce) {
    std::string source = smallTree;
    for (int i = 0; i < 4000; ++i) {
        source += "menu: A\n";
    }
    const Outcome run = menuc({"--check", put("many.menu", source).string()});
    EXPECT_EQ(run.status, 1);
    int twice = 0;
    for (const std::string& line : testsupport::splitLines(run.err)) {
        twice += line.find("the menu A is defined twice (first at line 8)") != std::string::npos;
    }
    EXPECT_EQ(twice, 3999);
}

TEST_F(Menuc, ControlCharactersInMessagesAreShownEscaped) {
    const std::string name = "odd\x1b]0;title\a.menu";
    // The literal is split after \x9b because the 2 would otherwise be read as another hex digit.
    // The carriage return stands inside the second line and does not end it, so the message shows
    // it together with "bad line".
    const fs::path source = put(name,
                                "menu: MENU\n  \x1b[2J\rbad line\n  item: \x9b"
                                "2J\n    run: x\n");
    const Outcome run = menuc({"--check", source.string()});
    EXPECT_EQ(run.status, 1);
    // None of the raw control bytes may reach the terminal, whether they come from the file name
    // or from the content. The checks below expect them spelled out, with the bell as \x07 and the
    // carriage return as \r.
    EXPECT_EQ(run.err.find_first_of("\x1b\a\r\x9b"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("odd\\x1b]0;title\\x07.menu:2:"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\\x1b[2J\\rbad line"), std::string::npos) << run.err;
}

}  // namespace
