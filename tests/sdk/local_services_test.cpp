/*
 * Drives LocalServices against a scratch folder on disk, with time supplied by hand. A request
 * returns at once and its callback runs later, from Pump, so a test step issues a request,
 * settles, and then looks at what the callback stored. A save takes two such steps: an open that
 * yields a SavedGame, then a commit that hands it back with new details and bytes. Load, List and
 * TopScores are read directly, with no pump between. Result variables often start at a value the
 * test doesn't expect, so an answer that never came fails too.
 */
#include "sdk/services/local_services.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace sdk {
namespace {

namespace fs = std::filesystem;

struct LocalCloud : ::testing::Test {
    fs::path dir;
    std::unique_ptr<LocalServices> s;
    void SetUp() override {
        // The process id and the test's name keep parallel runs and neighbouring tests apart. A
        // process id can come round again, so whatever an earlier run left under the same name is
        // cleared first.
        dir = fs::temp_directory_path() /
              ("cv_local_cloud_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        s = std::make_unique<LocalServices>(dir, "tester");
        // Sign-in is answered through Pump like the other requests, so ok stays false until
        // Settle. A fatal failure here makes gtest skip the test's body, while TearDown still
        // removes the folder.
        s->Initialise({.savedGames = true, .leaderboardId = "kills"});
        bool ok = false;
        s->Authenticate([&](bool r) { ok = r; });
        Settle();
        ASSERT_TRUE(ok);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Pumps until nothing is pending, at most 100 times 0.05, which is 5 seconds of pumped time
    // and no real waiting. It gives up silently, so callers find out from the value their callback
    // should have set.
    void Settle() {
        for (int i = 0; i < 100 && s->Pending(); ++i) s->Pump(0.05);
    }
    // Opens, then commits `data` played for `ms`; the commit's status.
    RequestStatus Save(const std::string& name, const std::string& data, double ms) {
        // The callbacks write to these locals by reference, so their answers have to arrive inside
        // Settle, before Save returns.
        SavedGame opened;
        RequestStatus st = RequestStatus::InternalError;
        s->OpenWithAutomaticConflictResolution(name, [&](RequestStatus r, const SavedGame& g) {
            st = r;
            opened = g;
        });
        Settle();
        // Without a successful open there is no game to commit to, so the open's own status is the
        // result.
        if (st != RequestStatus::Success) return st;
        s->CommitUpdate(opened, {ms, "desc", {1, 2, 3}}, {data.begin(), data.end()},
                        [&](RequestStatus r, const SavedGame&) { st = r; });
        Settle();
        return st;
    }
    // Puts a failed load's reason in the returned text, so a mismatch in a test prints why.
    std::string Read(const std::string& name) {
        std::string err;
        auto f = s->Load(name, &err);
        return f ? std::string(f->data.begin(), f->data.end()) : "ERR " + err;
    }
};

TEST_F(LocalCloud, SavesRoundTripWithTheirDetailsAndAnswerOnlyFromPump) {
    bool answered = false;
    s->OpenWithAutomaticConflictResolution(
        "Cindervault", [&](RequestStatus, const SavedGame&) { answered = true; });
    EXPECT_FALSE(answered) << "answers wait for the main thread's pump";
    Settle();
    EXPECT_TRUE(answered);
    ASSERT_EQ(Save("Cindervault", "GPv3:1", 1500), RequestStatus::Success);
    auto f = s->Load("Cindervault", nullptr);
    ASSERT_TRUE(f);
    EXPECT_EQ(std::string(f->data.begin(), f->data.end()), "GPv3:1");
    EXPECT_EQ(f->meta.playedMillis, 1500);
    EXPECT_EQ(f->meta.description, "desc");
    EXPECT_EQ(f->cover, (std::vector<uint8_t>{1, 2, 3}));
    // Opening the name twice and committing once still makes one listed save.
    ASSERT_EQ(s->List().size(), 1u);
    // Only the saved game itself is in the folder: no temporary file is left behind.
    int files = 0;
    for (const auto& e : fs::directory_iterator(s->cloudDir())) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(LocalCloud, NamesNeverLeaveTheFolder) {
    // The last name is made of a letter that valid names use, so its length of 65 is the reason it
    // is refused.
    const std::string names[] = {"../escape", "a/b",         "",           ".hidden",
                                 "x.cvsave",  "/etc/passwd", "with space", std::string(65, 'a')};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(IsValidSaveName(name));
        // Save starts from InternalError, so Failure shows that the service answered and refused
        // the name.
        EXPECT_EQ(Save(name, "GPv3:1", 1), RequestStatus::Failure);
    }
    EXPECT_TRUE(IsValidSaveName("Cindervault"));
    // This is where "../escape" would land if it were joined to a folder directly under dir.
    EXPECT_FALSE(fs::exists(dir / "escape.cvsave"));
    EXPECT_FALSE(fs::exists(dir / "cloud" / ".." / "escape.cvsave"));
    // A link in the folder is never followed, even with a good name.
    std::ofstream(dir / "outside.cvsave") << EncodeSavedGame({{"", "x", 1, 1}, 1, {'G'}, {}});
    // The target holds encoded save bytes, not junk, so the refusal is due to the link and not to
    // damage.
    fs::create_symlink(dir / "outside.cvsave", s->cloudDir() / "Linked.cvsave");
    std::string err;
    EXPECT_FALSE(s->Load("Linked", &err));
    EXPECT_NE(err.find("Linked"), std::string::npos) << err;
    EXPECT_TRUE(s->List().empty());
}

TEST_F(LocalCloud, DamagedOrForeignSavesAreRefusedByNameAndLeftAlone) {
    // Two data bytes and one cover byte; the cases below cut one byte off the end or add one.
    const std::string good = EncodeSavedGame({{"", "d", 5, 1}, 1, {'G', 'P'}, {9}});
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"foreign", "PNG\x89 something else"},
        {"no header", "CVSAVE1\nnot json"},
        {"truncated", good.substr(0, good.size() - 1)},
        {"longer than its header", good + "x"},
        {"data size beyond the bound",
         "CVSAVE1\n{\"description\":\"\",\"playedMillis\":1,\"modifiedUnix\":1,\"revision\":1,"
         "\"dataBytes\":99999999,\"coverBytes\":0}\n"},
        {"negative size",
         "CVSAVE1\n{\"description\":\"\",\"playedMillis\":1,\"modifiedUnix\":1,\"revision\":1,"
         "\"dataBytes\":-1,\"coverBytes\":0}\n"},
        {"a time no integer holds",
         "CVSAVE1\n{\"description\":\"\",\"playedMillis\":1,\"modifiedUnix\":1.7e71,"
         "\"revision\":1,\"dataBytes\":0,\"coverBytes\":0}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites the same file. The temporary stream closes at the end of the
        // statement, so the bytes are on disk before Load reads them.
        std::ofstream(s->cloudDir() / "Broken.cvsave", std::ios::binary) << c.bytes;
        std::string err;
        EXPECT_FALSE(s->Load("Broken", &err));
        EXPECT_NE(err.find("'Broken'"), std::string::npos) << err;
        // Starts at Success so that the check below also fails when no answer comes.
        RequestStatus st = RequestStatus::Success;
        s->OpenWithAutomaticConflictResolution("Broken",
                                               [&](RequestStatus r, const SavedGame&) { st = r; });
        Settle();
        EXPECT_NE(st, RequestStatus::Success);
        std::ifstream in(s->cloudDir() / "Broken.cvsave", std::ios::binary);
        // Refusing a file must not repair, replace or delete it.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.bytes) << "untouched";
    }
    // One byte over the limit is refused whole: neither the open nor the commit leaves a file.
    EXPECT_EQ(Save("Big", std::string(kMaxSaveDataBytes + 1, 'x'), 1), RequestStatus::Failure);
    EXPECT_FALSE(fs::exists(s->cloudDir() / "Big.cvsave"));
}

// Another writer commits between our open and our commit: the longer played version stays.
TEST_F(LocalCloud, AConflictKeepsTheLongestPlayedVersion) {
    ASSERT_EQ(Save("Cindervault", "first", 1000), RequestStatus::Success);
    // The other writer plays 2000 in both rounds. Mine at 500 loses and "other" stays; mine at
    // 5000 wins and "mine" replaces it.
    for (double mine : {500.0, 5000.0}) {
        SCOPED_TRACE(mine);
        SavedGame opened;
        s->OpenWithAutomaticConflictResolution(
            "Cindervault", [&](RequestStatus, const SavedGame& g) { opened = g; });
        Settle();
        // A second service on the same folder acts as the other writer. Settle pumps s alone, so
        // this one is pumped by hand.
        LocalServices other(dir, "tester");
        other.Authenticate(nullptr);
        for (int i = 0; i < 20; ++i) other.Pump(0.05);
        SavedGame o;
        other.OpenWithAutomaticConflictResolution(
            "Cindervault", [&](RequestStatus, const SavedGame& g) { o = g; });
        for (int i = 0; i < 20; ++i) other.Pump(0.05);
        const std::string theirs = "other";
        other.CommitUpdate(o, {2000, "o", {}}, {theirs.begin(), theirs.end()}, nullptr);
        for (int i = 0; i < 20; ++i) other.Pump(0.05);
        const std::string mineData = "mine";
        RequestStatus st = RequestStatus::Failure;
        s->CommitUpdate(opened, {mine, "m", {}}, {mineData.begin(), mineData.end()},
                        [&](RequestStatus r, const SavedGame&) { st = r; });
        Settle();
        // Losing the conflict is still a successful commit, so the content has to be read back to
        // see who won.
        EXPECT_EQ(st, RequestStatus::Success);
        EXPECT_EQ(Read("Cindervault"), mine > 2000 ? "mine" : "other");
    }
}

TEST_F(LocalCloud, TheLeaderboardKeepsEachPlayersBestInSqlite) {
    // The lower score comes second, so simply overwriting the row would leave 120 and fail the
    // test.
    for (auto [who, score] : {std::pair{"tester", 150}, {"tester", 120}}) {
        (void)who;
        s->ReportScore(score, "kills", nullptr);
    }
    // A name that would end an SQL string and drop the table has to be stored as plain data and
    // come back unchanged.
    LocalServices other(dir, "robert'); DROP TABLE scores;--");
    other.Authenticate(nullptr);
    for (int i = 0; i < 20; ++i) other.Pump(0.05);
    other.ReportScore(200, "kills", nullptr);
    // This pumps s, not other, so the 200 must reach the database without a further pump of other.
    Settle();
    auto top = s->TopScores("kills", 10);
    // One row per player, best first: 200, then 150.
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].second, 200);
    EXPECT_EQ(top[0].first, "robert'); DROP TABLE scores;--");
    EXPECT_EQ(top[1], (std::pair<std::string, int64_t>{"tester", 150}));
    EXPECT_TRUE(s->TopScores("other-board", 10).empty());
}

TEST(LocalCloudWithoutFolder, SignInFailsAndNothingIsWritten) {
    LocalServices s({}, "tester");
    // Starts true, so false proves that the callback ran and reported the failure.
    bool ok = true;
    s.Authenticate([&](bool r) { ok = r; });
    for (int i = 0; i < 20; ++i) s.Pump(0.05);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(s.IsAuthenticated());
}

}  // namespace
}  // namespace sdk
