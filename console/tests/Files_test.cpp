/*
 * Exercises file reading and writing against the real file system, where FIFOs, devices and /proc
 * entries stage failures that ordinary files cannot. Most tests share a fixture with a scratch
 * folder: they put files there, call the console functions, and compare the result, the exact
 * error text and the names left behind. Atomic writes are checked before and after commit, so the
 * old bytes must stay readable until then and no temporary may remain. The last two tests need no
 * folder and work on bare descriptors and strings.
 */
#include "console/Files.h"

#include "tests/support/HeadlessRun.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using console::ReadFailure;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override { folder = testsupport::scratchFolder(); }
    void TearDown() override {
        std::error_code ignored;
        // Comes before the removal because deleting entries needs write and search permission on
        // the folder. The error_code overloads keep a failed cleanup from throwing.
        fs::permissions(folder, fs::perms::owner_all, ignored);
        fs::remove_all(folder, ignored);
    }
    std::string put(const std::string& name, const std::string& bytes) {
        const fs::path path = folder / name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // it, so the bytes are on the path before it is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    std::vector<std::string> namesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no defined order; sorting lets tests compare the whole list, so
        // that a leftover temporary shows up as an extra name.
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path folder;
};

TEST_F(FilesTest, ReadWholeFileNamesEveryKindOfFileItCannotRead) {
    const std::string dir = (folder / "sub").string();
    fs::create_directory(dir);
    // A plain blocking open of a FIFO for reading waits for a writer, and none exists here. A
    // reader that opened it that way would hang the test instead of failing it.
    const std::string fifo = (folder / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(folder / "nowhere", folder / "dangling");
    const std::string plain = put("plain", "abc");
    const std::string escaped = put("odd\x1b]0;x\a", "");
    struct Case {
        std::string path;
        std::size_t limit;
        ReadFailure failure;
        std::string reason;
    };
    // Each row must yield both the failure code and the text after "path: ". The dangling link
    // counts as missing because the link is followed, and plain + "/x" because a regular file
    // stands where a folder is needed.
    const Case cases[] = {
            {dir, 100, ReadFailure::folder, "is a folder, not a file"},
            {fifo, 100, ReadFailure::fifo, "is a FIFO, not a file"},
            {"/dev/zero", 100, ReadFailure::device, "is a device, not a file"},
            {"/dev/null", 100, ReadFailure::device, "is a device, not a file"},
            // Reading a process's own memory at offset 0 fails with EIO: a file that fails to read.
            {"/proc/self/mem", 100, ReadFailure::ioError, "could not be read (I/O error)"},
            {plain, 2, ReadFailure::tooLarge, "is over the limit of 2 bytes for this file"},
            // Size 0 on the system's word, yet longer than the limit.
            {"/proc/self/status", 10, ReadFailure::tooLarge, "is over the limit of 10 bytes for this file"},
            {(folder / "missing").string(), 100, ReadFailure::missing, "does not exist"},
            {(folder / "dangling").string(), 100, ReadFailure::missing, "does not exist"},
            {plain + "/x", 100, ReadFailure::missing, "does not exist (a part of its path is not a folder)"},
    };
    for (const Case& c : cases) {
        ReadFailure failure = ReadFailure::none;
        const auto bytes = console::readWholeFile(c.path, c.limit, &failure);
        ASSERT_FALSE(bytes.ok()) << c.path;
        EXPECT_EQ(bytes.error(), c.path + ": " + c.reason);
        EXPECT_EQ(failure, c.failure) << c.path;
    }
    // The fourth argument replaces the path in the message, and a null failure pointer is
    // accepted.
    EXPECT_EQ(console::readWholeFile(dir, 100, nullptr, "SUB.WFM").error(),
              "SUB.WFM: is a folder, not a file");
    EXPECT_EQ(console::readWholeFile(escaped, 100).value(), "");
}

TEST_F(FilesTest, ReadWholeFileReadsUpToTheLimitExactly) {
    const std::string bytes(200000, 'q');
    const std::string path = put("big", bytes);
    EXPECT_EQ(console::readWholeFile(path, bytes.size()).value(), bytes);
    // One byte under the size must fail outright, not return the first 199999 bytes.
    EXPECT_FALSE(console::readWholeFile(path, bytes.size() - 1).ok());
    // With the largest possible limit, arithmetic such as limit + 1 would wrap to 0 and reject the
    // file.
    EXPECT_EQ(console::readWholeFile(path, SIZE_MAX).value(), bytes);
    EXPECT_EQ(console::readWholeFile(put("empty", ""), 0).value(), "");
    const auto status = console::readWholeFile("/proc/self/status", 1 << 20);
    ASSERT_TRUE(status.ok()) << status.error();
    EXPECT_NE(status->find("Name:"), std::string::npos);
}

TEST_F(FilesTest, AFileTheUserMayNotReadIsNamedAsUnreadable) {
    const std::string path = put("secret", "x");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    // The folder is opened to everyone so that the refusal comes from the file's own 0600 mode and
    // not from the path leading to it.
    fs::permissions(folder, fs::perms::all);
    // As root every file is readable: the check runs in a child that became an ordinary user.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is changed first, since a process that has given up root for its user id may
        // no longer change its group. Exit code 3 tells the parent to skip.
        if (geteuid() == 0 && (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)) {
            _exit(3);
        }
        ReadFailure failure = ReadFailure::none;
        const auto bytes = console::readWholeFile(path, 10, &failure);
        const bool right = !bytes.ok() && failure == ReadFailure::unreadable &&
                           bytes.error() == path + ": cannot be read (permission denied)";
        // The child reports through its exit code, and _exit keeps it from running the exit
        // handlers and flushing the stream buffers it inherited from the test process.
        _exit(right ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3) {
        GTEST_SKIP() << "cannot become an ordinary user here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(FilesTest, OpenFileForReadingGivesADescriptorOnlyForRegularFiles) {
    auto fd = console::openFileForReading(put("records", "0123456789"));
    ASSERT_TRUE(fd.ok()) << fd.error();
    char buffer[4];
    // Reads four bytes at offset 3 of "0123456789", which gives "3456".
    ASSERT_EQ(pread(fd->get(), buffer, 4, 3), 4);
    EXPECT_EQ(std::string(buffer, 4), "3456");
    // The caller must get a descriptor in blocking mode, whatever flags were used while opening
    // it.
    EXPECT_FALSE(fcntl(fd->get(), F_GETFL) & O_NONBLOCK);
    ReadFailure failure = ReadFailure::none;
    EXPECT_FALSE(console::openFileForReading(folder.string(), &failure).ok());
    EXPECT_EQ(failure, ReadFailure::folder);
}

TEST_F(FilesTest, AtomicFileAppearsWholeWithItsModeOrNotAtAll) {
    const std::string path = put("MENU.WFM", "old");
    // This mask would cut 0644 down to 0600 at creation. The check below expects the full 0644, so
    // the requested mode has to win over the mask. The mask belongs to the whole process and is
    // therefore put back afterwards.
    const mode_t previous = umask(0077);
    {
        auto file = console::AtomicFile::create(path, {.mode = 0644});
        ASSERT_TRUE(file.ok()) << file.error();
        ASSERT_TRUE(file->write("new "));
        ASSERT_TRUE(file->write("bytes"));
        EXPECT_EQ(testsupport::readFile(path), "old");
        ASSERT_TRUE(file->commit());
    }
    umask(previous);
    EXPECT_EQ(testsupport::readFile(path), "new bytes");
    EXPECT_EQ(
            fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    {
        // Goes out of scope without commit(), which must remove the temporary and leave the
        // committed bytes in place.
        auto dropped = console::AtomicFile::create(path);
        ASSERT_TRUE(dropped.ok());
        ASSERT_TRUE(dropped->write("never"));
        EXPECT_TRUE(fs::exists(dropped->temporaryPath()));
    }
    EXPECT_EQ(testsupport::readFile(path), "new bytes");
    EXPECT_EQ(namesInFolder(), std::vector<std::string>{"MENU.WFM"});
}

TEST_F(FilesTest, AtomicFileReplacesALinkNotTheFileItPointsTo) {
    const std::string target = put("elsewhere", "keep");
    const std::string link = (folder / "TRAIL").string();
    fs::create_symlink(target, link);
    ASSERT_TRUE(console::writeFileAtomically(link, "trail", {.sync = true}));
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(testsupport::readFile(link), "trail");
    EXPECT_EQ(testsupport::readFile(target), "keep");
}

TEST_F(FilesTest, AFullDiskFailsTheWriteAndLeavesTheOldFile) {
    const std::string path = put("TRAIL", "old");
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full < 0) {
        GTEST_SKIP() << "no /dev/full";
    }
    {
        auto file = console::AtomicFile::create(path);
        ASSERT_TRUE(file.ok());
        // The temporary keeps its descriptor number but now refers to /dev/full, where a write
        // fails with ENOSPC. Closing the first descriptor afterwards does not affect this
        // duplicate.
        ASSERT_GE(dup2(full, file->descriptor()), 0);  // the temporary now writes to a full disk
        close(full);
        const console::Status written = file->write("new");
        EXPECT_EQ(written.error(), path + ": cannot be written (no space left on the disk)");
        // After a failed write commit() must refuse, or an incomplete temporary would replace the
        // old file.
        EXPECT_FALSE(file->commit());
    }
    EXPECT_EQ(testsupport::readFile(path), "old");
    EXPECT_EQ(namesInFolder(), std::vector<std::string>{"TRAIL"});
}

TEST_F(FilesTest, WritingIntoAFolderThatRefusesIsNamed) {
    const std::string inFolder = put("A.WFM", "old");
    EXPECT_EQ(console::writeFileAtomically(folder.string(), "x").error(),
              folder.string() + ": is a folder, not a file");
    EXPECT_EQ(console::writeFileAtomically((folder / "none" / "A").string(), "x").error(),
              (folder / "none" / "A").string() + ": cannot be written (No such file or directory)");
    EXPECT_EQ(testsupport::readFile(inFolder), "old");
    // Renamed over, a FIFO (or a device) would be gone for those who use it.
    const std::string fifo = (folder / "pipe").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(console::writeFileAtomically(fifo, "x").error(), fifo + ": is a FIFO, not a file");
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(FilesTest, WriteFilesAtomicallyChangesAllOrNothing) {
    const std::string menu = put("MENU.WFM", "old menu");
    fs::create_directory(folder / "TOOLS.WFM");
    // The impossible target stands last, after two good ones. Neither the new menu, nor NEW.WFM,
    // nor a temporary may be visible once the call has failed.
    const console::Status status =
            console::writeFilesAtomically({{menu, "new menu"},
                                           {(folder / "NEW.WFM").string(), "new"},
                                           {(folder / "TOOLS.WFM").string(), "tools"}});
    EXPECT_EQ(status.error(), (folder / "TOOLS.WFM").string() + ": is a folder, not a file");
    EXPECT_EQ(testsupport::readFile(menu), "old menu");
    EXPECT_EQ(namesInFolder(), (std::vector<std::string>{"MENU.WFM", "TOOLS.WFM"}));

    fs::remove(folder / "TOOLS.WFM");
    ASSERT_TRUE(console::writeFilesAtomically(
            {{menu, "new menu"}, {(folder / "TOOLS.WFM").string(), "tools"}}, {.sync = true}));
    EXPECT_EQ(testsupport::readFile(menu), "new menu");
    EXPECT_EQ(testsupport::readFile(folder / "TOOLS.WFM"), "tools");
    EXPECT_EQ(namesInFolder(), (std::vector<std::string>{"MENU.WFM", "TOOLS.WFM"}));
}

TEST_F(FilesTest, OwnersCloseWithACheck) {
    console::CFile full(std::fopen("/dev/full", "we"));
    if (!full.isOpen()) {
        GTEST_SKIP() << "no /dev/full";
    }
    // Four bytes stay in the stream's buffer, so the full disk is noticed only when close()
    // flushes them. That is why its result has to be checked.
    std::fputs("lost", full.get());
    EXPECT_EQ(full.close("BATCH").error(), "BATCH: cannot be written (no space left on the disk)");
    EXPECT_TRUE(full.close("BATCH"));  // already closed

    console::FileDescriptor fd(open(put("f", "").c_str(), O_RDONLY | O_CLOEXEC));
    // Moving hands over ownership: the source must report closed at once, so that the descriptor
    // is not closed twice.
    console::FileDescriptor moved = std::move(fd);
    EXPECT_FALSE(fd.isOpen());
    EXPECT_TRUE(moved.close("f"));
    EXPECT_FALSE(moved.isOpen());
}

TEST(WriteAll, WritesEverythingOrSaysHowFarItGot) {
    console::FileDescriptor full(open("/dev/full", O_WRONLY | O_CLOEXEC));
    if (!full.isOpen()) {
        GTEST_SKIP() << "no /dev/full";
    }
    EXPECT_EQ(console::writeAll(full.get(), "lost", "the terminal").error(),
              "the terminal: cannot be written (no space left on the disk)");

    // A non-blocking pipe takes what it has room for; the count says where to go on.
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
    console::FileDescriptor in(ends[0]), out(ends[1]);
    // One MiB is more than a pipe holds by default on Linux, so the write stops partway with
    // EAGAIN.
    const std::string bytes(1 << 20, 'x');
    std::size_t written = 0;
    EXPECT_EQ(console::writeFully(out.get(), bytes.data(), bytes.size(), &written), EAGAIN);
    EXPECT_GT(written, 0U);
    EXPECT_LT(written, bytes.size());
    std::string back(bytes.size(), '\0');
    // One read drains the pipe and must return just the reported count. That makes room for the
    // three bytes below, whose count starts afresh at 3 and is not added to the earlier one.
    EXPECT_EQ(read(in.get(), back.data(), back.size()), static_cast<ssize_t>(written));
    EXPECT_EQ(console::writeFully(out.get(), "end", 3, &written), 0);
    EXPECT_EQ(written, 3U);
}

TEST(VisibleText, EscapesWhatATerminalWouldActOn) {
    // The length 8 is given because the NUL would otherwise end the string after "nul". Split
    // literals keep the 2 of "2J" out of the hex escape before it. The row with \xc0\xaf holds an
    // overlong form, a surrogate and a value above U+10FFFF, all invalid UTF-8 and so escaped byte
    // by byte. Backslashes already in the text are not doubled.
    const std::pair<std::string, std::string> cases[] = {
            {"plain text, C:\\MENU", "plain text, C:\\MENU"},
            {"\x1b]0;title\a\x1b[2J", "\\x1b]0;title\\x07\\x1b[2J"},
            {"line\rover\ttab\nnext", "line\\rover\\ttab\\nnext"},
            {std::string("nul\0del\x7f", 8), "nul\\x00del\\x7f"},
            {"caf\xc3\xa9 \xe2\x94\x80 \xf0\x9f\x8c\x8d", "caf\xc3\xa9 \xe2\x94\x80 \xf0\x9f\x8c\x8d"},
            {"\xc2\x9b"
             "2J",
             "\\u009b2J"},  // C1 CSI in UTF-8
            {"\x9b"
             "2J \x82",
             "\\x9b2J \\x82"},  // bytes that are not UTF-8 (code page 437)
            {"\xc0\xaf \xed\xa0\x80 \xf4\x90\x80\x80", "\\xc0\\xaf \\xed\\xa0\\x80 \\xf4\\x90\\x80\\x80"},
            {"cut \xe2\x94", "cut \\xe2\\x94"},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(console::visibleText(text), shown);
    }
}

}  // namespace
