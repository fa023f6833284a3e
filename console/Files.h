#pragma once
// Reading and writing whole files safely, for every program and tool.
//
// Readers never hang or crash on a file: a folder, FIFO, device or socket is refused before a
// byte is read, a file over the caller's size limit is refused, and an I/O error is reported.
// Writers never leave a half-written file: the bytes go to a temporary file in the same folder,
// every write and the close are checked, and only then is the temporary renamed into place.
//
// Every error message has the form "NAME: reason", NAME being the path (or the name the caller
// asks for). Messages quote the name as it is; whoever prints one to a terminal passes it
// through visibleText.
#include "console/Result.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace console {

// What kept a file from being read, for callers that treat some kinds apart (a missing file
// often has a message of its own).
enum class ReadFailure { none, missing, folder, fifo, device, socket, unreadable, ioError, tooLarge };

// Owns a file descriptor and closes it when dropped. close() is the checked close.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    // Gives up ownership: the caller closes the descriptor.
    int release() noexcept { return std::exchange(fd_, -1); }
    // Closes the descriptor; the message names `name` and the reason. Closing a closed one is ok.
    Status close(std::string_view name);

private:
    int fd_ = -1;
};

// Owns a std::FILE* and closes it when dropped. close() flushes and reports a write error seen
// on the stream at any time, or the close's own.
class CFile {
public:
    CFile() = default;
    explicit CFile(std::FILE* file) noexcept : file_(file) {}
    CFile(CFile&& other) noexcept : file_(other.release()) {}
    CFile& operator=(CFile&& other) noexcept;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    ~CFile();

    std::FILE* get() const { return file_; }
    bool isOpen() const { return file_ != nullptr; }
    std::FILE* release() noexcept { return std::exchange(file_, nullptr); }
    Status close(std::string_view name);

private:
    std::FILE* file_ = nullptr;
};

// Opens a regular file for reading (for callers reading records, not the whole file). A folder,
// FIFO, device or socket is refused without blocking; *failure, when given, says why it failed.
// `shownName`, when not empty, is the name the message uses instead of the path.
Result<FileDescriptor> openFileForReading(const std::string& path, ReadFailure* failure = nullptr,
                                          std::string_view shownName = {});

// Reads a regular file whole, at most `limit` bytes: a longer file is refused ("over the limit"),
// also one whose size the system does not know in advance.
Result<std::string> readWholeFile(const std::string& path, std::size_t limit, ReadFailure* failure = nullptr,
                                  std::string_view shownName = {});

struct WriteOptions {
    unsigned mode = 0644;  // the written file's permissions, whatever the umask
    bool sync = false;     // flush the bytes to the disk before the rename
};

// A file written in full or not at all. create() refuses a folder, device, FIFO or socket at
// `path` and makes an exclusive temporary file (never following a link) beside it; write() and close() are checked; commit() closes it if still
// open and renames it over `path`, replacing a file or a symbolic link there (a link's target is
// left alone). Dropped without a successful commit, it removes its temporary.
class AtomicFile {
public:
    static Result<AtomicFile> create(const std::string& path, WriteOptions options = {});

    AtomicFile(AtomicFile&& other) noexcept;
    AtomicFile& operator=(AtomicFile&& other) noexcept;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    Status write(std::string_view bytes);
    // Ends the writing: syncs if asked, closes with a check. The file is not in place yet.
    Status close();
    Status commit();

    const std::string& path() const { return path_; }
    const std::string& temporaryPath() const { return temporary_; }
    // The temporary's descriptor while open, for writers of their own; -1 once closed.
    int descriptor() const { return fd_.get(); }

private:
    AtomicFile(std::string path, std::string temporary, FileDescriptor fd, WriteOptions options);
    void discard() noexcept;

    std::string path_;
    std::string temporary_;  // empty once renamed or removed
    FileDescriptor fd_;
    WriteOptions options_;
    bool failed_ = false;  // a write failed: the file may not be committed
};

Status writeFileAtomically(const std::string& path, std::string_view bytes, WriteOptions options = {});

// Writes several files, all or none: every file is written to its temporary and closed before
// the first rename, a folder in the way of any of them fails before anything is renamed, and a
// rename failing part way puts back the files already replaced. Pairs are (path, bytes).
Status writeFilesAtomically(const std::vector<std::pair<std::string, std::string>>& files,
                            WriteOptions options = {});

// "NAME: cannot be written (reason)", the message of a failed write, for writers of their own:
// a full disk is "no space left on the disk".
Error writeError(std::string_view name, int error);

// Writes all of the bytes to `fd`, writing again after a signal broke a write off. Returns 0, or
// the errno of the write that failed (EAGAIN: a non-blocking descriptor is full); *written, when
// given, counts the bytes written. Async-signal-safe, for signal handlers and forked children.
int writeFully(int fd, const char* data, std::size_t size, std::size_t* written = nullptr) noexcept;
// The same for everyone else, failing with writeError's message.
Status writeAll(int fd, std::string_view bytes, std::string_view name);

// The text with every byte a terminal could act on shown escaped: control characters as \t, \n,
// \r or \xHH, DEL and bytes that are not well-formed UTF-8 as \xHH, the C1 controls as \u0080 to
// \u009f. Backslashes and printable UTF-8 are kept.
std::string visibleText(std::string_view text);

}  // namespace console
