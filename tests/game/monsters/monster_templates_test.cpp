// The monster templates as the spawner and the shots expect them.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "tests/game/monsters/monster_fixture.h"

namespace game::test {
namespace {

// The fixture's setup points the resource root at the assets folder, so the paths below resolve.
// These tests read the loaded templates themselves and neither spawn copies nor step the world.
class MonsterTemplates : public MonsterWorld {};

TEST_F(MonsterTemplates, EveryKindSpawnsDisabledWithItsPartsAndBlowEvents) {
    struct Row {
        std::string folder;
        // The exact number of templates in the folder, so adding or removing a variant means
        // changing its row.
        size_t variants;
        std::set<std::string> partTags;  // besides "Body" and "Head"
        bool boomer;
        const char* blow;  // the animation event that lands the attack
    };
    const Row rows[] = {
        {"Prefabs/Monster/0", 2, {}, false, "attack"},
        {"Prefabs/Monster/1", 1, {}, false, "attack"},
        {"Prefabs/Monster/2", 1, {"Armor"}, false, "attack"},
        {"Prefabs/Monster/3", 1, {"Boom"}, true, "attack"},
        {"Prefabs/Monster/4", 2, {}, false, "Todu"},
        {"Prefabs/Monster/5", 1, {"Armor"}, false, "attack"},
        {"Prefabs/Monster/6", 1, {"SubMonster"}, false, "attack"},
        {"Prefabs/Monster/7", 1, {}, false, "attack"},
        {"Prefabs/Monster/8", 1, {}, false, "attack"},
        {"Prefabs/Monster/9", 2, {}, false, "attack"},
        {"Prefabs/Monster/10", 1, {"Armor"}, false, "attack"},
        {"Prefabs/Monster/SubMonster", 1, {}, false, "SubMonsterDead"},
    };
    for (const Row& r : rows) {
        auto templates = cv::Resources::LoadAllTemplates(r.folder);
        // An empty folder would skip the loop below without checking anything; the count makes
        // that fail.
        EXPECT_EQ(templates.size(), r.variants) << r.folder;
        for (cv::GameObject* t : templates) {
            SCOPED_TRACE(t->name);
            auto* m = t->GetComponent<Monster>();
            ASSERT_NE(m, nullptr);
            // The monster and its agent must both start off, because spawning first places the
            // copy, then enables the monster, sets its target and only then enables the agent.
            EXPECT_FALSE(m->enabled());
            EXPECT_FALSE(t->GetComponent<cv::NavMeshAgent>()->enabled());
            EXPECT_EQ(m->BoomMonster, r.boomer);
            EXPECT_GT(m->_MonsterLife, 0);
            EXPECT_TRUE(m->_hurtEffect);
            EXPECT_TRUE(cv::Resources::LoadTemplate(m->BloodPath));

            // Sets ignore repeats: several colliders may share a tag, and only which tags occur
            // matters.
            std::set<std::string> tags, triggers;
            for (cv::Collider* c : t->GetComponentsInChildren<cv::Collider>(true)) {
                if (c->isTrigger) {
                    triggers.insert(c->tag());
                } else {
                    tags.insert(c->tag());
                    EXPECT_EQ(c->gameObject()->layer, 9) << c->name();  // where shots hit
                }
            }
            // The comparison is exact both ways. For kind 2 the wanted set is Armor, Body and
            // Head, so a missing head fails, and so does a solid part with a tag the row doesn't
            // list.
            std::set<std::string> want = r.partTags;
            want.insert({"Body", "Head"});
            EXPECT_EQ(tags, want);
            EXPECT_EQ(triggers, std::set<std::string>{"Monster"});  // the attack volume
            EXPECT_NE(t->layer, 9);  // and the volume is off the shots' layers

            // The controller calls the blow and the attack flag, and has what the code sets.
            const cv::AnimatorController* c = t->GetComponent<cv::Animator>()->controller.get();
            ASSERT_NE(c, nullptr);
            // Events are pooled over every layer and state, so it doesn't matter which clip state
            // fires one. A set's count is 0 or 1, which lets the Boom check below demand presence
            // for boomers and absence for the rest.
            std::set<std::string> calls;
            for (const auto& layer : c->layers)
                for (const auto& state : layer.states)
                    for (const auto& e : state.events) calls.insert(e.op);
            EXPECT_TRUE(calls.count("setpeedZ"));
            EXPECT_TRUE(calls.count(r.blow));
            EXPECT_EQ(calls.count("Boom"), r.boomer ? 1u : 0u);
            // Names must match the controller's spelling exactly. Index 0 is a valid find; only a
            // negative result means the parameter is missing.
            for (const char* p : {"IdelBlend", "WalkBlend", "RunBlend", "SpeedBlend", "HurtNum",
                                  "Attack", "Dead", "Boom", "BoomLayer", "AmorHurt"})
                EXPECT_GE(c->FindParameter(p), 0) << p;
            EXPECT_GE(c->layers.size(), 3u);
        }
    }
}

// What each later kind is there to show, as the code reads it.
TEST_F(MonsterTemplates, LaterKindsCarryTheirTraits) {
    // Gives null for an empty folder or a template without a Monster, so callers assert before
    // using it. It suits kinds 7, 8 and 10, which have one variant each; kinds with two are looped
    // over instead.
    auto first = [](const char* folder) {
        auto all = cv::Resources::LoadAllTemplates(folder);
        return all.empty() ? nullptr : all.front()->GetComponent<Monster>();
    };
    for (cv::GameObject* t : cv::Resources::LoadAllTemplates("Prefabs/Monster/4")) {
        SCOPED_TRACE(t->name);
        auto* m = t->GetComponent<Monster>();
        EXPECT_TRUE(m->DUMonster);
        ASSERT_TRUE(m->_Mouth);
        // A mouth reference left pointing into the other variant would have that variant's root
        // and fail here.
        EXPECT_EQ(m->_Mouth->root(), t->transform()) << "each variant spits from its own mouth";
    }
    Monster* joker = first("Prefabs/Monster/7");
    ASSERT_NE(joker, nullptr);
    EXPECT_EQ(joker->gameObject()->name, "joker") << "turrets skip copies named joker(Clone)";
    // A joker attacks a prop even when its path is open, and no-slow keeps its walking speed
    // inside a Slow zone.
    EXPECT_TRUE(joker->_Joker);
    EXPECT_TRUE(joker->_NoSlow);
    Monster* brood = first("Prefabs/Monster/8");
    ASSERT_NE(brood, nullptr);
    EXPECT_GT(brood->_MonsterLife, 200) << "five lives at the end point";
    EXPECT_GT(brood->_MonsterPirce, 100) << "a boss marker at every difficulty";
    for (cv::GameObject* t : cv::Resources::LoadAllTemplates("Prefabs/Monster/9"))
        EXPECT_TRUE(t->GetComponent<Monster>()->_NoSlow) << t->name;
    Monster* titan = first("Prefabs/Monster/10");
    ASSERT_NE(titan, nullptr);
    // Stops at kind 9: the comparisons are strict, so the titan would fail against itself.
    for (int kind = 0; kind < 10; ++kind)
        for (cv::GameObject* t :
             cv::Resources::LoadAllTemplates("Prefabs/Monster/" + std::to_string(kind))) {
            auto* m = t->GetComponent<Monster>();
            EXPECT_GT(titan->_MonsterLife, m->_MonsterLife) << t->name;
            if (!m->BoomMonster) {  // a boomer's power is its blast
                EXPECT_GT(titan->AttackPower, m->AttackPower) << t->name;
            }
            EXPECT_LT(titan->gameObject()->GetComponent<cv::NavMeshAgent>()->speed,
                      t->GetComponent<cv::NavMeshAgent>()->speed)
                << t->name;
        }
}

}  // namespace
}  // namespace game::test
