/*
 * Checks that saved progress survives being turned into one line of text and read back. Writing
 * gathers the values from the global preference store, and reading puts them back there, so each
 * test fills the store, converts, and then inspects the store. A text with a known tag is applied
 * whole or refused with a SnapshotError, while a text without such a tag is ignored quietly.
 */
#include "game/core/game_progress.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/prefs/prefs.h"

namespace game {
namespace {

// The snapshot code works on the global store, so the store is emptied around each test; the entry
// counts below rely on that.
class Snapshot : public ::testing::Test {
  protected:
    void SetUp() override { cv::Prefs::DeleteAll(); }
    void TearDown() override { cv::Prefs::DeleteAll(); }
};

// The text for a store holding only `stars`: the tag, then the 140 values, then the time.
std::string OnlyStars(const std::string& tag, int stars, const std::string& time) {
    std::string s = tag + ":" + std::to_string(stars);
    // Starts at 1 because the stars already fill the first position. The value -9 stands for a key
    // that is not in the store.
    for (size_t i = 1; i < kSnapshotKeyCount; ++i) s += ":-9";
    // With an empty time the text ends at the last value, which serves as an older version's text
    // and as a prefix to compare with.
    return time.empty() ? s : s + ":" + time;
}

TEST_F(Snapshot, WritesTheTagEveryKeyByPositionAndTheTime) {
    cv::Prefs::SetInt(keys::GlobleStars, 5);
    const std::string s = GameProgress().ToString();
    const std::string head = OnlyStars("GPv3", 5, "");
    ASSERT_EQ(s.substr(0, head.size()), head);
    ASSERT_EQ(s[head.size()], ':');
    // The time changes from run to run, so only its form is checked: at least one digit, and
    // nothing but digits and dots.
    const std::string time = s.substr(head.size() + 1);
    EXPECT_NE(time.find_first_of("0123456789"), std::string::npos);
    EXPECT_EQ(time.find_first_not_of("0123456789."), std::string::npos) << time;
    const std::vector<uint8_t> b = GameProgress().ToBytes();
    // Only the part before the time is compared, because this second snapshot may carry a later
    // time than the first.
    EXPECT_EQ(std::string(b.begin(), b.begin() + head.size()), head);
}

// Here -1 and 0 are real values and must not be taken for missing ones; the default of 99 in the
// reads would show a lost key.
TEST_F(Snapshot, RoundTripsStoredValuesAndLeavesMissingKeysAlone) {
    cv::Prefs::SetInt(keys::GlobleStars, 5);
    cv::Prefs::SetInt("Level0Scene03", -1);  // unlocked
    cv::Prefs::SetInt("Level1Scene02", 0);   // passed, no stars
    cv::Prefs::SetInt("Weapon16Ammo", 12);   // the last key
    const std::string s = GameProgress().ToString();
    cv::Prefs::DeleteAll();
    cv::Prefs::SetInt(keys::GlobleMoney, 777);  // missing from the snapshot: kept, not deleted
    GameProgress::FromString(s);
    EXPECT_EQ(cv::Prefs::GetInt(keys::GlobleStars), 5);
    EXPECT_EQ(cv::Prefs::GetInt("Level0Scene03", 99), -1);
    EXPECT_EQ(cv::Prefs::GetInt("Level1Scene02", 99), 0);
    EXPECT_EQ(cv::Prefs::GetInt("Weapon16Ammo"), 12);
    EXPECT_EQ(cv::Prefs::GetInt(keys::GlobleMoney), 777);
    EXPECT_FALSE(cv::Prefs::HasKey(keys::KillMonsters));
    // Four restored keys plus the money that was already there. A -9 written for a missing key
    // would raise the count.
    EXPECT_EQ(cv::Prefs::Entries().size(), 5u);
}

TEST_F(Snapshot, ReadsVersionsAndTimes) {
    struct Case {
        const char* what;
        std::string text;
        double playingMs;
    };
    const Case cases[] = {
        {"GPv3 with its time", OnlyStars("GPv3", 7, "1500.25"), 1500.25},
        {"GPv3, a time not above 0", OnlyStars("GPv3", 7, "-20"), 0},
        {"an older version: 140 values, no time", OnlyStars("GPv2", 7, ""), 0},
        {"an older version's extra field is not a time", OnlyStars("GPv2", 7, "1500"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cv::Prefs::DeleteAll();
        GameProgress p = GameProgress::FromString(c.text);
        EXPECT_EQ(cv::Prefs::GetInt(keys::GlobleStars), 7);
        EXPECT_DOUBLE_EQ(p.mPlayingTime.count(), c.playingMs);
        // The total may already include time since the read, so it is only bounded from below.
        EXPECT_GE(p.TotalPlayingTime().count(), c.playingMs);
    }
}

// A damaged text is refused whole, naming the field, and the store stays as it was.
TEST_F(Snapshot, DamagedTextsChangeNothingAndNameTheField) {
    std::string badMiddle = OnlyStars("GPv3", 7, "10");
    // Field 1 holds 7, so the first match covers fields 2 and 3, and only the second of them is
    // spoiled.
    badMiddle.replace(badMiddle.find(":-9:-9"), 6, ":-9:x1");  // field 3, "KillMonsters"
    struct Case {
        const char* what;
        std::string text;
        const char* named;
    };
    // Two texts are cut to shape. In the too-large case substr(2) drops ":0", so the long number
    // takes the place of field 1. In the empty case ":7" at index 4 becomes ":", which gives
    // "GPv3::-9".
    const Case cases[] = {
        {"a non-number part-way", badMiddle, "field 3 (\"KillMonsters\")"},
        {"a short text", "GPv3:7:1:2", "field 4 (\"Armor\") is missing"},
        {"a number too large for an int", "GPv3:99999999999" + OnlyStars("", 0, "1").substr(2),
         "field 1 (\"GlobleStars\")"},
        {"an empty field", OnlyStars("GPv3", 7, "10").replace(4, 2, ":"), "field 1"},
        {"a GPv3 time that is no number", OnlyStars("GPv3", 7, "soon"), "playing time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cv::Prefs::DeleteAll();
        // The store holds 3 and most of the texts hold 7. With the bad field 3, a reader that
        // stored values as it parsed would already have changed the stars.
        cv::Prefs::SetInt(keys::GlobleStars, 3);
        try {
            GameProgress::FromString(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const SnapshotError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
        EXPECT_EQ(cv::Prefs::GetInt(keys::GlobleStars), 3);
        EXPECT_EQ(cv::Prefs::Entries().size(), 1u);
    }
}

// The tag must open the text in its exact case, so "XGPv3" and "gpv3" do not count. Such a text
// throws nothing and gives a playing time of 0.
TEST_F(Snapshot, ATextThatIsNoSnapshotIsIgnored) {
    cv::Prefs::SetInt(keys::GlobleStars, 3);
    for (const char* s : {"", "hello", "XGPv3:1:2", "gpv3:1"}) {
        GameProgress p = GameProgress::FromString(s);
        EXPECT_EQ(p.mPlayingTime.count(), 0);
    }
    EXPECT_EQ(cv::Prefs::GetInt(keys::GlobleStars), 3);
    EXPECT_EQ(cv::Prefs::Entries().size(), 1u);
}

// The values reach the file together: a store reopened after a read holds all of them.
TEST(SnapshotStore, ARestoreIsSavedAtOnce) {
    const auto dir = std::filesystem::temp_directory_path() / "cv_snapshot_store_test";
    // The folder name is fixed, so leftovers of an interrupted run are cleared first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    cv::Prefs::Open(dir / "prefs.sqlite3");
    std::string s = OnlyStars("GPv3", 9, "1");
    // The first ":-9" is field 2, since field 1 holds the stars.
    s.replace(s.find(":-9"), 3, ":4242");  // "GlobleMoney"
    GameProgress::FromString(s);
    {
        // The global store is still open here, so this second store sees only what has reached the
        // file, not values waiting for a later save or close.
        cv::PrefStore reopened(dir / "prefs.sqlite3");
        EXPECT_EQ(reopened.GetInt(keys::GlobleStars), 9);
        EXPECT_EQ(reopened.GetInt(keys::GlobleMoney), 4242);
    }
    cv::Prefs::DeleteAll();
    // The store is closed before its folder is deleted.
    cv::Prefs::Close();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game
