// The bot's choice of target on real monster templates: what hides a monster from its shots and
// which monster goes first.

#include <gtest/gtest.h>

#include <string>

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
    void Rock(cv::Vec3 at, cv::Vec3 size) {
        cv::GameObject* go = world.CreateObject("Rock");
        go->tag = "Stone";
        go->layer = 11;
        go->transform()->SetPosition(at);
        go->AddComponent<cv::BoxCollider>()->size = size;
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

}  // namespace
}  // namespace game::test
