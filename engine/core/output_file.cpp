/*
 * Writes files so that a reader finds either the old content or the complete new one. UserOutput
 * gathers data in memory, flushes it to a temporary file beside the target, and Commit syncs that
 * file and renames it into place. Standard streams, devices and the AsItGoes mode are written
 * directly, which an empty temp_ marks. The expected order is Open, Write, then Commit; an output
 * destroyed while still open is abandoned. WriteOwnFile does the same job for a plain name inside
 * one folder, without following a link at that name.
 */
#include "engine/core/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace cv {
namespace fs = std::filesystem;

namespace {

std::string Reason(int err) {
    return std::strerror(err);
}

// A name no other writer picks: pid plus a per-process counter.
std::string TempName(const std::string& base) {
    // Atomic, so threads writing at the same time get different numbers. For "a.txt" in process 42
    // the first name is ".a.txt.tmp-42-0".
    static std::atomic<unsigned> counter{0};
    return "." + base + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// Device and inode together identify a file whatever path led to it. A closed descriptor fails
// fstat and counts as no match.
bool SameFile(const struct stat& a, int fd) {
    struct stat b {};
    return ::fstat(fd, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Follows symlinks one link at a time, so a dangling link yields the name its
// target will have. Empty with errno set on a loop or a read failure.
fs::path ResolveLinks(fs::path p) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        // A name that does not exist also ends the walk, so a new file's path comes back
        // unchanged.
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        std::string buf(4096, '\0');
        ssize_t n = ::readlink(p.c_str(), buf.data(), buf.size());
        if (n < 0) return {};
        buf.resize(size_t(n));
        fs::path next(buf);
        // A relative target counts from the link's own folder: /a/link pointing to ../b becomes
        // /a/../b.
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    errno = ELOOP;
    return {};
}

// The rename itself lasts once the folder is synced.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Syncing the folder is best effort, since the rename has already happened by then.
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// write may accept only part of the data, so the loop moves on by what was taken. An interrupted
// call is retried, and a return of zero, which sets no errno, is reported as a full disk.
bool WriteAll(int fd, const char* data, size_t size, int& err) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err = n < 0 ? errno : ENOSPC;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

UserOutput::~UserOutput() {
    if (is_open()) Abandon();
}

void UserOutput::Fail(const std::string& reason) {
    // Keeps the first reason, so a later failure during cleanup does not hide the cause.
    if (error_.empty()) error_ = path_.string() + ": " + reason;
}

bool UserOutput::Open(const fs::path& path, Mode how) {
    if (is_open()) Abandon();
    path_ = path;
    error_.clear();
    buffer_.clear();
    temp_.clear();
    owns_fd_ = true;
    struct stat st {};
    bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        Fail("is a folder");
        return false;
    }
    if (exists) {
        // Our own stdout or stderr, however it was named: write through the
        // descriptor so what was printed before is kept.
        for (int own : {STDOUT_FILENO, STDERR_FILENO})
            if (SameFile(st, own)) {
                fd_ = own;
                // Close must leave the process's own stdout or stderr open.
                owns_fd_ = false;
                target_ = path;
                return true;
            }
    }
    if (exists && !S_ISREG(st.st_mode)) {
        // Devices and pipes are written in place, because a rename would replace the node itself
        // with a regular file.
        fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) {
            Fail(Reason(errno));
            return false;
        }
        target_ = path;
        return true;
    }
    // Renaming onto the resolved name keeps the user's symlink and replaces the file it points to.
    target_ = ResolveLinks(path);
    if (target_.empty()) {
        Fail(Reason(errno));
        return false;
    }
    if (how == Mode::AsItGoes) {
        fd_ = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd_ < 0) {
            Fail(Reason(errno));
            return false;
        }
        return true;
    }
    // The temporary file shares the target's folder because rename cannot cross file systems.
    fs::path folder = target_.parent_path().empty() ? fs::path(".") : target_.parent_path();
    mode_t mode = 0666;  // less the umask, as for any new file
    if (exists) mode = st.st_mode & 07777;
    for (int tries = 0; tries < 100 && fd_ < 0; ++tries) {
        temp_ = folder / TempName(target_.filename().string());
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        // A taken name is worth another try with the next counter value; other errors would just
        // repeat.
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        Fail(Reason(errno));
        temp_.clear();
        return false;
    }
    // The umask limits the mode given to open, so the old file's permissions are set afterwards:
    // with umask 022, an old 0664 would otherwise become 0644.
    if (exists) (void)::fchmod(fd_, mode);
    return true;
}

void UserOutput::Write(std::string_view data) {
    if (is_open() && ok()) buffer_.append(data);
}

bool UserOutput::Flush() {
    if (!is_open() || !ok()) return ok();
    int err = 0;
    if (!WriteAll(fd_, buffer_.data(), buffer_.size(), err)) Fail(Reason(err));
    // The buffer is emptied after a failure too, so the same bytes are not written twice.
    buffer_.clear();
    return ok();
}

void UserOutput::Close() {
    // A delayed write error may surface only at close, so it counts as a failure. The descriptor
    // is forgotten either way and never closed twice.
    if (fd_ >= 0 && owns_fd_ && ::close(fd_) != 0 && errno != EINTR) Fail(Reason(errno));
    fd_ = -1;
}

bool UserOutput::Commit() {
    if (!is_open()) {
        if (ok()) Fail("not open");
        return false;
    }
    Flush();
    // A regular file must reach the disk before it replaces the old one.
    if (ok() && !temp_.empty() && ::fsync(fd_) != 0) Fail(Reason(errno));
    // Closing comes before the rename so that an error reported here still leaves the old file in
    // place.
    Close();
    if (!temp_.empty()) {
        if (ok() && ::rename(temp_.c_str(), target_.c_str()) != 0) Fail(Reason(errno));
        if (!ok()) ::unlink(temp_.c_str());
        if (ok()) SyncFolder(target_.parent_path());
        temp_.clear();
    }
    return ok();
}

// Removes the temporary file and leaves the target as it was. In the direct modes, data already
// flushed stays written.
void UserOutput::Abandon() {
    buffer_.clear();
    Close();
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

bool WriteUserOutput(const fs::path& path, std::string_view data, std::string* error) {
    UserOutput out;
    if (out.Open(path)) {
        out.Write(data);
        out.Commit();
    }
    if (!out.ok() && error) *error = out.error();
    return out.ok();
}

bool WriteOwnFile(const fs::path& folder, const std::string& name, std::string_view data,
                  bool replace, std::string* error) {
    const fs::path shown = folder / name;
    auto fail = [&](int err) {
        if (error) *error = shown.string() + ": " + Reason(err);
        return false;
    };
    // The name must be a single path component, so the file cannot land outside the folder.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return fail(EINVAL);
    // Later steps go through this descriptor, so they stay in the same folder even if its path is
    // renamed meanwhile.
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return fail(errno);
    std::string temp;
    int fd = -1;
    for (int tries = 0; tries < 100 && fd < 0; ++tries) {
        temp = TempName(name);
        fd =
            ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        // Saved first because close may overwrite errno.
        int err = errno;
        ::close(dir);
        return fail(err);
    }
    int err = 0;
    bool good = WriteAll(fd, data.data(), data.size(), err);
    if (good && ::fsync(fd) != 0) good = false, err = errno;
    if (::close(fd) != 0 && good) good = false, err = errno;
    if (good) {
        // Rename overwrites an existing name, while linkat fails if the name is taken, which is
        // how a file is created without replacing one.
        if (replace) {
            // Renames onto the name itself: a symlink there is replaced.
            if (::renameat(dir, temp.c_str(), dir, name.c_str()) != 0) good = false, err = errno;
        } else if (::linkat(dir, temp.c_str(), dir, name.c_str(), 0) != 0) {
            // linkat never follows `name`; EEXIST also covers a dangling link.
            err = errno;
            struct stat st {};
            if (err == EEXIST || ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
                good = false, err = EEXIST;
            else if (::renameat(dir, temp.c_str(), dir, name.c_str()) != 0)
                good = false, err = errno;  // no hard links here (FAT, some FUSE mounts)
            else
                temp.clear();
        }
    }
    // After linkat the data has two names, so the temporary one goes even on success. After a
    // successful rename it is already gone.
    if ((!good || !replace) && !temp.empty()) ::unlinkat(dir, temp.c_str(), 0);
    if (good) (void)::fsync(dir);
    ::close(dir);
    if (!good) return fail(err);
    return true;
}

}  // namespace cv
