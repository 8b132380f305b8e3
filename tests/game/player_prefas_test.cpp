/*
 * Calls the two preference operations by name through reflection and checks what they leave in the
 * preference store and the log. The fixture empties the store before and after each test and
 * copies log messages into a list, so each test can compare the whole log.
 */
#include "game/core/player_prefas.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/prefs/prefs.h"

namespace game {
namespace {

class PlayerPrefasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        cv::Prefs::DeleteAll();
        sink_ =
            cv::Log::AddSink([this](cv::LogLevel, std::string_view m) { lines_.emplace_back(m); });
    }
    void TearDown() override {
        // The sink's lambda holds a pointer to this fixture, so it has to be removed before the
        // fixture is destroyed.
        cv::Log::RemoveSink(sink_);
        cv::Prefs::DeleteAll();
    }
    int sink_ = 0;
    std::vector<std::string> lines_;
    PlayerPrefas prefas_;
};

TEST_F(PlayerPrefasTest, SetPrefasFillsTheCheatProgressAndLogsEachNumber) {
    ASSERT_TRUE(cv::InvokeOp(prefas_, "SetPrefas"));  // as a button calls it
    EXPECT_EQ(cv::Prefs::GetInt("GlobleStars"), 1000);
    EXPECT_EQ(cv::Prefs::GetInt("GlobleMoney"), 9999999);
    std::vector<std::string> expectedLog;
    for (int n = 0; n <= 20; ++n) {
        // Two digits with a leading zero: 2 gives "Level2Scene02" and 20 gives "Level2Scene20".
        const std::string nn = fmt::format("{:02d}", n);
        expectedLog.push_back(nn);
        EXPECT_EQ(cv::Prefs::GetInt("Level2Scene" + nn), 2) << nn;
        EXPECT_EQ(cv::Prefs::GetInt("Level3Scene" + nn), 3) << nn;
    }
    // Comparing whole lists checks order and count too: exactly 21 lines, "00" to "20".
    EXPECT_EQ(lines_, expectedLog);
    EXPECT_FALSE(cv::Prefs::HasKey("Level2Scene21"));
    EXPECT_FALSE(cv::Prefs::HasKey("Level0Scene02"));  // other difficulties stay locked
    EXPECT_FALSE(cv::Prefs::HasKey("Level4Scene00"));
}

TEST_F(PlayerPrefasTest, ClearPlayerPrefasDeletesEveryKindOfKey) {
    cv::Prefs::SetInt("GlobleStars", 5);
    cv::Prefs::SetFloat("_TouchCameraSpeed", 2.0f);
    cv::Prefs::SetString("StartPutBoxSet", "Palisade&");
    ASSERT_TRUE(cv::InvokeOp(prefas_, "ClearPlayerPrefas"));
    for (const char* k : {"GlobleStars", "_TouchCameraSpeed", "StartPutBoxSet"})
        EXPECT_FALSE(cv::Prefs::HasKey(k)) << k;
    EXPECT_TRUE(lines_.empty());
}

}  // namespace
}  // namespace game
