/*
 * Exercises the preference store on real SQLite files, from single reads and writes up to flushing
 * by the engine's frame loop. Setters change the values a store sees at once, while the file
 * changes at a flush or when the store is destroyed. Many tests therefore open a second,
 * short-lived store on the same file to learn what has really been written. The static Prefs
 * interface shares one store across the process, so the fixture closes it after each test. The
 * later tests drive PrefsSystem through a world or directly, with the file locked by another
 * connection or the process killed between frames.
 */
#include "engine/prefs/pref_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_system.h"
#include "tests/support/registered.h"

namespace fs = std::filesystem;
using cv::PrefStore;
using cv::PrefType;
using cv::PrefValue;

namespace {

// Counts frames in the store and leaves a mark when destroyed.
class FrameCounter : public cv::Component {
    CV_COMPONENT(FrameCounter)
  public:
    // A missing key reads as 0, so the first frame stores 1. The count lives in the store alone,
    // so a lost write would show as a wrong number.
    void Update() override { cv::Prefs::SetInt("Frames", cv::Prefs::GetInt("Frames") + 1); }
    // Runs while the world is being torn down, so this write reaches the file only if a flush
    // still follows the destruction of components.
    void OnDestroy() override { cv::Prefs::SetInt("Destroyed", 1); }
};
CVTEST_REGISTER(FrameCounter, r) {
    (void)r;
}

class PrefStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "cv_prefs_XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in tmpl's own buffer, so dir_ can be taken
        // from tmpl only after this call.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        file_ = dir_ / cv::kPrefsFileName;
    }
    void TearDown() override {
        // Must come before the folder is removed: it ends use of a file in there and keeps the
        // process-wide store from leaking into the next test.
        cv::Prefs::Close();
        fs::remove_all(dir_);
    }

    static std::string ReadBytes(const fs::path& p) {
        // Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as
        // an empty string.
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void WriteBytes(const fs::path& p, const std::string& bytes) {
        // The temporary stream is destroyed at the end of the statement, so the bytes are written
        // out and the file closed before the caller goes on.
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // A SQLite file made by someone else, through SQLite directly.
    static void MakeSqlite(const fs::path& p, const char* sql) {
        sqlite3* db = nullptr;
        // A failed ASSERT returns from this helper alone; the calling test keeps running with the
        // failure recorded.
        ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
    }

    fs::path dir_, file_;
};

TEST_F(PrefStoreTest, MissingKeysAndOtherTypesReadAsTheDefault) {
    PrefStore s;  // memory only: the same rules as on file
    s.SetInt("i", 7);
    s.SetFloat("f", 2.5f);
    s.SetString("s", "hi");

    EXPECT_EQ(s.GetInt("none"), 0);
    EXPECT_EQ(s.GetFloat("none"), 0.0f);
    EXPECT_EQ(s.GetString("none"), "");
    EXPECT_EQ(s.GetInt("none", -3), -3);
    EXPECT_EQ(s.GetFloat("none", 1.5f), 1.5f);
    EXPECT_EQ(s.GetString("none", "d"), "d");

    EXPECT_EQ(s.GetInt("i", 9), 7);
    // There is no conversion between types, not even from int to float: the 7 stored under "i"
    // yields the caller's default 9.
    EXPECT_EQ(s.GetFloat("i", 9.0f), 9.0f);
    EXPECT_EQ(s.GetString("i", "x"), "x");
    EXPECT_EQ(s.GetFloat("f", 9.0f), 2.5f);
    EXPECT_EQ(s.GetInt("f", 9), 9);
    EXPECT_EQ(s.GetString("f"), "");
    EXPECT_EQ(s.GetString("s"), "hi");
    EXPECT_EQ(s.GetInt("s"), 0);
    EXPECT_EQ(s.GetFloat("s"), 0.0f);
    EXPECT_TRUE(s.HasKey("i") && s.HasKey("f") && s.HasKey("s"));
    EXPECT_FALSE(s.HasKey("none"));

    // A write changes the type too.
    s.SetString("i", "now text");
    EXPECT_EQ(s.GetInt("i", -1), -1);
    EXPECT_EQ(s.GetString("i"), "now text");
    s.SetFloat("f", NAN);  // SQLite cannot hold NaN
    // The key exists with the value 0, which is why the default of 5 is not returned.
    EXPECT_EQ(s.GetFloat("f", 5.0f), 0.0f);
}

TEST_F(PrefStoreTest, EveryTypeSurvivesReopenExactly) {
    // The lengths given for the strings with a NUL inside matter: without them the literals would
    // end at the NUL, turning "a\0b" into "a" and the key "k\0ey" into "k".
    const std::pair<std::string, PrefValue> values[] = {
        {"min", INT_MIN},
        {"max", INT_MAX},
        {"zero", 0},
        {"whole float", 2.0f},  // must come back a float, not an int
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"third", 1.0f / 3.0f},
        {"huge", std::numeric_limits<float>::infinity()},
        {"empty", std::string()},
        {"utf8", std::string("Grüße, 火")},
        {"nul", std::string("a\0b", 3)},
        {"", std::string("empty key")},
        {std::string("k\0ey", 4), 5},
    };
    {
        PrefStore s(file_);
        for (const auto& [k, v] : values) s.Set(k, v);
        s.Flush();
    }
    PrefStore s(file_);
    for (const auto& [k, v] : values) {
        SCOPED_TRACE(k);
        std::optional<PrefValue> got = s.Get(k);
        ASSERT_TRUE(got.has_value());
        // The index is the stored type. Comparing it separately makes a float 2 that came back as
        // an int 2 fail with a clear message.
        EXPECT_EQ(got->index(), v.index());
        EXPECT_EQ(*got, v);
    }
    // Twelve entries in, twelve out: no two keys were merged, neither the empty one nor the one
    // holding a NUL.
    EXPECT_EQ(s.Entries().size(), std::size(values));
}

TEST_F(PrefStoreTest, EntriesListEveryKeyInOrderWithItsType) {
    PrefStore s(file_);
    s.SetString("b", "x");
    s.SetInt("c", 3);
    s.SetFloat("a", 0.5f);
    s.DeleteKey("c");
    s.SetInt("Level", 2);
    std::vector<cv::PrefEntry> e = s.Entries();
    ASSERT_EQ(e.size(), 3u);
    // Keys are ordered by byte value, so the capital L (0x4C) comes before a (0x61), whatever the
    // order of the writes.
    EXPECT_EQ(e[0].key, "Level");
    EXPECT_EQ(e[0].type(), PrefType::Int);
    EXPECT_EQ(e[1].key, "a");
    EXPECT_EQ(e[1].type(), PrefType::Float);
    EXPECT_EQ(e[2].key, "b");
    EXPECT_STREQ(cv::PrefTypeName(e[2].type()), "string");
}

// Deletes and writes of one frame meet in one flush; their order must hold.
TEST_F(PrefStoreTest, DeletesWithinAFrameApplyInOrder) {
    {
        PrefStore s(file_);
        s.SetInt("kept", 1);
        s.SetInt("deleted", 2);
        s.SetInt("rewritten", 3);
        s.Flush();

        s.DeleteKey("deleted");
        s.DeleteKey("rewritten");
        s.SetInt("rewritten", 30);
        // Neither the file nor the earlier flush knows this key, so the delete has to cancel a
        // write that is still waiting.
        s.SetInt("born and gone", 4);
        s.DeleteKey("born and gone");
        s.DeleteKey("never there");
        EXPECT_FALSE(s.HasKey("deleted"));
        s.Flush();
    }
    {
        PrefStore s(file_);
        EXPECT_EQ(s.GetInt("kept"), 1);
        EXPECT_FALSE(s.HasKey("deleted"));
        EXPECT_EQ(s.GetInt("rewritten"), 30);
        EXPECT_FALSE(s.HasKey("born and gone"));

        // At the clear there is one pending write beside the rows already on file; both kinds must
        // go, while the write that follows it must stay.
        s.SetInt("before clear", 5);
        s.DeleteAll();
        EXPECT_FALSE(s.HasKey("kept"));
        EXPECT_TRUE(s.Entries().empty());
        s.SetString("after clear", "y");
        s.Flush();
    }
    PrefStore s(file_);
    ASSERT_EQ(s.Entries().size(), 1u);
    EXPECT_EQ(s.GetString("after clear"), "y");
}

TEST_F(PrefStoreTest, WritesReachTheFileOnlyAtFlush) {
    PrefStore writer(file_);
    writer.SetInt("a", 1);
    EXPECT_TRUE(writer.dirty());
    // The temporary store reads the file afresh and sees nothing of the value waiting in writer.
    EXPECT_FALSE(PrefStore(file_).HasKey("a"));
    writer.Flush();
    EXPECT_FALSE(writer.dirty());
    EXPECT_EQ(PrefStore(file_).GetInt("a"), 1);
}

TEST_F(PrefStoreTest, ForeignFilesAreRefusedAndLeftByteIdentical) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    // Each maker leaves a complete, closed file at the given path. They run from plain text,
    // through valid databases with a foreign layout, to real stores that were altered afterwards,
    // so each check made on opening has a file that fails it.
    const Case cases[] = {
        {"text", [](const fs::path& p) { WriteBytes(p, "key=value\n"); }},
        {"short binary", [](const fs::path& p) { WriteBytes(p, std::string("SQLite\0", 7)); }},
        {"another program's database",
         [](const fs::path& p) {
             MakeSqlite(p,
                        "CREATE TABLE scores(name TEXT, points INT);"
                        "INSERT INTO scores VALUES('ann', 3)");
         }},
        {"a prefs table, but not ours",
         [](const fs::path& p) {
             MakeSqlite(p,
                        "CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
                        "INSERT INTO prefs VALUES('Level', 9)");
         }},
        {"ours, from a newer game",
         [](const fs::path& p) {
             { PrefStore(p).SetInt("x", 1); }
             // The store was closed at the end of the block above, so its table and id are in
             // place and the raised version is what sets this file apart.
             MakeSqlite(p, "PRAGMA user_version=2");
         }},
        {"ours, with a damaged page",
         [](const fs::path& p) {
             {
                 // 300 rows of more than 40 bytes come to over 12000 bytes, enough to spread the
                 // table over several 4096-byte pages and give it separate leaves.
                 PrefStore s(p);
                 for (int i = 0; i < 300; ++i)
                     s.SetString("key" + std::to_string(i), std::string(40, 'v'));
             }
             // Points a cell of a leaf at the page's own header: SQLite reads the rows
             // without a complaint, but a write into that tree may never read back.
             std::string bytes = ReadBytes(p);
             ASSERT_GT(bytes.size(), 3 * 4096u);
             // Start of the third page (8192), past the 8-byte leaf header, then past five 2-byte
             // cell pointers: offset 8210, the sixth pointer. Zeroing bytes 8210 and 8211 makes
             // that pointer 0, the start of the page.
             const size_t cellPointer = 2 * 4096 + 8 + 2 * 5;
             bytes[cellPointer] = bytes[cellPointer + 1] = '\0';
             WriteBytes(p, bytes);
         }},
        {"ours in name, without its table",
         [](const fs::path& p) {
             MakeSqlite(p, "PRAGMA application_id=1129730118; CREATE TABLE other(x)");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path p = dir_ / (std::string(c.what) + ".sqlite3");
        c.make(p);
        // Taken after the file is made, so a difference later on can come only from the attempts
        // to open it.
        const std::string before = ReadBytes(p);
        try {
            PrefStore s(p);
            ADD_FAILURE() << "opened";
        } catch (const cv::PrefsError& e) {
            EXPECT_NE(std::string(e.what()).find(p.string()), std::string::npos) << e.what();
            EXPECT_EQ(e.file(), p);
        }
        // The static interface must refuse the same file and stay closed, rather than keep a store
        // that is half open.
        EXPECT_THROW(cv::Prefs::Open(p), cv::PrefsError);
        EXPECT_FALSE(cv::Prefs::IsOpen());
        EXPECT_EQ(ReadBytes(p), before);
        // SQLite puts its log and rollback journal beside the database. Finding either would mean
        // the refused file had been opened for writing and left with traces.
        EXPECT_FALSE(fs::exists(p.string() + "-wal"));
        EXPECT_FALSE(fs::exists(p.string() + "-journal"));
    }
}

TEST_F(PrefStoreTest, UnopenablePathsNameThePath) {
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);  // opening must not block
    // A missing parent, a folder and a pipe. A plain blocking open of a pipe for reading waits
    // until a writer appears, so a wrong kind of open would hang the test instead of failing it.
    const fs::path paths[] = {dir_ / "no such folder" / "prefs.sqlite3", dir_, dir_ / "fifo"};
    for (const fs::path& p : paths) {
        SCOPED_TRACE(p);
        try {
            PrefStore s(p);
            ADD_FAILURE() << "opened";
        } catch (const cv::PrefsError& e) {
            EXPECT_NE(std::string(e.what()).find(p.string()), std::string::npos) << e.what();
        }
    }
    // Opening a store does not create the folders above it; the caller has to make them first.
    EXPECT_FALSE(fs::exists(dir_ / "no such folder"));
}

TEST_F(PrefStoreTest, NothingIsWrittenThroughASymlinkOutOfTheFolder) {
    fs::path outside = dir_ / "outside";
    fs::create_directories(outside);
    { PrefStore(outside / "real.sqlite3").SetInt("a", 1); }
    const std::string before = ReadBytes(outside / "real.sqlite3");
    fs::path in = dir_ / "in";
    fs::create_directories(in);
    fs::create_symlink(outside / "real.sqlite3", in / cv::kPrefsFileName);
    // Here the store's own name is the link. The target is a valid store, so the refusal is due to
    // the link and not to the content.
    EXPECT_THROW(PrefStore{in / cv::kPrefsFileName}, cv::PrefsError);
    EXPECT_EQ(ReadBytes(outside / "real.sqlite3"), before);

    // A store of ours whose -wal is a link elsewhere: the write fails, the
    // link's target is not touched.
    fs::path own = dir_ / "own" / cv::kPrefsFileName;
    fs::create_directories(own.parent_path());
    { PrefStore(own).SetInt("a", 1); }
    WriteBytes(outside / "victim", "keep");
    // create_symlink throws if the name is taken, so this relies on the closed store having left
    // no -wal file behind.
    fs::create_symlink(outside / "victim", own.string() + "-wal");
    // Opening or flushing may throw here, and either will do; what the test checks is that the
    // target's bytes are unchanged.
    try {
        PrefStore s(own);
        s.SetInt("b", 2);
        s.Flush();
    } catch (const cv::PrefsError&) {
    }
    EXPECT_EQ(ReadBytes(outside / "victim"), "keep");
}

TEST_F(PrefStoreTest, IllFormedUtf8IsStoredAsValidText) {
    {
        PrefStore s(file_);
        // 0xff, 0xc0 and 0x80 cannot form a character here, and each becomes its own U+FFFD (EF BF
        // BD): three bad bytes give three marks. The c3 a9 below is well formed and passes
        // unchanged.
        s.SetString("Name", "ab\xff\xc0\x80z");
        s.SetString("bad\xfekey", "caf\xc3\xa9");
        // Read before any flush: the replacement happens when the value is set, so memory and file
        // agree.
        EXPECT_EQ(s.GetString("Name"), "ab\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz");
    }
    PrefStore s(file_);
    EXPECT_EQ(s.GetString("Name"), "ab\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz");
    // Keys are repaired in the same way as values, so after reopening the entry is found under the
    // repaired key.
    EXPECT_EQ(s.GetString("bad\xEF\xBF\xBDkey"), "caf\xc3\xa9") << "valid text kept as is";
}

TEST_F(PrefStoreTest, StoresHalfMadeByAKilledGameAreCleanedUp) {
    const std::string base = file_.string() + ".new-";
    for (const char* tail : {"a1b2c3", "a1b2c3-wal", "a1b2c3-journal", "zzzzzz"}) {
        WriteBytes(base + tail, "half");
        // Age tells an abandoned file from one in the making: these are set back an hour and get
        // removed, while "fresh1" below keeps its current time and has to survive.
        fs::last_write_time(base + tail, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    WriteBytes(base + "fresh1", "another game is making this one");
    // Has the same ending but does not start with this store's file name, so the cleanup must pass
    // it by.
    WriteBytes(dir_ / "unrelated.new-a1b2c3", "not ours");
    { PrefStore s(file_); }
    for (const char* tail : {"a1b2c3", "a1b2c3-wal", "a1b2c3-journal", "zzzzzz"})
        EXPECT_FALSE(fs::exists(base + tail)) << tail;
    EXPECT_TRUE(fs::exists(base + "fresh1"));
    EXPECT_TRUE(fs::exists(dir_ / "unrelated.new-a1b2c3"));
}

// Another process holds the write lock: frames go on, the failure is said
// once, the writes wait and land on the first frame after the lock is gone.
TEST_F(PrefStoreTest, ALockedStoreIsRetriedEachFrameAndSaidOnce) {
    { PrefStore(file_).SetInt("old", 1); }
    // Opened before the lock is taken, so that flushing under a lock is what gets tested, not
    // opening.
    cv::Prefs::Open(file_);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    // An open exclusive transaction keeps other connections from writing until the COMMIT further
    // down.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::vector<std::string> said;
    int sink = cv::Log::AddSink([&](cv::LogLevel, std::string_view m) {
        // Keeps just the messages that speak of progress, so unrelated log lines do not disturb
        // the counts below.
        if (m.find("progress") != std::string_view::npos) said.emplace_back(m);
    });
    {
        cv::World world;
        world.AddSystem<cv::PrefsSystem>();
        world.CreateObject("writer")->AddComponent<FrameCounter>();
        for (int i = 0; i < 5; ++i) world.Step(0.02f);
        EXPECT_FALSE(cv::Prefs::TrySave());
        EXPECT_NE(cv::Prefs::saveError().find("locked"), std::string::npos)
            << cv::Prefs::saveError();
        ASSERT_EQ(said.size(), 1u) << "said once, not every frame";
        EXPECT_NE(said[0].find(file_.string()), std::string::npos) << said[0];
        EXPECT_TRUE(cv::Prefs::store().dirty()) << "the writes wait";

        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        world.Step(0.02f);
        EXPECT_FALSE(cv::Prefs::store().dirty());
        // Five frames failed to save and the sixth succeeded. The file says 6 because counting
        // went on in memory and the last value was the one written.
        EXPECT_EQ(PrefStore(file_).GetInt("Frames"), 6);
        ASSERT_EQ(said.size(), 2u);
        EXPECT_NE(said[1].find("saved again"), std::string::npos) << said[1];
    }
    // The sink refers to the local vector, so it has to be gone before the test returns.
    cv::Log::RemoveSink(sink);
    sqlite3_close(other);
}

TEST_F(PrefStoreTest, AnEmptyFileBecomesAStore) {
    // A file of zero bytes holds nothing that could be lost, so it is treated as a new store and
    // not refused like the foreign files.
    WriteBytes(file_, "");
    { PrefStore(file_).SetInt("a", 1); }
    EXPECT_EQ(PrefStore(file_).GetInt("a"), 1);
    // Nothing left behind by the creation.
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().rfind("prefs.sqlite3.new", 0), std::string::npos)
            << e.path();
}

TEST_F(PrefStoreTest, StaticApiWorksInMemoryThenOnTheOpenFile) {
    cv::Prefs::SetInt("mem", 1);
    EXPECT_FALSE(cv::Prefs::IsOpen());
    EXPECT_EQ(cv::Prefs::GetInt("mem"), 1);
    cv::Prefs::Save();  // nothing to save to: no error

    cv::Prefs::Open(file_);
    EXPECT_TRUE(cv::Prefs::IsOpen());
    // Opening a file switches to its contents; values set in memory beforehand are not carried
    // over.
    EXPECT_FALSE(cv::Prefs::HasKey("mem"));
    cv::Prefs::SetFloat("Volume", 0.25f);
    cv::Prefs::Close();
    // Close saves the value, as the reopening below shows, and afterwards reads no longer see the
    // file's contents.
    EXPECT_FALSE(cv::Prefs::HasKey("Volume"));

    cv::Prefs::Open(file_);
    EXPECT_EQ(cv::Prefs::GetFloat("Volume"), 0.25f);
}

TEST_F(PrefStoreTest, PrefsSystemFlushesEachFrameBeforeSceneUnloadAndAtTeardown) {
    cv::Prefs::Open(file_);
    // Opens the file anew on each call, so it reports flushed values alone. A key that was not
    // written reads as 0.
    auto onDisk = [&](const char* key) { return PrefStore(file_).GetInt(key); };
    {
        cv::World world;
        world.AddSystem<cv::PrefsSystem>();
        world.CreateObject("writer")->AddComponent<FrameCounter>();
        world.Step(0.02f);
        EXPECT_EQ(onDisk("Frames"), 1);
        world.Step(0.02f);
        EXPECT_EQ(onDisk("Frames"), 2);

        cv::Prefs::SetInt("Scene", 1);
        // Called directly with no Step in between, so the end of a frame cannot be what saved the
        // value.
        world.GetSystem<cv::PrefsSystem>()->OnSceneUnload();
        EXPECT_EQ(onDisk("Scene"), 1);
        EXPECT_EQ(onDisk("Destroyed"), 0);
    }
    // Written by a destroy hook while the world shut down.
    EXPECT_EQ(onDisk("Destroyed"), 1);
}

// A child writes, ends a frame, writes again and dies by SIGKILL before the
// next frame ends: only the first frame's writes may be in the file.
TEST_F(PrefStoreTest, KilledBetweenFramesLosesOnlyTheUnflushedFrame) {
    {
        // The block closes this store before the fork, because an SQLite connection must not be
        // carried into a child process.
        PrefStore s(file_);
        s.SetInt("old", 1);
        s.Flush();
    }
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child must not return into the test runner. It leaves by the signal, or with 3 after an
    // exception and 4 if the signal did not end it.
    if (pid == 0) {
        try {
            cv::Prefs::Open(file_);
            cv::PrefsSystem sys;
            cv::Prefs::SetInt("Level", 2);
            cv::Prefs::SetString("Name", "ann");
            sys.OnEndFrame();
            cv::Prefs::SetInt("Level", 3);
            cv::Prefs::SetInt("Coins", 50);
            cv::Prefs::DeleteKey("Name");
            // If any of this second frame reached the file, it would show: this line would wipe
            // "old" and "Name", and the writes around it would change "Level" or add "Coins".
            cv::Prefs::DeleteAll();
            cv::Prefs::SetInt("Level", 4);
            ::raise(SIGKILL);  // with sys alive: its teardown flush must not run
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Exit codes 3 and 4 are caught here; without this check a child that failed early could be
    // mistaken for one that was killed.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    PrefStore s(file_);
    EXPECT_EQ(s.GetInt("old"), 1);
    EXPECT_EQ(s.GetInt("Level"), 2);
    EXPECT_EQ(s.GetString("Name"), "ann");
    EXPECT_FALSE(s.HasKey("Coins"));
}

TEST(ParsePrefValue, ReadsTheFormOfTheText) {
    // Whole numbers that fit become ints, other plain decimal forms floats, and the rest stays
    // text. 2147483648 is one past INT_MAX and exact as a float, whereas 1e99 is beyond the
    // largest float (about 3.4e38) and is kept as a string.
    const std::pair<const char*, PrefValue> cases[] = {
        {"2", 2},
        {"-17", -17},
        {"+5", 5},
        {"2147483647", INT_MAX},
        {"2147483648", 2147483648.0f},  // past int: a number still
        {"1.5", 1.5f},
        {"-.5", -0.5f},
        {"1e3", 1000.0f},
        {"2.", 2.0f},
        {"", std::string()},
        {"abc", std::string("abc")},
        {"1.5x", std::string("1.5x")},
        {" 1", std::string(" 1")},
        {"+-1", std::string("+-1")},
        {"+", std::string("+")},
        {"0x10", std::string("0x10")},
        {"nan", std::string("nan")},
        {"inf", std::string("inf")},
        {"1e99", std::string("1e99")},
    };
    for (const auto& [text, want] : cases) {
        SCOPED_TRACE(text);
        PrefValue got = cv::ParsePrefValue(text);
        EXPECT_EQ(got.index(), want.index());
        EXPECT_EQ(got, want);
    }
}

}  // namespace
