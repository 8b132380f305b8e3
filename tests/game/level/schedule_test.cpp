/*
 * Checks how monster schedules written as text are split, parsed and validated. A schedule is a
 * list of stages; '/' parts a stage into waves and ',' parts a wave into counts, where a count's
 * place gives the monster kind. The tests go from the pieces to the whole: splitting, single
 * numbers, the error text for a stage, then loading from JSON, where a bad stage becomes a
 * LoadError. The last test runs the built-in endless schedule through the same checks. No World is
 * needed.
 */
#include "game/level/schedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level/monster_source.h"

namespace game {
namespace {

TEST(Schedule, StagesSplitIntoWavesAndWavesIntoCountsByKind) {
    const std::string stage = "40,10/30,10,2,8/50,20,5,10";
    std::vector<std::string> waves = SplitSchedule(stage, '/');
    ASSERT_EQ(waves.size(), 3u);
    std::vector<int> second;
    // The optional is dereferenced unchecked, which is fine for this literal as each of its counts
    // is a number.
    for (const std::string& c : SplitSchedule(waves[1], ',')) second.push_back(*ParseCount(c));
    EXPECT_EQ(second, (std::vector<int>{30, 10, 2, 8}));
    EXPECT_EQ(SplitSchedule("0,0,0,0,10", ',').size(), 5u) << "kind 4 is the fifth count";
    // Empty pieces are kept, so the waves after a gap keep their numbers in error messages.
    EXPECT_EQ(SplitSchedule("5//5", '/'), (std::vector<std::string>{"5", "", "5"}));
}

TEST(Schedule, CountsAreWholeDecimalNumbers) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // Outer blanks and a sign are accepted, but the rest must be digits to the end. 99999999999
    // does not fit a 32-bit int and yields no value instead of wrapping.
    for (const Case& c : std::vector<Case>{{"0", 0},
                                           {"100", 100},
                                           {"-3", -3},  // spawns nothing, like 0
                                           {" 7 ", 7},
                                           {"+2", 2},
                                           {"", std::nullopt},
                                           {"1.5", std::nullopt},
                                           {"ten", std::nullopt},
                                           {"3x", std::nullopt},
                                           {"99999999999", std::nullopt}})
        EXPECT_EQ(ParseCount(c.text), c.value) << '"' << c.text << '"';
}

// An empty result means the stage is good. Waves and counts are numbered from 1 in the text.
TEST(Schedule, StageErrorsNameTheWaveAndCount) {
    EXPECT_EQ(StageError("40,10/30,10,2,8"), "");
    EXPECT_EQ(StageError("0"), "");
    EXPECT_EQ(StageError("40,10/30,x"), "wave 2, count 2: \"x\" is not a whole number");
    EXPECT_EQ(StageError("5//5"), "wave 2, count 1: \"\" is not a whole number");
    EXPECT_EQ(StageError("5,"), "wave 1, count 2: \"\" is not a whole number");
    // Negative counts cleared a level with no kills; a huge one never ends a wave.
    EXPECT_EQ(StageError("4,-2"), "wave 1, count 2: -2 is not from 0 to 1000");
    // 2147483647 still parses as an int, so the range check is what refuses it. The 1000 in the
    // first wave passes, as the upper bound is included.
    EXPECT_EQ(StageError("1000/2147483647"), "wave 2, count 1: 2147483647 is not from 0 to 1000");
}

TEST(Schedule, BadStagesAreLoadErrorsAtTheirPointer) {
    const cv::LoadContext at("scenes/Level02.json", "/objects/3/components/0/SceneSet");
    Schedule s;
    cv::ReadField(cv::Json::array({"3/2,2", "4,2"}), s, at);
    EXPECT_EQ(s, (Schedule{"3/2,2", "4,2"}));

    struct Case {
        cv::Json value;
        std::string pointer;
    };
    // A bad stage adds its index, counted from 0, to the field's pointer. An empty list or a value
    // that is no list is reported at the field itself.
    for (const Case& c : std::vector<Case>{
             {cv::Json::array({"3/2,2", "4;2"}), "/objects/3/components/0/SceneSet/1"},
             {cv::Json::array(), "/objects/3/components/0/SceneSet"},
             {cv::Json::array({3}), "/objects/3/components/0/SceneSet/0"},
             {"3/2", "/objects/3/components/0/SceneSet"}}) {
        try {
            cv::ReadField(c.value, s, at);
            // Reached only if nothing was thrown; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "accepted " << c.value.dump();
        } catch (const cv::LoadError& e) {
            EXPECT_EQ(e.pointer(), c.pointer) << c.value.dump();
            EXPECT_EQ(e.file(), "scenes/Level02.json");
        }
    }
}

TEST(Schedule, TheEndlessScheduleIsWellFormedAndUsesKindsUpToTen) {
    const std::vector<std::string> endless = MonsterSource::EndlessSchedule();
    ASSERT_EQ(endless.size(), 39u);
    size_t kinds = 0;
    for (const std::string& stage : endless) {
        EXPECT_EQ(StageError(stage), "") << stage;
        for (const std::string& wave : SplitSchedule(stage, '/'))
            kinds = std::max(kinds, SplitSchedule(wave, ',').size());
    }
    // Eleven counts in the widest wave mean kinds 0 to 10.
    EXPECT_EQ(kinds, 11u);
}

}  // namespace
}  // namespace game
