// The bot's choice of target on real monster templates: what hides a monster from its shots and
// which monster goes first; where it sets a palisade.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/hud/ui_canvas.h"
#include "game/player/auto_player.h"
#include "game/weapons/player_weapons.h"
#include "tests/game/monsters/monster_fixture.h"

namespace game::test {
namespace {

class AutoPlayerTarget : public MonsterWorld {
  protected:
    cv::Vec3 savedEnd;
    void SetUp() override {
        MonsterWorld::SetUp();
        savedEnd = MonsterSource::_EndPos;
        // The player's gun: its rays stop on layers 9 to 11.
        world.CreateObject("Body")->AddComponent<PlayerWeapons>();
        PlayerController::_PlayerPos = {0, 0, -10};
        MonsterSource::_EndPos = {0, 0, -18};
    }
    void TearDown() override {
        MonsterSource::_Monsters.clear();
        MonsterSource::_EndPos = savedEnd;
    }
    // A monster that stays where it is put.
    const cv::GameObject* Still(cv::Vec3 at) { return Spawn(kWalker, at, at)->gameObject(); }
    // A rock, as the levels build them.
    cv::GameObject* Rock(cv::Vec3 at, cv::Vec3 size) {
        cv::GameObject* go = world.CreateObject("Rock");
        go->tag = "Stone";
        go->layer = 11;
        go->transform()->SetPosition(at);
        go->AddComponent<cv::BoxCollider>()->size = size;
        return go;
    }
};

TEST_F(AutoPlayerTarget, OnlyWhatStopsTheShotsHidesAMonster) {
    struct Row {
        const char* between;
        bool clear;
    };
    for (const Row& r : {Row{"nothing", true}, Row{"a way-point trigger", true},
                         Row{"a slow zone", true}, Row{"a rock", false}}) {
        SCOPED_TRACE(r.between);
        const std::string what = r.between;
        if (what == "a way-point trigger") Zone("NavPoint", {0, 1.5f, -8}, {8, 3, 8});
        if (what == "a slow zone") Zone("Slow", {0, 1, -5}, {9, 2, 9});
        if (what == "a rock") Rock({0, 1.5f, -5}, {6, 3, 1});
        const cv::GameObject* walker = Still({0, 0, 2});
        Frames(1);
        bool clear = false;
        EXPECT_EQ(AutoPlayer::PickTarget(clear), walker);
        EXPECT_EQ(clear, r.clear);
        for (cv::GameObject* root : world.Roots())
            if (root->name != "Body") cv::Destroy(root);
        MonsterSource::_Monsters.clear();
        Frames(1);
    }
}

TEST_F(AutoPlayerTarget, ANearMonsterFirstThenTheOneNearestTheEndThatAShotReaches) {
    Rock({3, 1.5f, -12}, {1, 3, 4});
    Rock({0, 1.5f, 5}, {6, 3, 1});
    const cv::GameObject* hidden = Still({9, 0, -16});  // 9.2 m from the end
    Still({0, 0, 10});                                  // 28 m from the end
    Frames(1);
    bool clear = true;
    EXPECT_EQ(AutoPlayer::PickTarget(clear), hidden) << "all hidden: the nearest the end";
    EXPECT_FALSE(clear);

    const cv::GameObject* open = Still({-9, 0, -6});  // 9.8 m off, 15.5 m from the end
    Frames(1);
    EXPECT_EQ(AutoPlayer::PickTarget(clear), open);
    EXPECT_TRUE(clear);

    const cv::GameObject* near = Still({-3, 0, -4});  // 6.7 m from the player
    Frames(1);
    EXPECT_EQ(AutoPlayer::PickTarget(clear), near);
    EXPECT_TRUE(clear);
}

TEST_F(AutoPlayerTarget, StepsAsideFromPoisonOrWaitsButWalksOutOfIt) {
    // The player at (0, -10) wants to walk +z; "Du" zones 1 m square where the next step lands.
    const cv::Vec3 ahead{0, 1, -8.5f}, left{-1.5f, 1, -10}, right{1.5f, 1, -10};
    struct Row {
        const char* name;
        std::vector<cv::Vec3> zones;
        cv::Vec2 want;
    };
    const Row rows[] = {
        {"open ground", {}, {0, 1}},
        {"poison ahead", {ahead}, {-1, 0}},
        {"poison ahead and to the left", {ahead, left}, {1, 0}},
        {"poison on three sides", {ahead, left, right}, {0, 0}},
        {"standing in it", {{0, 1, -10}, ahead, left, right}, {0, 1}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<cv::GameObject*> made;
        for (cv::Vec3 at : r.zones) made.push_back(Zone("Du", at, {1, 2, 1}));
        Frames(1);
        const cv::Vec2 got = AutoPlayer::ClearOfPoison({0, 1});
        EXPECT_FLOAT_EQ(got.x, r.want.x);
        EXPECT_FLOAT_EQ(got.y, r.want.y);
        for (cv::GameObject* z : made) cv::Destroy(z);
        Frames(1);
    }
}

// A palisade only where it closes the way: in a corridor a monster cannot pass beside it,
// never in a wide gap or on open ground, and the player steps off it towards the post.
TEST_F(AutoPlayerTarget, APalisadeGoesWhereItClosesTheWayToTheEnd) {
    struct Row {
        const char* ground;
        float gap;  // between two walls across the way, 0: none
        bool spot;
    };
    cv::GameObject* start = world.CreateObject("StartPos0");
    start->transform()->SetPosition({0, 0, 16});
    UI_Canvas::_StaticStartPos = {start};
    const cv::Vec3 post{4, 0, -16};  // on the end's side of the walls
    for (const Row& r : {Row{"a five-metre corridor", 5, true}, Row{"an eight-metre gap", 8, false},
                         Row{"open ground", 0, false}}) {
        SCOPED_TRACE(r.ground);
        cv::NavMeshBuildInput floor;
        floor.AddQuad(-20, -20, 20, 20);
        std::vector<cv::GameObject*> walls;
        if (r.gap > 0)
            for (float side : {-1.0f, 1.0f}) {
                const float width = 20 - r.gap / 2;
                const cv::Vec3 at{side * (r.gap / 2 + width / 2), 1.5f, -8}, size{width, 3, 8};
                floor.AddBox(at, size);
                walls.push_back(Rock(at, size));
            }
        ASSERT_TRUE(nav.Build(floor));
        Frames(1);
        const std::vector<AutoPlayer::Spot> spots = AutoPlayer::PalisadeSpots(post);
        ASSERT_EQ(!spots.empty(), r.spot);
        if (r.spot) {
            const AutoPlayer::Spot& s = spots.front();
            EXPECT_LT(std::abs(s.at.x), 0.6f) << "across the middle of the corridor";
            EXPECT_GT(s.at.z, -12 + 1) << "inside it, ends against its walls";
            EXPECT_LT(s.at.z, -4 - 1);
            EXPECT_GT(std::abs(s.along.x), 0.7f) << "the turn lying more across the way";
            EXPECT_LT(s.stand.z, s.at.z) << "stepped off towards the post";
        }
        for (cv::GameObject* w : walls) cv::Destroy(w);
        Frames(1);
    }
    UI_Canvas::_StaticStartPos.clear();
}

}  // namespace
}  // namespace game::test
