// Endless mode: every stage of the built-in schedule spawns exactly its counts by kind (on
// the fixture level, whose kinds are one bare template each, so 4495 copies stay cheap), and
// on the first real level the stage with all eleven kinds plays out with nothing logged.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/reflection.h"
#include "engine/navigation/nav_mesh_system.h"
#include "engine/platform/game_world.h"
#include "game/level/schedule.h"
#include "tests/game/level/level_fixture.h"
#include "tests/input/input_test_util.h"

namespace game {
namespace {

using M = MonsterSource;
constexpr int kKinds = 11;

std::vector<int> CountsOf(const std::string& stage) {
    std::vector<int> want(kKinds, 0);
    for (const std::string& wave : SplitSchedule(stage, '/')) {
        std::vector<std::string> counts = SplitSchedule(wave, ',');
        for (size_t k = 0; k < counts.size(); ++k)
            want[k] += std::max(0, ParseCount(counts[k]).value_or(0));
    }
    return want;
}

// Copies are named after their template.
std::map<std::string, int> KindsByCopyName() {
    std::map<std::string, int> out;
    for (int kind = 0; kind < kKinds; ++kind)
        for (cv::GameObject* t :
             cv::Resources::LoadAllTemplates("Prefabs/Monster/" + std::to_string(kind)))
            out[t->name + "(Clone)"] = kind;
    return out;
}

bool StageSpawnedAndCleared(const MonsterSource& source) {
    return M::_SubsetNum >= int(source.SceneSubSet.size()) && M::_Monsters.empty() &&
           M::_HidMonsters.empty();
}

struct Endless : cvtest::LevelTest {};

TEST_F(Endless, EveryStageSpawnsItsCountsByKindAndBreaksUntilTheLast) {
    cv::Prefs::SetInt("Level", 3);
    Build({"1"});
    Frames();
    const std::map<std::string, int> kindOf = KindsByCopyName();
    ASSERT_EQ(kindOf.size(), size_t(kKinds + 1)) << "kind 0 has two variants";
    const std::vector<std::string> endless = MonsterSource::EndlessSchedule();
    ASSERT_EQ(source->_ActSceneSet, endless);

    std::set<int> kindsSeen;
    for (size_t stage = 0; stage < endless.size(); ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage + 1) + " \"" + endless[stage] + "\"");
        ASSERT_TRUE(cv::InvokeOp(*source, "StartGame"));
        std::vector<int> got(kKinds, 0);
        // Each frame: count what the wave made, live and held back, then clear the field.
        for (int frame = 0; !StageSpawnedAndCleared(*source) && frame < 100; ++frame) {
            Frames();
            for (auto* list : {&M::_Monsters, &M::_HidMonsters}) {
                for (const auto& m : *list) {
                    auto it = kindOf.find(m->name);
                    ASSERT_NE(it, kindOf.end()) << m->name;
                    ++got[size_t(it->second)];
                    cv::Destroy(m);
                }
                list->clear();
            }
        }
        ASSERT_TRUE(StageSpawnedAndCleared(*source));
        Frames();  // the stage break, after the last the level end
        EXPECT_EQ(got, CountsOf(endless[stage]));
        EXPECT_EQ(M::MonsterNum, int(stage + 1));
        if (stage + 1 < endless.size()) {
            EXPECT_FALSE(M::_GameStart);
            EXPECT_EQ(Shown("UI_MonserStage"), std::to_string(stage + 1) + "|∞");
        }
        for (int k = 0; k < kKinds; ++k)
            if (got[size_t(k)] > 0) kindsSeen.insert(k);
    }
    EXPECT_EQ(kindsSeen.size(), size_t(kKinds));
}

// Stages 28 (ten each of kinds 0 to 9) and 21 (Titans among them): the real templates spawn,
// walk, animate and die on the first level scene without a warning.
TEST(EndlessOnLevel02, TheStageOfEveryKindPlaysOutQuietly) {
    cv::World world;
    cv::AddGameServices(world);
    cv::Prefs::DeleteAll();
    cv::Prefs::SetInt("Level", 3);
    cvtest::ResetLevelState();
    cv::SceneManager::SetDeterministicAsync(true);
    cvtest::LogCapture log;
    cv::SceneManager::LoadScene(2);
    world.Step(cvtest::kLevelDt);
    world.Step(cvtest::kLevelDt);
    auto* source = world.FindObjectOfType<MonsterSource>();
    ASSERT_NE(source, nullptr);
    const std::map<std::string, int> kindOf = KindsByCopyName();

    std::set<int> kindsSeen;
    for (int stage : {28, 21}) {
        SCOPED_TRACE(stage);
        const std::vector<int> want = CountsOf(source->_ActSceneSet[size_t(stage - 1)]);
        M::MonsterNum = stage - 1;
        ASSERT_TRUE(cv::InvokeOp(*source, "StartGame"));
        std::vector<int> got(kKinds, 0);
        std::set<const cv::GameObject*> counted;
        // Let them walk and animate for a few seconds, then end them wave by wave.
        for (int frame = 0; !StageSpawnedAndCleared(*source) && frame < 600; ++frame) {
            world.Step(cvtest::kLevelDt);
            for (const auto& m : M::_Monsters) {
                if (!m || !counted.insert(m.get()).second) continue;
                auto it = kindOf.find(m->name);
                ASSERT_NE(it, kindOf.end()) << m->name;
                ++got[size_t(it->second)];
            }
            if (frame > 150) source->KillAllMonsters();
        }
        EXPECT_TRUE(StageSpawnedAndCleared(*source));
        EXPECT_EQ(got, want);
        for (int k = 0; k < kKinds; ++k)
            if (got[size_t(k)] > 0) kindsSeen.insert(k);
        world.Step(cvtest::kLevelDt);  // the stage break
    }
    EXPECT_EQ(kindsSeen.size(), size_t(kKinds));
    for (const std::string& line : log.lines) ADD_FAILURE() << line;

    cv::SceneManager::SetDeterministicAsync(false);
    cvtest::RestoreLevelState();
    cv::Prefs::DeleteAll();
}

}  // namespace
}  // namespace game
