// Every level of the build, as a player reaches them: from the first level the finish screen's
// Next leads through the loading scene to each following one. Each level is checked for what
// the level controller trusts (groups, start points, routes that reach the end on the navmesh),
// played for a few seconds with no warning or error logged, and compared with docs/levels.md.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "engine/assets/scene_manager.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_system.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/game_world.h"
#include "game/level/schedule.h"
#include "tests/game/level/level_fixture.h"

namespace game {
namespace {

constexpr int kFirstLevel = 2, kLastLevel = 17;
constexpr float kDt = 0.05f;

// One row of docs/levels.md, or what the scene says in its place.
struct Facts {
    std::string scene, routes, kinds, zones;
    int groups = 0, stages = 0, lives = 0, money = 0, props = 0;
    bool operator==(const Facts&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Facts& f) {
    return o << f.scene << " routes " << f.routes << " groups " << f.groups << " stages "
             << f.stages << " kinds " << f.kinds << " lives " << f.lives << " money " << f.money
             << " zones " << f.zones << " props " << f.props;
}

std::string Trim(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

std::map<int, Facts> DocTable() {
    std::ifstream in(CV_SOURCE_DIR "/docs/levels.md");
    std::map<int, Facts> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() < 3 || line[0] != '|' || !std::isdigit(static_cast<unsigned char>(line[2])))
            continue;
        std::vector<std::string> cells;
        std::stringstream ss(line.substr(1));
        for (std::string c; std::getline(ss, c, '|');) cells.push_back(Trim(c));
        if (cells.size() < 11) continue;
        Facts f{cells[1], cells[3], cells[6], cells[9]};
        f.groups = std::stoi(cells[4]);
        f.stages = std::stoi(cells[5]);
        f.lives = std::stoi(cells[7]);
        f.money = std::stoi(cells[8]);
        f.props = std::stoi(cells[10]);
        out[std::stoi(cells[0])] = f;
    }
    return out;
}

bool Inside(cv::Vec3 p, cv::GameObject* box) {
    auto* b = box->GetComponent<cv::BoxCollider>();
    cv::Vec3 c = box->transform()->position();
    return std::abs(p.x - c.x) <= b->size.x / 2 && std::abs(p.z - c.z) <= b->size.z / 2;
}

// Way points walked from `from` to the end point, each leg a complete path on the navmesh;
// -1 when a leg has no way point or no complete path.
int WalkRoute(cv::Vec3 from, cv::GameObject* end) {
    const std::vector<cv::GameObject*> navs = cv::GameObject::FindGameObjectsWithTag("NavPoint");
    cv::Vec3 p = from;
    for (int steps = 0; steps < 20; ++steps) {
        if (Inside(p, end)) return steps;
        cv::GameObject* nav = nullptr;
        for (cv::GameObject* n : navs)
            if (Inside(p, n)) nav = n;
        if (!nav) {
            ADD_FAILURE() << "no way point at " << p.x << ", " << p.z;
            return -1;
        }
        cv::Vec3 next = nav->transform()->parent()->position();
        cv::NavMeshPath path;
        if (!cv::NavMesh::CalculatePath(p, next, path) ||
            path.status != cv::NavMeshPathStatus::PathComplete) {
            ADD_FAILURE() << "no complete path from " << p.x << ", " << p.z << " to " << next.x
                          << ", " << next.z;
            return -1;
        }
        p = next;
    }
    return -1;
}

Facts SceneFacts(const MonsterSource& source) {
    Facts f;
    f.scene = cv::SceneManager::GetActiveScene().name;
    std::set<int> kinds;
    for (const std::string& stage : source.SceneSet)
        for (const std::string& wave : SplitSchedule(stage, '/')) {
            std::vector<std::string> counts = SplitSchedule(wave, ',');
            for (size_t k = 0; k < counts.size(); ++k)
                if (ParseCount(counts[k]).value_or(0) > 0) kinds.insert(int(k));
        }
    for (int k : kinds) f.kinds += (f.kinds.empty() ? "" : " ") + std::to_string(k);
    cv::GameObject* end = cv::GameObject::FindWithTag("EndPoint");
    for (const auto& start : UI_Canvas::_StaticStartPos) {
        int steps = end && start ? WalkRoute(start->transform()->position(), end) : -1;
        f.routes += (f.routes.empty() ? "" : ", ") + std::to_string(steps);
    }
    f.groups = int(source._MonsterPos.size());
    f.stages = int(source.SceneSet.size());
    f.lives = source._SceneLife;  // difficulty 1 keeps the scene's lives
    f.money = source._StartMoney;
    for (const char* tag : {"Du", "Fire", "Slow", "Smoke", "Tragect"})  // sorted, as the table
        if (!cv::GameObject::FindGameObjectsWithTag(tag).empty())
            f.zones += (f.zones.empty() ? "" : " ") + std::string(tag);
    if (f.zones.empty()) f.zones = "-";
    f.props = int(cv::GameObject::FindGameObjectsWithTag("SceneAct").size());
    return f;
}

TEST(Levels, NextLeadsThroughEveryLevelEachPlayableAndAsDocumented) {
    cv::World world;
    cv::AddGameServices(world);
    auto& nav = *world.GetSystem<cv::NavMeshSystem>();
    cv::Prefs::DeleteAll();
    cv::Prefs::SetInt("Level", 1);
    cvtest::ResetLevelState();
    cv::SceneManager::SetDeterministicAsync(true);
    std::vector<std::string> problems;
    int sink = cv::Log::AddSink([&](cv::LogLevel l, std::string_view m) {
        if (l >= cv::LogLevel::Warning) problems.emplace_back(m);
    });
    const std::map<int, Facts> doc = DocTable();
    EXPECT_EQ(doc.size(), size_t(kLastLevel - kFirstLevel + 1)) << "docs/levels.md rows";

    cv::SceneManager::LoadScene(kFirstLevel);
    for (int index = kFirstLevel; index <= kLastLevel; ++index) {
        SCOPED_TRACE("build index " + std::to_string(index));
        // Through the loading scene, which fills its bar first.
        for (int f = 0; f < 400 && cv::SceneManager::GetActiveScene().buildIndex != index; ++f)
            world.Step(kDt);
        ASSERT_EQ(cv::SceneManager::GetActiveScene().buildIndex, index);
        world.Step(kDt);
        EXPECT_TRUE(nav.ready());
        auto* source = world.FindObjectOfType<MonsterSource>();
        ASSERT_NE(source, nullptr);

        // The spawner trusts these: a group per start point, only the first open at start.
        ASSERT_FALSE(source->_MonsterPos.empty());
        EXPECT_EQ(source->_MonsterPos.size(), UI_Canvas::_StaticStartPos.size());
        for (size_t g = 0; g < source->_MonsterPos.size(); ++g)
            EXPECT_EQ(source->_MonsterPos[g]->gameObject()->activeSelf(), g == 0) << g;

        cv::NavMeshHit ground;
        EXPECT_TRUE(cv::NavMesh::SamplePosition(PlayerController::_PlayerPos, 1, ground))
            << "the player stands on open ground";

        // A few seconds of the first stage.
        ASSERT_TRUE(cv::InvokeOp(*source, "StartGame"));
        for (int f = 0; f < int(3 / kDt); ++f) world.Step(kDt);
        EXPECT_FALSE(MonsterSource::_Monsters.empty()) << "the first wave is out";
        // Routes after the props have carved the navmesh.
        const Facts facts = SceneFacts(*source);
        auto row = doc.find(index);
        if (row == doc.end())
            ADD_FAILURE() << "no row for " << facts;
        else
            EXPECT_EQ(row->second, facts);

        for (const std::string& p : problems) ADD_FAILURE() << p;
        problems.clear();

        if (index < kLastLevel) {
            auto* hud = world.FindObjectOfType<UI_Canvas>();
            ASSERT_NE(hud, nullptr);
            ASSERT_TRUE(cv::InvokeOp(*hud, "Nextscene"));
        }
    }

    cv::Log::RemoveSink(sink);
    cv::SceneManager::SetDeterministicAsync(false);
    cvtest::RestoreLevelState();
    cv::Prefs::DeleteAll();
}

}  // namespace
}  // namespace game
