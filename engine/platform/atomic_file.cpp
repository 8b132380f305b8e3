/*
 * Replaces files whole and reads them within a size limit. A write goes to a temporary file that
 * is synced and then renamed over the target, so the target's name leads to the old content or the
 * complete new one. A read checks type and size first, then makes sure nothing follows the bytes
 * it took.
 */
#include "engine/platform/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>

namespace cv {

namespace {

// Returns false so that a caller can report and return in one statement; a null `error` is
// allowed.
bool Fail(std::string* error, const std::filesystem::path& file, const std::string& what) {
    if (error) *error = file.string() + ": " + what;
    return false;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         std::string* error) {
    // A unique temporary name, so two writers never share one.
    std::random_device rd;
    // The temporary file sits in the target's folder because rename cannot cross file systems.
    std::filesystem::path tmp = file;
    tmp += ".tmp" + std::to_string(rd());
    // O_EXCL fails if the name exists, even as a symlink. The 0600 mode stays with the file after
    // the rename.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return Fail(error, file, std::string("cannot write: ") + std::strerror(errno));
    auto abandon = [&](const char* doing) {
        // Copied first, since close and unlink may change errno.
        std::string why = std::strerror(errno);
        ::close(fd);
        ::unlink(tmp.c_str());
        return Fail(error, file, std::string(doing) + ": " + why);
    };
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon("cannot write");
        }
        // A write may take only part of the bytes; the loop goes on from there.
        done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete content.
    if (::fsync(fd) != 0) return abandon("cannot sync");
    // `abandon` is not used here because it would close the descriptor a second time.
    if (::close(fd) != 0) {
        std::string why = std::strerror(errno);
        ::unlink(tmp.c_str());
        return Fail(error, file, "cannot write: " + why);
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        std::string why = std::strerror(errno);
        ::unlink(tmp.c_str());
        return Fail(error, file, "cannot move into place: " + why);
    }
    // The rename itself lasts once the folder is synced.
    std::filesystem::path dir = file.parent_path().empty() ? "." : file.parent_path();
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::optional<std::string> ReadFileBounded(const std::filesystem::path& file, uintmax_t maxBytes,
                                           std::string* error) {
    std::error_code ec;
    auto st = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(st)) {
        Fail(error, file, "no such file");
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(st)) {
        Fail(error, file, "not a regular file");
        return std::nullopt;
    }
    uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > maxBytes) {
        Fail(error, file, "larger than " + std::to_string(maxBytes) + " bytes");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string s(static_cast<size_t>(size), '\0');
    if (!in || !in.read(s.data(), static_cast<std::streamsize>(s.size()))) {
        Fail(error, file, "cannot read");
        return std::nullopt;
    }
    // Grew while being read: refuse rather than trust half of it.
    if (in.peek() != std::char_traits<char>::eof()) {
        Fail(error, file, "larger than " + std::to_string(maxBytes) + " bytes");
        return std::nullopt;
    }
    return s;
}

}  // namespace cv
