// Every file written on the user's say-so, against every kind of target: the
// target keeps its kind, the content arrives, and a failed write fails the run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/core/output_file.h"
#include "engine/platform/window.h"
#include "tests/support/run_game.h"

namespace fs = std::filesystem;

namespace {

// The numeric value becomes part of the work folder's name, so each flag and target pair gets its
// own folder.
enum class Target { NewFile, RegularFile, SymlinkToFile, Fifo, FullDevice };

// Has no default case, so compilers can warn when a new target is not named here; the last return
// is for values outside the enum.
const char* Name(Target t) {
    switch (t) {
        case Target::NewFile:
            return "new file";
        case Target::RegularFile:
            return "regular file";
        case Target::SymlinkToFile:
            return "symlink to a file";
        case Target::Fifo:
            return "FIFO";
        case Target::FullDevice:
            return "full device";
    }
    return "?";
}

// flag keeps its two leading dashes; the test skips them when it names a folder.
struct Flag {
    const char* flag;
    const char* run;     // the rest of the command line
    const char* starts;  // what the written bytes start with
    bool window;
};

// Each run is kept short, and `starts` is enough to tell the formats apart. The hex escape in the
// PNG entry ends at P, which is not a hex digit.
const Flag kFlags[] = {
    {"--dump-state", "--headless --frames 3", "{", false},
    {"--record",
     "--headless --frames 40 --fixed-dt 0.02 --assets " CV_TEST_FIXTURES
     "/app --input " CV_TEST_FIXTURES "/app/tap.jsonl",
     "{\"t\"", false},
    {"--screenshot", "--frames 2 --size 320x200 --no-vsync", "\x89PNG", true},
    {"--export-progress", "--headless", "GPv3:", false},
};

// Reads a FIFO while the game writes it; finish() returns everything read.
class FifoReader {
  public:
    // Without O_NONBLOCK this open would wait for a writer, and the game that is to write is
    // started only after the constructor returns.
    explicit FifoReader(const fs::path& p) {
        fd_ = ::open(p.c_str(), O_RDONLY | O_NONBLOCK);
        th_ = std::thread([this] {
            char buf[4096];
            for (;;) {
                // Read before the poll and the read, not after. If it was already set, the game
                // had ended before this read, so an empty result means nothing is left. Checked
                // afterwards, bytes that arrived in between could be lost.
                bool stop = done_.load();
                pollfd pf{fd_, POLLIN, 0};
                ::poll(&pf, 1, 5);
                // The descriptor does not block, so this gives -1 when a writer has the FIFO open
                // but has sent nothing, and 0 when there is no writer.
                ssize_t n = ::read(fd_, buf, sizeof buf);
                if (n > 0) {
                    got_.append(buf, size_t(n));
                    // Goes on even when stop is set, so everything still in the pipe is drained
                    // first.
                    continue;
                }
                if (stop) break;
                // After a writer closes, poll returns at once with a hang-up, so without this
                // sleep the loop would spin.
                if (n == 0) ::usleep(2000);  // no writer yet, or between writers
            }
        });
    }
    // Call it once, after the game has ended and before the reader is destroyed: destroying a
    // std::thread that was not joined terminates the program. The join also means got_ needs no
    // lock, as the thread is finished when it is read.
    std::string finish() {
        done_ = true;
        th_.join();
        ::close(fd_);
        return got_;
    }

  private:
    int fd_ = -1;
    std::atomic<bool> done_{false};
    std::string got_;
    // Declared last, so the flag and the buffer the thread uses are constructed before it and
    // destroyed after it.
    std::thread th_;
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Gives each test an empty folder named after the process and the test, so tests run in parallel
// do not share files. TearDown also runs after a failed ASSERT or a skip.
struct OutputTargets : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("cv_out_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

}  // namespace

TEST_F(OutputTargets, EveryOutputFlagAgainstEveryKindOfTarget) {
    const bool root = ::geteuid() == 0;
    for (const Flag& f : kFlags) {
        // Counts as a failure, not a skip, and the flags that need no window are still tried.
        if (f.window && !cv::DisplayAvailable()) {
            ADD_FAILURE() << "no display for " << f.flag << " (run under xvfb-run)";
            continue;
        }
        for (Target t : {Target::NewFile, Target::RegularFile, Target::SymlinkToFile, Target::Fifo,
                         Target::FullDevice}) {
            SCOPED_TRACE(std::string(f.flag) + " to a " + Name(t));
            // Skips the two dashes: --record to a FIFO, whose value is 3, works in `record-3`.
            fs::path work = dir / (std::string(f.flag + 2) + "-" + std::to_string(int(t)));
            fs::create_directories(work);
            fs::path out = work / "out";
            fs::path real = work / "real";
            switch (t) {
                case Target::NewFile:
                    break;
                case Target::RegularFile:
                    // The old text gives the check on the first bytes something to catch: if the
                    // game wrote nothing, or appended, the file would still begin with `old`.
                    std::ofstream(out) << "old content that is longer than nothing";
                    break;
                case Target::SymlinkToFile:
                    std::ofstream(real) << "old";
                    // The link's target is relative and is resolved from the link's own folder, so
                    // it means work/real.
                    fs::create_symlink("real", out);
                    break;
                case Target::Fifo:
                    ASSERT_EQ(::mkfifo(out.c_str(), 0600), 0);
                    break;
                case Target::FullDevice:
                    // This continue belongs to the loop over targets, so the run and its checks
                    // are left out as well.
                    if (!root) continue;  // mknod needs root; the other targets still run
                    // On Linux, character device 1:7 is the one behind /dev/full: writes to it
                    // fail with ENOSPC, the `No space left` expected below. A node in the work
                    // folder means a run that replaces its target does not touch the system's
                    // device.
                    ASSERT_EQ(::mknod(out.c_str(), S_IFCHR | 0600, ::makedev(1, 7)), 0);
                    break;
            }
            std::optional<FifoReader> reader;
            // Has to come before the run, because opening a FIFO for writing normally waits until
            // a reader has it open.
            if (t == Target::Fifo) reader.emplace(out);
            cvtest::GameRun r =
                cvtest::RunGame(std::string(f.run) + " --data-dir " + (work / "d").string() + " " +
                                f.flag + " " + out.string());
            // Joined before the skip and the ASSERT below, which leave the function and would
            // destroy a running thread.
            std::string got = reader ? reader->finish() : std::string();
            // GTEST_SKIP returns from the whole test, not only from this round of the loop.
            if (f.window && r.out.find("running headless") != std::string::npos)
                GTEST_SKIP() << r.out;
            struct stat st {};
            // lstat looks at the link itself; stat would follow it and report a regular file.
            ASSERT_EQ(::lstat(out.c_str(), &st), 0) << "the target is gone";
            switch (t) {
                case Target::NewFile:
                case Target::RegularFile:
                    EXPECT_EQ(r.code, 0) << r.out;
                    EXPECT_TRUE(S_ISREG(st.st_mode));
                    got = ReadAll(out);
                    break;
                case Target::SymlinkToFile:
                    EXPECT_EQ(r.code, 0) << r.out;
                    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced";
                    // Read from the file behind the link, to show that the content went through
                    // it.
                    got = ReadAll(real);
                    break;
                case Target::Fifo:
                    EXPECT_EQ(r.code, 0) << r.out;
                    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO was replaced";
                    break;
                case Target::FullDevice:
                    EXPECT_NE(r.code, 0) << r.out;
                    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device was replaced";
                    EXPECT_NE(r.out.find(out.string()), std::string::npos) << r.out;
                    EXPECT_NE(r.out.find("No space left"), std::string::npos) << r.out;
                    break;
            }
            // rfind with position 0 matches only at the very start. The full device is left out
            // because it keeps nothing that could be compared.
            if (t != Target::FullDevice) {
                EXPECT_EQ(got.rfind(f.starts, 0), 0u) << got.substr(0, 80);
            }
            for (const auto& e : fs::directory_iterator(work))
                EXPECT_EQ(e.path().filename().string().find(".out.tmp"), std::string::npos)
                    << "left behind: " << e.path();
        }
    }
}

// A recording reaches its file frame by frame: a run killed mid-way leaves
// what it recorded so far, in place, and it replays.
TEST_F(OutputTargets, AKilledRunLeavesItsRecordingSoFar) {
    const fs::path rec = dir / "rec.jsonl";
    // If the recording did not replace this line, the check on the first bytes would fail.
    std::ofstream(rec) << "old content\n";
    // exec makes the shell become env, which becomes the game, so the forked pid is the game's own
    // and the SIGKILL reaches it, not a shell in front of it. The run length is far beyond the
    // wait below.
    const std::string cmd =
        "exec env ASAN_OPTIONS=detect_leaks=0 " CV_BIN_DIR
        "/cindervault --headless --seconds 100000 --fixed-dt 0.02 --assets " CV_TEST_FIXTURES
        "/app --input " CV_TEST_FIXTURES "/app/tap.jsonl --data-dir " +
        (dir / "d").string() + " --record " + rec.string() + " >/dev/null 2>&1";
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child only starts the shell. If that fails it leaves through _exit, which skips the exit
    // handlers and stream buffers copied from the test process.
    if (pid == 0) {
        ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The script's last line is a key at 0.45 s; wait for it (a minute at most).
    std::string got;
    // 600 rounds of 100 ms make the minute. If the key never shows up the loop just ends, and the
    // check after the kill reports it.
    for (int i = 0; i < 600 && got.find("\"key\":\"3\"") == std::string::npos; ++i) {
        ::usleep(100000);
        got = ReadAll(rec);
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // If the game had already exited by itself the kill would change nothing, and the status would
    // show a normal exit.
    EXPECT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";
    // Read again once the process is gone, so no further write can follow.
    got = ReadAll(rec);
    EXPECT_EQ(got.rfind("{\"t\"", 0), 0u) << got;
    EXPECT_NE(got.find("\"key\":\"3\""), std::string::npos) << got;
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos)
            << "left behind: " << e.path();
    // 40 frames of 0.02 s cover 0.8 s, past the key at 0.45 s. A data folder of its own keeps the
    // killed run's state out of the replay.
    cvtest::GameRun r = cvtest::RunGame(
        "--headless --frames 40 --fixed-dt 0.02 --assets " CV_TEST_FIXTURES "/app --data-dir " +
        (dir / "d2").string() + " --input " + rec.string());
    EXPECT_EQ(r.code, 0) << r.out;
}

TEST_F(OutputTargets, TheDumpToStdoutIsPrinted) {
    cvtest::GameRun r = cvtest::RunGame("--headless --frames 2 --data-dir " + (dir / "d").string() +
                                        " --dump-state /dev/stdout");
    EXPECT_EQ(r.code, 0) << r.out;
    // After two frames the dump has to report frame 2, so it was taken at the end of the run.
    EXPECT_NE(r.out.find("\"frame\": 2"), std::string::npos) << r.out;
    struct stat st {};
    // Renaming a finished temporary file over this name would leave a regular file where the link
    // was.
    ASSERT_EQ(::lstat("/dev/stdout", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "/dev/stdout must stay a symlink";
}

TEST_F(OutputTargets, OwnFilesStayInTheirFolderAndNeverFollowALink) {
    fs::path own = dir / "own", outside = dir / "outside";
    fs::create_directories(own);
    std::ofstream(outside) << "not the game's";
    fs::create_symlink(outside, own / "cache.bin");
    std::string err;
    // The fourth argument allows an existing name to be replaced.
    ASSERT_TRUE(cv::WriteOwnFile(own, "cache.bin", "fresh", true, &err)) << err;
    EXPECT_FALSE(fs::is_symlink(own / "cache.bin")) << "the link is replaced, not followed";
    EXPECT_EQ(ReadAll(own / "cache.bin"), "fresh");
    EXPECT_EQ(ReadAll(outside), "not the game's");

    // Without replace (screenshots): a taken name, a dangling link included, is kept.
    fs::create_symlink(dir / "nowhere", own / "shot.png");
    // fs::exists follows links and reports a dangling one as absent, so a test with it would take
    // this name for free.
    EXPECT_FALSE(cv::WriteOwnFile(own, "shot.png", "png", false, &err));
    EXPECT_NE(err.find("shot.png"), std::string::npos) << err;
    // Writing through the link would have created this file.
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
    ASSERT_TRUE(cv::WriteOwnFile(own, "shot-2.png", "png", false, &err)) << err;
    EXPECT_FALSE(cv::WriteOwnFile(own, "shot-2.png", "other", false, &err));
    EXPECT_EQ(ReadAll(own / "shot-2.png"), "png");
    // Refused even though replacing is allowed, because the name leads out of the folder.
    EXPECT_FALSE(cv::WriteOwnFile(own, "../escape", "x", true, &err));
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(own)) ++files, (void)e;
    // The three are cache.bin, the dangling shot.png link and shot-2.png; the refused writes add
    // nothing.
    EXPECT_EQ(files, 3u) << "no temporary file left behind";
}
