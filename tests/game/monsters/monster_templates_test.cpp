// The monster templates as the spawner and the shots expect them.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "tests/game/monsters/monster_fixture.h"

namespace game::test {
namespace {

class MonsterTemplates : public MonsterWorld {};

TEST_F(MonsterTemplates, EveryKindSpawnsDisabledWithItsPartsAndBlowEvents) {
    struct Row {
        std::string folder;
        size_t variants;
        std::set<std::string> partTags;  // besides "Body" and "Head"
        bool boomer;
    };
    const Row rows[] = {
        {"Prefabs/Monster/0", 2, {}, false},          {"Prefabs/Monster/1", 1, {}, false},
        {"Prefabs/Monster/2", 1, {"Armor"}, false},   {"Prefabs/Monster/3", 1, {"Boom"}, true},
        {"Prefabs/Monster/SubMonster", 1, {}, false},
    };
    for (const Row& r : rows) {
        auto templates = cv::Resources::LoadAllTemplates(r.folder);
        EXPECT_EQ(templates.size(), r.variants) << r.folder;
        for (cv::GameObject* t : templates) {
            SCOPED_TRACE(t->name);
            auto* m = t->GetComponent<Monster>();
            ASSERT_NE(m, nullptr);
            EXPECT_FALSE(m->enabled());
            EXPECT_FALSE(t->GetComponent<cv::NavMeshAgent>()->enabled());
            EXPECT_EQ(m->BoomMonster, r.boomer);
            EXPECT_GT(m->_MonsterLife, 0);
            EXPECT_TRUE(m->_hurtEffect);
            EXPECT_TRUE(cv::Resources::LoadTemplate(m->BloodPath));

            std::set<std::string> tags, triggers;
            for (cv::Collider* c : t->GetComponentsInChildren<cv::Collider>(true)) {
                if (c->isTrigger) {
                    triggers.insert(c->tag());
                } else {
                    tags.insert(c->tag());
                    EXPECT_EQ(c->gameObject()->layer, 9) << c->name();  // where shots hit
                }
            }
            std::set<std::string> want = r.partTags;
            want.insert({"Body", "Head"});
            EXPECT_EQ(tags, want);
            EXPECT_EQ(triggers, std::set<std::string>{"Monster"});  // the attack volume
            EXPECT_NE(t->layer, 9);  // and the volume is off the shots' layers

            // The controller calls the blow and the attack flag, and has what the code sets.
            const cv::AnimatorController* c = t->GetComponent<cv::Animator>()->controller.get();
            ASSERT_NE(c, nullptr);
            std::set<std::string> calls;
            for (const auto& layer : c->layers)
                for (const auto& state : layer.states)
                    for (const auto& e : state.events) calls.insert(e.op);
            EXPECT_TRUE(calls.count("setpeedZ"));
            EXPECT_TRUE(calls.count(t->name == "SubMonster" ? "SubMonsterDead" : "attack"));
            EXPECT_EQ(calls.count("Boom"), r.boomer ? 1u : 0u);
            for (const char* p : {"IdelBlend", "WalkBlend", "RunBlend", "SpeedBlend", "HurtNum",
                                  "Attack", "Dead", "Boom", "BoomLayer", "AmorHurt"})
                EXPECT_GE(c->FindParameter(p), 0) << p;
            EXPECT_GE(c->layers.size(), 3u);
        }
    }
}

}  // namespace
}  // namespace game::test
