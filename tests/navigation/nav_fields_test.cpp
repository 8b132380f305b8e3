// Agents and carving boxes come from scene data by class and field name.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_obstacle.h"

namespace cv {
namespace {

// Fills component fields from Json by finding the reflected entry whose name matches and running
// its reader, then checks the typed members behind them. The component must exist first, so the
// test null-checks what AddComponent returns before setting anything. An unknown name trips a
// fatal assertion, which leaves this helper but not the test that called it.
void Set(Component& c, const char* field, const Json& value) {
    const FieldInfo* f = nullptr;
    c.GetClass().ForEachField([&](const FieldInfo& fi) {
        if (fi.name == field) f = &fi;
    });
    ASSERT_NE(f, nullptr) << field;
    f->read(c, value, LoadContext("scene.json", std::string("/") + field));
}

TEST(NavFields, AgentAndBoxReadTheirFieldsByName) {
    World world;
    GameObject* go = world.CreateObject("Monster");
    auto* agent = static_cast<NavMeshAgent*>(go->AddComponent("NavMeshAgent"));
    ASSERT_NE(agent, nullptr);
    Set(*agent, "speed", 2.5);
    Set(*agent, "agentTypeID", 3);
    Set(*agent, "stoppingDistance", 1.0);
    Set(*agent, "followTransform", true);
    Set(*agent, "baseOffset", 0.25);
    EXPECT_FLOAT_EQ(agent->speed, 2.5f);
    EXPECT_EQ(agent->agentTypeID, 3);
    EXPECT_FLOAT_EQ(agent->stoppingDistance, 1.0f);
    EXPECT_TRUE(agent->followTransform);
    EXPECT_FLOAT_EQ(agent->baseOffset, 0.25f);
    EXPECT_TRUE(InvokeOp(*agent, "Stop"));
    EXPECT_TRUE(agent->isStopped);

    auto* box = static_cast<NavMeshObstacle*>(go->AddComponent("NavMeshObstacle"));
    ASSERT_NE(box, nullptr);
    Set(*box, "size", Json::array({2, 1, 0.5}));
    Set(*box, "center", Json::array({0, 0.5, 0}));
    Set(*box, "carving", false);
    EXPECT_EQ(box->size, (Vec3{2, 1, 0.5f}));
    EXPECT_EQ(box->center, (Vec3{0, 0.5f, 0}));
    EXPECT_FALSE(box->carving);
    // Text where an array is expected makes the field's reader throw, and the exception passes
    // through the helper to this macro.
    EXPECT_THROW(Set(*box, "size", "big"), LoadError);
}

}  // namespace
}  // namespace cv
