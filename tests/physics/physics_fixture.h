#pragma once
// A headless world with physics, a few shape makers and a component that
// writes every contact it hears into a shared log as "<object>:<event>:<other>".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace cv::test {

class ContactLog : public Component {
    CV_COMPONENT(ContactLog)
  public:
    std::vector<std::string>* log = nullptr;
    std::vector<Collision> collisions;  // every collision event, in order

    void OnTriggerEnter(Collider* o) override { Add("trigger-enter", o); }
    void OnTriggerStay(Collider* o) override { Add("trigger-stay", o); }
    void OnTriggerExit(Collider* o) override { Add("trigger-exit", o); }
    void OnCollisionEnter(const Collision& c) override { AddCollision("collision-enter", c); }
    void OnCollisionStay(const Collision& c) override { AddCollision("collision-stay", c); }
    void OnCollisionExit(const Collision& c) override { AddCollision("collision-exit", c); }

  private:
    void Add(const char* what, Collider* o) {
        if (log) log->push_back(name() + ":" + what + ":" + o->name());
    }
    void AddCollision(const char* what, const Collision& c) {
        collisions.push_back(c);
        Add(what, c.collider);
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    static constexpr float kDt = 0.02f;

    PhysicsTest() {
        sink_ = Log::AddSink([this](LogLevel l, std::string_view m) {
            if (l == LogLevel::Warning) warnings.emplace_back(m);
        });
    }
    ~PhysicsTest() override { Log::RemoveSink(sink_); }

    GameObject* Make(const std::string& name, Vec3 pos, Transform* parent = nullptr) {
        GameObject* go = world.CreateObject(name, parent);
        go->transform()->SetPosition(pos);
        return go;
    }
    // An object with a box collider and a contact log.
    GameObject* Box(const std::string& name, Vec3 pos, Vec3 size, int layer = 0,
                    bool trigger = false) {
        GameObject* go = Make(name, pos);
        go->layer = layer;
        auto* b = go->AddComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        Listen(go);
        return go;
    }
    // An object with a kinematic body, a capsule and a contact log.
    GameObject* Walker(const std::string& name, Vec3 pos, int layer = 0) {
        GameObject* go = Make(name, pos);
        go->layer = layer;
        go->AddComponent<Rigidbody>()->isKinematic = true;
        auto* c = go->AddComponent<CapsuleCollider>();
        c->radius = 0.4f;
        c->height = 1.8f;
        Listen(go);
        return go;
    }
    ContactLog* Listen(GameObject* go) {
        auto* l = go->AddComponent<ContactLog>();
        l->log = &log;
        return l;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kDt);
    }
    // Log lines of one object, in order.
    std::vector<std::string> Of(const std::string& who) const {
        std::vector<std::string> out;
        for (auto& l : log)
            if (l.rfind(who + ":", 0) == 0) out.push_back(l);
        return out;
    }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(log.begin(), log.end(), line));
    }
    int WarningsWith(const std::string& part) const {
        int n = 0;
        for (auto& w : warnings) n += w.find(part) != std::string::npos;
        return n;
    }

    // Declared before the world: tearing the world down still sends ends.
    std::vector<std::string> log;
    std::vector<std::string> warnings;
    World world{WorldOptions{1, kDt, 0.1f}};
    PhysicsSystem& physics = world.AddSystem<PhysicsSystem>();

  private:
    int sink_ = 0;
};

}  // namespace cv::test
