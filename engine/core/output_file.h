#pragma once
// Files written to a path someone else chose (`--dump-state`, `--record`,
// `--screenshot`, exports), and files the game keeps in its own folders.
//
// UserOutput, for a path given by the user:
//   - a new name or a regular file is written to a temporary file beside it
//     and renamed over it on Commit(), so readers never see half a file;
//   - a symlink is followed and its target written (the link stays a link);
//   - a device, FIFO or other non-regular file is written in place and never
//     renamed over (`--dump-state /dev/stdout` prints the dump);
//   - the process's own stdout or stderr is written through the open
//     descriptor, so a redirect keeps what was printed before.
// Opened AsItGoes (a recording), a regular file is written in place instead,
// each Flush() reaching it, so a killed run leaves what it wrote so far.
// A failed or short write is kept as the first error ("PATH: reason"); every
// later call is a no-op and Commit() returns false.
//
// WriteOwnFile, for the game's own files (caches, screenshots, saved games):
// atomic inside the named folder, never following a symlink out of it; the
// name itself is replaced (or, with `replace` false, never taken if present).

#include <filesystem>
#include <string>
#include <string_view>

namespace cv {

class UserOutput {
  public:
    UserOutput() = default;
    ~UserOutput();  // an uncommitted temporary file is removed
    UserOutput(const UserOutput&) = delete;
    UserOutput& operator=(const UserOutput&) = delete;

    enum class Mode { Whole, AsItGoes };
    // False (see error()) when the target cannot be opened. A FIFO blocks
    // here until a reader opens it.
    bool Open(const std::filesystem::path& path, Mode mode = Mode::Whole);
    bool is_open() const { return fd_ >= 0; }
    // Buffered; written out by Flush() or Commit().
    void Write(std::string_view data);
    bool Flush();
    // Flushes, closes and moves the file into place. False on any failure.
    bool Commit();
    // Drops the temporary file (a device, FIFO or AsItGoes file keeps what was
    // written).
    void Abandon();

    bool ok() const { return error_.empty(); }
    // "PATH: reason" of the first failure, else empty.
    const std::string& error() const { return error_; }
    const std::filesystem::path& path() const { return path_; }

  private:
    void Fail(const std::string& reason);
    void Close();

    std::filesystem::path path_;    // as given
    std::filesystem::path target_;  // where the rename lands (symlinks resolved)
    std::filesystem::path temp_;    // empty when writing in place
    std::string buffer_;
    std::string error_;
    int fd_ = -1;
    bool owns_fd_ = true;
};

// The whole of `data` to `path` under UserOutput's rules. False with the
// reason in `error` ("PATH: reason").
bool WriteUserOutput(const std::filesystem::path& path, std::string_view data,
                     std::string* error = nullptr);

// `data` to `folder/name` atomically. The temporary file is made inside
// `folder` (never through a symlink) and renamed onto `name` there: a symlink
// at `name` is replaced, not followed. With `replace` false an existing
// `name` is kept and the call fails with EEXIST's reason. `name` must be a
// plain file name.
bool WriteOwnFile(const std::filesystem::path& folder, const std::string& name,
                  std::string_view data, bool replace, std::string* error = nullptr);

}  // namespace cv
