/*
 * Reads whole files under a size cap and writes files with each system call checked, over plain
 * POSIX descriptors. The reader opens first and then judges the open descriptor, so the kind and
 * size it checks belong to the very file it reads. The writer keeps its first failure as state
 * that turns later writes and syncs into no-ops, so a caller may run open, write, sync and close
 * in order and look only at the result of close. Whole-file replacement builds on that writer: it
 * fills a neighbouring temporary file and renames it over the target only after close reports
 * success.
 */
#include "engine/core/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hex {

namespace fs = std::filesystem;

namespace {

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string systemReason(int err) {
    return std::strerror(err);
}

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

// A unit is used only when it divides the size exactly, so the text never rounds: 65536 gives "64
// KB", while 1536 stays "1536 bytes".
std::string byteSizeText(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + " bytes";
}

std::string nonRegularKind(const fs::path& file) {
    struct stat st {};
    // Any stat failure, not just a missing file, yields the empty string, so an empty result does
    // not prove that the path is usable.
    if (::stat(file.c_str(), &st) != 0) return {};
    return S_ISREG(st.st_mode) ? std::string() : kindOf(st.st_mode);
}

ReadResult readFileLimited(const fs::path& file, std::size_t limit, std::string_view what, std::string& out,
                           std::string& error) {
    out.clear();
    const std::string name = file.string();
    // Opened without blocking: a FIFO with nobody writing to it would hold the game at its start.
    Descriptor d{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (d.fd < 0) {
        const int err = errno;
        error = name + ": cannot be read (" + systemReason(err) + ")";
        // Only ENOENT counts as Missing; a file that exists but denies access is Refused.
        return err == ENOENT ? ReadResult::Missing : ReadResult::Refused;
    }
    struct stat st {};
    if (::fstat(d.fd, &st) != 0) {
        error = name + ": cannot be read (" + systemReason(errno) + ")";
        return ReadResult::Refused;
    }
    if (!S_ISREG(st.st_mode)) {
        error = name + ": is " + kindOf(st.st_mode) + ", not a file";
        return ReadResult::Refused;
    }
    const std::string tooLarge =
        name + ": is larger than " + byteSizeText(limit) + ", the most " + std::string(what) + " may be";
    if (std::uintmax_t(st.st_size) > limit) {
        error = tooLarge;
        return ReadResult::Refused;
    }
    // The size may change while it is read: at most one byte past the limit is taken, to tell.
    out.resize(std::size_t(st.st_size));
    std::size_t have = 0;
    for (;;) {
        // A full buffer must grow before the next read, since a read of zero bytes would look like
        // the end of the file. With a limit of 1000 and a 1000-byte file, it grows to 1001 and the
        // next read returns 0, so the file passes; if a 1001st byte arrives, the loop stops and
        // the file is refused.
        if (have == out.size()) {
            if (out.size() > limit) break;
            out.resize(std::min(limit + 1, out.size() + 65536));
        }
        const ssize_t n = ::read(d.fd, out.data() + have, out.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = name + ": cannot be read (" + systemReason(errno) + ")";
            out.clear();
            return ReadResult::Refused;
        }
        if (n == 0) break;
        have += std::size_t(n);
    }
    out.resize(have);
    if (have > limit) {
        error = tooLarge;
        out.clear();
        return ReadResult::Refused;
    }
    return ReadResult::Ok;
}

// ---------------------------------------------------------------- writing

OutputFile::~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
}

void OutputFile::fail(int err) {
    if (!error_.empty()) return;
    reason_ = systemReason(err);
    error_ = "cannot write " + file_.string() + " (" + reason_ + ")";
}

bool OutputFile::open(const fs::path& file) {
    // Reusing the object drops the earlier file's failure, so call close() first if its result
    // matters.
    if (fd_ >= 0) close();
    file_ = file;
    error_.clear();
    reason_.clear();
    fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd_ < 0) {
        fail(errno);
        return false;
    }
    return true;
}

void OutputFile::write(std::string_view bytes) {
    if (fd_ < 0 || failed()) return;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
            return;
        }
        // Without this exit a write that accepts nothing would loop for ever; it is reported as a
        // full disk.
        if (n == 0) {
            fail(ENOSPC);
            return;
        }
        bytes.remove_prefix(std::size_t(n));
    }
}

void OutputFile::sync() {
    if (fd_ < 0 || failed()) return;
    // A file that cannot be synced (a pipe, a terminal, /dev/null) has nothing on a disk to lose.
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) fail(errno);
}

bool OutputFile::close() {
    if (fd_ >= 0) {
        if (::close(fd_) != 0 && errno != EINTR) fail(errno);
        // The descriptor is given up even when closing failed, so the destructor cannot close a
        // number that may since belong to another file.
        fd_ = -1;
    }
    return !failed();
}

std::string replaceFileWhole(const fs::path& file, std::string_view bytes) {
    std::error_code ec;
    // Through a symbolic link (a settings file kept among one's dotfiles) to the file it names.
    fs::path target = file;
    for (int links = 0; fs::is_symlink(target, ec); ++links) {
        // Sixteen links are followed; a seventeenth, or a cycle, ends with ELOOP.
        if (links == 16) return "cannot write " + file.string() + " (" + systemReason(ELOOP) + ")";
        const fs::path to = fs::read_symlink(target, ec);
        if (ec) return "cannot write " + file.string() + " (" + ec.message() + ")";
        // A relative link counts from the folder holding it: "a/link" naming "b/f" becomes
        // "a/b/f".
        target = to.is_absolute() ? to : target.parent_path() / to;
    }
    if (const std::string kind = nonRegularKind(target); !kind.empty())
        return "cannot write " + file.string() + ": it is " + kind + ", not a file";
    // The error code is not checked here, because a folder that could not be made shows up as a
    // failed open below.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    fs::path temporary = target;
    // Staying in the target's folder keeps both names on one file system, which rename needs.
    temporary += ".new";
    OutputFile out;
    if (out.open(temporary)) {
        out.write(bytes);
        out.sync();
    }
    if (!out.close()) {
        ::unlink(temporary.c_str());
        return "cannot write " + file.string() + " (" + out.reason() + ")";
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        // Saved first, since unlink may overwrite errno.
        const int err = errno;
        ::unlink(temporary.c_str());
        return "cannot write " + file.string() + " (" + systemReason(err) + ")";
    }
    // The rename itself reaches the disk with the folder.
    if (const Descriptor dir{::open(target.has_parent_path() ? target.parent_path().c_str() : ".",
                                    O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
        dir.fd >= 0)
        ::fsync(dir.fd);
    return {};
}

} // namespace hex
