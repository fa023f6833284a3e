/*
 * Reads regular files whole under a size limit and replaces files by writing a temporary beside
 * them and renaming it. A read checks the kind of file by its path, opens it, checks the
 * descriptor again, then loops until the end or one byte past the limit. A write goes through
 * create, write, close and commit of one object, whose temporary name and failure flag decide what
 * commit may do and what the destructor removes. The version for several files finishes all the
 * temporaries before the first rename and keeps hard links for undoing. Failures become messages
 * that begin with the file's name.
 */
#include "console/Files.h"

#include "console/Utf8.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>

namespace console {
namespace {

std::string nameFor(const std::string& path, std::string_view shownName) {
    return shownName.empty() ? path : std::string(shownName);
}

// Sets the kind and builds the message in one step, so that the two agree. A null `failure` means
// that the caller wants the message alone.
Error failWith(ReadFailure* failure, ReadFailure kind, const std::string& name, std::string_view reason) {
    if (failure != nullptr) {
        *failure = kind;
    }
    return fail(name + ": " + std::string(reason));
}

// A file that is not a regular one, refused before it is read (a FIFO or a device could block
// or never end).
Error failForKind(ReadFailure* failure, mode_t mode, const std::string& name) {
    if (S_ISDIR(mode)) {
        return failWith(failure, ReadFailure::folder, name, "is a folder, not a file");
    }
    if (S_ISFIFO(mode)) {
        return failWith(failure, ReadFailure::fifo, name, "is a FIFO, not a file");
    }
    if (S_ISSOCK(mode)) {
        return failWith(failure, ReadFailure::socket, name, "is a socket, not a file");
    }
    // What is left is taken for a character or block device. Callers rule out regular files first,
    // since one would be called a device here too.
    return failWith(failure, ReadFailure::device, name, "is a device, not a file");
}

// Also words the failures of stat, fstat and fcntl. The error number comes in as a value because
// errno may change with the next library call.
Error failForOpenError(ReadFailure* failure, int error, const std::string& name) {
    switch (error) {
        case ENOENT: return failWith(failure, ReadFailure::missing, name, "does not exist");
        case ENOTDIR:
            return failWith(failure, ReadFailure::missing, name,
                            "does not exist (a part of its path is not a folder)");
        case EACCES:
        case EPERM:
            return failWith(failure, ReadFailure::unreadable, name, "cannot be read (permission denied)");
        case EIO: return failWith(failure, ReadFailure::ioError, name, "could not be read (I/O error)");
        default:
            return failWith(failure, ReadFailure::unreadable, name,
                            std::string("cannot be read (") + std::strerror(error) + ")");
    }
}

Error failOverLimit(ReadFailure* failure, std::size_t limit, const std::string& name) {
    return failWith(failure, ReadFailure::tooLarge, name,
                    "is over the limit of " + std::to_string(limit) + " bytes for this file");
}

std::string writeErrorText(int error) {
    return error == ENOSPC ? "no space left on the disk" : std::strerror(error);
}

// The folder part of a path, "." when there is none.
std::string folderOf(const std::string& path) {
    // For "/a.txt" the slash is at 0 and the text before it is empty, so the root has a case of
    // its own; "dir/a.txt" gives "dir".
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A name no file has yet, beside `path`, hidden so that listings do not show it while it lives.
std::string temporaryNameBeside(const std::string& path) {
    // One generator per thread, seeded on its first use there, so threads need no lock.
    thread_local std::mt19937_64 random{std::random_device{}()};
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string suffix(8, 'x');
    for (char& c : suffix) {
        // The array ends in a zero byte, which the - 1 leaves out: 63 bytes, 62 characters to pick
        // from.
        c = letters[random() % (sizeof letters - 1)];
    }
    const std::size_t slash = path.find_last_of('/');
    // Keeps the slash: "out/a.txt" becomes "out/.a.txt." and eight random characters. Staying in
    // the folder matters because rename and link do not work across file systems.
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + base + "." + suffix;
}

// A file's name is stored in its folder, so after a rename the folder needs a sync of its own for
// the new name to reach the disk.
void syncFolderOf(const std::string& path) {
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);  // best effort: some file systems refuse to sync a folder
        ::close(fd);
    }
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        // release() leaves `other` holding -1, so one owner closes the descriptor. A second close
        // could hit a number already reused for another file.
        fd_ = other.release();
    }
    return *this;
}

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

Status FileDescriptor::close(std::string_view name) {
    if (fd_ < 0) {
        return {};
    }
    // On Linux the descriptor is gone even when close is interrupted: no retry.
    if (::close(release()) != 0 && errno != EINTR) {
        return writeError(name, errno);
    }
    return {};
}

CFile& CFile::operator=(CFile&& other) noexcept {
    if (this != &other) {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
        file_ = other.release();
    }
    return *this;
}

CFile::~CFile() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

Status CFile::close(std::string_view name) {
    if (file_ == nullptr) {
        return {};
    }
    std::FILE* file = release();
    // An error from an earlier write marks the stream but need not leave its reason in errno.
    // Starting from 0 keeps a stale errno out of the message, which then says just "write error".
    errno = 0;
    const bool flushed = std::fflush(file) == 0 && std::ferror(file) == 0;
    const int flushError = errno;
    // The stream is released even when the flush failed. The flush's errno is saved above because
    // fclose may overwrite it.
    const bool closed = std::fclose(file) == 0;
    if (!flushed || !closed) {
        const int error = !flushed ? flushError : errno;
        return fail(std::string(name) + ": cannot be written (" +
                    (error != 0 ? writeErrorText(error) : std::string("write error")) + ")");
    }
    return {};
}

Result<FileDescriptor> openFileForReading(const std::string& path, ReadFailure* failure,
                                          std::string_view shownName) {
    const std::string name = nameFor(path, shownName);
    if (failure != nullptr) {
        *failure = ReadFailure::none;
    }
    // Looked at before opening: opening some devices already acts on them.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return failForOpenError(failure, errno, name);
    }
    if (!S_ISREG(st.st_mode)) {
        return failForKind(failure, st.st_mode, name);
    }
    // Non-blocking, so that a file replaced by a FIFO meanwhile cannot make the open wait.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.isOpen()) {
        return failForOpenError(failure, errno, name);
    }
    // The path may lead to another file by now, so the kind is checked again on the descriptor,
    // which stays with the file that was opened.
    if (::fstat(fd.get(), &st) != 0) {
        return failForOpenError(failure, errno, name);
    }
    if (!S_ISREG(st.st_mode)) {
        return failForKind(failure, st.st_mode, name);
    }
    // O_NONBLOCK was wanted for the open alone. Clearing that one bit keeps the other flags and
    // gives the caller ordinary blocking reads.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return failForOpenError(failure, errno, name);
    }
    return fd;
}

Result<std::string> readWholeFile(const std::string& path, std::size_t limit, ReadFailure* failure,
                                  std::string_view shownName) {
    Result<FileDescriptor> fd = openFileForReading(path, failure, shownName);
    if (!fd) {
        return fail(fd.error());
    }
    const std::string name = nameFor(path, shownName);
    struct stat st {};
    // Refuses a file known to be too large before reading any of it. One that reports too small a
    // size, or grows meanwhile, is caught in the loop.
    if (::fstat(fd->get(), &st) == 0 && static_cast<std::uintmax_t>(st.st_size) > limit) {
        return failOverLimit(failure, limit, name);
    }
    std::string bytes;
    // The size given is only a hint (files under /proc say 0): read until the end, or one byte
    // past the limit.
    bytes.reserve(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), limit) + 1);
    char buffer[65536];
    for (;;) {
        // `bytes` is never longer than `limit` here, so the subtraction cannot wrap. With a limit
        // of 10 and 10 bytes read, room is 0 and one more byte is asked for: getting none means
        // the file ends exactly at the limit, getting one means it is too long.
        const std::size_t room = limit - bytes.size();
        const std::size_t wanted = room >= sizeof buffer ? sizeof buffer : room + 1;
        const ssize_t n = ::read(fd->get(), buffer, wanted);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Saved first, as building the message may change errno.
            const int error = errno;
            return failWith(failure, ReadFailure::ioError, name,
                            error == EIO ? std::string("could not be read (I/O error)")
                                         : std::string("could not be read (") + std::strerror(error) + ")");
        }
        if (n == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (bytes.size() > limit) {
            return failOverLimit(failure, limit, name);
        }
    }
    return bytes;
}

AtomicFile::AtomicFile(std::string path, std::string temporary, FileDescriptor fd, WriteOptions options)
    : path_(std::move(path)), temporary_(std::move(temporary)), fd_(std::move(fd)), options_(options) {}

// A moved-from string may still hold its text, so the temporary's name is explicitly swapped for
// an empty one. Otherwise the destructor of `other` would remove the file that this object now
// owns.
AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : path_(std::move(other.path_)),
      temporary_(std::exchange(other.temporary_, {})),
      fd_(std::move(other.fd_)),
      options_(other.options_),
      failed_(other.failed_) {}

AtomicFile& AtomicFile::operator=(AtomicFile&& other) noexcept {
    if (this != &other) {
        // Our own temporary goes first: once its name is overwritten nothing could remove it.
        discard();
        path_ = std::move(other.path_);
        temporary_ = std::exchange(other.temporary_, {});
        fd_ = std::move(other.fd_);
        options_ = other.options_;
        failed_ = other.failed_;
    }
    return *this;
}

AtomicFile::~AtomicFile() { discard(); }

// An empty `temporary_` means there is nothing to remove, so this may run again, and after a
// commit it leaves the finished file alone. The result of the close is ignored, since the bytes
// are being thrown away.
void AtomicFile::discard() noexcept {
    fd_ = FileDescriptor();
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

Result<AtomicFile> AtomicFile::create(const std::string& path, WriteOptions options) {
    // stat follows links, so a link to a folder is refused as well.
    if (isFolder(path)) {
        return fail(path + ": is a folder, not a file");
    }
    // The rename would put a device, FIFO or socket aside for the file (run as root, even
    // /dev/null), where its users expect it.
    if (struct stat st{}; ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        return failForKind(nullptr, st.st_mode, path);
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temporary = temporaryNameBeside(path);
        // Created by us alone: an existing file or link of that name makes us pick another name.
        FileDescriptor fd(::open(temporary.c_str(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600));
        if (!fd.isOpen()) {
            // Only a name already taken is worth another try. Other errors, such as a missing
            // folder, would come back for every name.
            if (errno == EEXIST) {
                continue;
            }
            return writeError(path, errno);
        }
        // The object takes over the temporary before the next step, so that a failing fchmod
        // removes it on return. fchmod is needed because open creates the file with 0600 and
        // applies the umask, while fchmod sets the mode exactly.
        AtomicFile file(path, std::move(temporary), std::move(fd), options);
        if (::fchmod(file.fd_.get(), options.mode) != 0) {
            return writeError(path, errno);
        }
        return file;
    }
    return fail(path + ": cannot be written (no free temporary name beside it)");
}

Status AtomicFile::write(std::string_view bytes) {
    if (!fd_.isOpen()) {
        failed_ = true;
        return fail(path_ + ": cannot be written (already closed)");
    }
    Status written = writeAll(fd_.get(), bytes, path_);
    // The flag is never cleared by a later success: a file with a gap in it must not be committed,
    // even if the caller ignored the failed write.
    failed_ = failed_ || !written;
    return written;
}

Status AtomicFile::close() {
    if (!fd_.isOpen()) {
        // Closing twice is fine, but a closed file that has failed reports the failure again.
        return failed_ ? Status(fail(path_ + ": cannot be written (an earlier write failed)")) : Status();
    }
    // fsync needs the open descriptor, so it comes before the close. When it fails the descriptor
    // stays open, and `failed_` keeps a later commit from going through.
    if (options_.sync && ::fsync(fd_.get()) != 0) {
        failed_ = true;
        return writeError(path_, errno);
    }
    Status closed = fd_.close(path_);
    failed_ = failed_ || !closed;
    return closed;
}

Status AtomicFile::commit() {
    if (temporary_.empty()) {
        return fail(path_ + ": cannot be written (already committed or removed)");
    }
    // Closing comes before the rename because some write errors show only at the close, when the
    // old file is still in place.
    if (Status closed = close(); !closed) {
        return closed;
    }
    // close() can succeed after a write that failed, so the flag is checked separately.
    if (failed_) {
        return fail(path_ + ": cannot be written (an earlier write failed)");
    }
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
        // isFolder calls stat, which may change errno before the message is built.
        const int error = errno;
        if (error == EISDIR || isFolder(path_)) {
            return fail(path_ + ": is a folder, not a file");
        }
        return fail(path_ + ": cannot be put in place (" + std::strerror(error) + ")");
    }
    // The name now belongs to nobody: emptying it stops the destructor from unlinking it and makes
    // a second commit fail.
    temporary_.clear();
    if (options_.sync) {
        syncFolderOf(path_);
    }
    return {};
}

// A return after a failed write or commit drops `file`, and its destructor removes the temporary.
Status writeFileAtomically(const std::string& path, std::string_view bytes, WriteOptions options) {
    Result<AtomicFile> file = AtomicFile::create(path, options);
    if (!file) {
        return fail(file.error());
    }
    if (Status written = file->write(bytes); !written) {
        return written;
    }
    return file->commit();
}

Status writeFilesAtomically(const std::vector<std::pair<std::string, std::string>>& files,
                            WriteOptions options) {
    for (const auto& file : files) {
        if (isFolder(file.first)) {
            return fail(file.first + ": is a folder, not a file");
        }
    }
    // Owns the finished temporaries. A return before the renames destroys the vector and with it
    // every temporary made so far.
    std::vector<AtomicFile> written;
    written.reserve(files.size());
    for (const auto& [path, bytes] : files) {
        Result<AtomicFile> file = AtomicFile::create(path, options);
        if (!file) {
            return fail(file.error());
        }
        if (Status ok = file->write(bytes); !ok) {
            return ok;
        }
        // Closing now brings out late write errors before anything is replaced, and keeps a long
        // list from using up the descriptors.
        if (Status ok = file->close(); !ok) {
            return ok;
        }
        written.push_back(std::move(file).value());
    }
    // A hard link to each file about to be replaced, so that a rename failing part way can put
    // the earlier ones back. Where links cannot be made the file is replaced without one.
    std::vector<std::string> backups(files.size());
    auto removeBackups = [&backups] {
        for (const std::string& backup : backups) {
            if (!backup.empty()) {
                ::unlink(backup.c_str());
            }
        }
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        struct stat st {};
        if (::lstat(files[i].first.c_str(), &st) != 0) {
            // Nothing has this name yet, so its backup stays empty, and undoing means removing the
            // new file.
            continue;
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string backup = temporaryNameBeside(files[i].first);
            if (::link(files[i].first.c_str(), backup.c_str()) == 0) {
                backups[i] = std::move(backup);
                break;
            }
            // EEXIST means that the random name was taken, and another is tried.
            if (errno != EEXIST) {
                break;
            }
        }
    }
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (Status renamed = written[i].commit(); !renamed) {
            // Files before `i` have been replaced and are undone; file `i` and those after it
            // still have their old contents. Their temporaries go when `written` is destroyed.
            for (std::size_t j = 0; j < i; ++j) {
                const std::string& path = files[j].first;
                if (!backups[j].empty()) {
                    if (::rename(backups[j].c_str(), path.c_str()) == 0) {
                        // The backup's name went with the rename, so removeBackups must skip it.
                        backups[j].clear();
                    }
                } else {
                    ::unlink(path.c_str());
                }
            }
            removeBackups();
            return renamed;
        }
    }
    removeBackups();
    return {};
}

Error writeError(std::string_view name, int error) {
    return fail(std::string(name) + ": cannot be written (" + writeErrorText(error) + ")");
}

// write may take only part of the bytes: with 10 to write and 4 taken, the next call starts at
// data + 4 with 6 left. The count is stored on failure too, so a caller can tell how far it got.
int writeFully(int fd, const char* data, std::size_t size, std::size_t* written) noexcept {
    std::size_t done = 0;
    int error = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;  // a write that takes nothing would never end
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (written) *written = done;
    return error;
}

Status writeAll(int fd, std::string_view bytes, std::string_view name) {
    if (const int error = writeFully(fd, bytes.data(), bytes.size())) {
        return writeError(name, error);
    }
    return {};
}

std::string visibleText(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    auto escapeByte = [&shown](unsigned char c) {
        // The high half comes first: byte 0x1b gives hex[1] and hex[11], shown as \x1b.
        shown += "\\x";
        shown += hex[c >> 4];
        shown += hex[c & 15];
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c == '\t') {
                shown += "\\t";
            } else if (c == '\n') {
                shown += "\\n";
            } else if (c == '\r') {
                shown += "\\r";
            } else if (c < 0x20 || c == 0x7f) {
                escapeByte(c);
            } else {
                shown += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        const Utf8Character character = decodeUtf8(text, i);
        // Escapes just this byte and tries again at the next one, so a broken sequence does not
        // swallow the good text after it.
        if (character.length == 0) {
            escapeByte(c);
            ++i;
            continue;
        }
        if (character.code <= 0x9f) {
            // A C1 control: terminals act on these as on ESC sequences.
            shown += "\\u00";
            shown += hex[character.code >> 4];
            shown += hex[character.code & 15];
        } else {
            shown.append(text.substr(i, character.length));
        }
        i += character.length;
    }
    return shown;
}

}  // namespace console
