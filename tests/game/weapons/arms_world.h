#pragma once
// The player's body with its weapons, built in code: a body with the shipped weapon
// controller, a muzzle facing +z, the roster objects below it, the clip display under an
// animated reload button, and targets made of one tagged trigger under a root.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/navigation/nav_build_input.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_system.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "game/level/monster_source.h"
#include "game/monsters/monster.h"
#include "game/weapons/weapon.h"
#include "tests/game/player/player_world.h"

namespace game::test {

// Counts the "Boom" messages its object receives.
class BoomProbe : public cv::Component {
    CV_COMPONENT(BoomProbe)
  public:
    int booms = 0;
    void Boom() { ++booms; }
};

class ArmsWorld : public PlayerWorld {
  protected:
    struct ArmDef {
        std::string name;
        int clips;
        int ammo;
        int hitPower = 12;
        const char* controller = nullptr;  // the body's while this weapon is current
        bool active = true;
    };

    // Body at the origin; weapons in the given order; one frame runs their start.
    void MakeArms(const std::vector<ArmDef>& defs) {
        reloadButton = Make("UI_Reload");
        reloadAni = reloadButton->AddComponent<cv::Animator>();
        reloadAni->SetController(Controller(R"({"layers": [{"name": "Base",
            "states": [{"name": "Idle", "length": 1}, {"name": "UI_Reload", "length": 0.5}]}]})"));
        clipsText = Make("UI_Clips", {}, reloadButton->transform())->AddComponent<cv::Text>();

        tracer = world.CreateTemplate("Tracer");
        body = Make("Body");
        body->AddComponent<cv::AudioSource>()->playOnAwake = false;
        ani = body->AddComponent<cv::Animator>();
        ani->SetController(Shipped("Animators/Weapon00"));
        PlayerController::_Ani = ani;
        muzzle = Make("Muzzle", {0, 1, 0.5f}, body->transform());
        for (const ArmDef& s : defs) {
            cv::GameObject* go = Make(s.name, {}, body->transform());
            auto* w = go->AddComponent<Weapon>();
            w->_clips = s.clips;
            w->_Ammo = s.ammo;
            w->_HitPower = s.hitPower;
            w->_bullet = tracer;
            w->_bulletlife = 0.1f;
            w->_bulletroot = muzzle->transform();
            if (s.controller) {
                w->_PlayerAnimator.path = s.controller;
                w->_PlayerAnimator.asset = Shipped(s.controller);
            }
            go->SetActive(s.active);
            weapons.push_back(w);
        }
        Make("Camera", {0, 1, 0}, body->transform())->AddComponent<cv::Camera>();
        pw = body->AddComponent<PlayerWeapons>();
        Frames(1);
    }

    // A root at `pos` holding one trigger box of the tag and layer; a Monster (its own steps
    // off, life 100, worth 100 so hits never push it) and a Boom probe on the root.
    cv::GameObject* Target(const std::string& tag, cv::Vec3 pos, int layer = 9,
                           bool monster = true) {
        cv::GameObject* root = Make("Target_" + tag, pos);
        if (monster) {
            auto* m = root->AddComponent<Monster>();
            m->SetEnabled(false);
            m->_MonsterLife = 100;
            m->_MonsterPirce = 100;
        }
        root->AddComponent<BoomProbe>();
        cv::GameObject* part = Make(tag, pos, root->transform());
        part->tag = tag;
        part->layer = layer;
        auto* box = part->AddComponent<cv::BoxCollider>();
        box->size = {1, 1, 1};
        box->isTrigger = true;
        return root;
    }
    static int Booms(cv::GameObject* target) { return target->GetComponent<BoomProbe>()->booms; }
    static float Life(cv::GameObject* target) {
        return target->GetComponent<Monster>()->_MonsterLife;
    }
    // Live copies of a template, by their "(Clone)" name.
    int Copies(const std::string& name) const {
        int n = 0;
        for (cv::GameObject* g : world.Roots())
            n += g->name == name + "(Clone)" && !g->IsDestroyed();
        return n;
    }
    Weapon* Current() const { return PlayerWeapons::_PlayerWeapon.get(); }

    // A field to fight on: normal difficulty, a walkable floor from (-40, -40) to (40, 80),
    // and the player far off and dead, so monsters keep to the targets they are given.
    void Field() {
        cv::Prefs::SetInt("Level", 1);
        PlayerController::_PlayerPos = {0, 0, -30};
        PlayerController::_PlayerStaticLife = 0;
        cv::NavMeshBuildInput floor;
        floor.AddQuad(-40, -40, 40, 80);
        ASSERT_TRUE(nav.Build(floor));
    }
    // A real walker from its shipped template at `at`, turned by `yaw` and walking to
    // `target`; worth 100, so hits never push it back.
    Monster* Walker(cv::Vec3 at, cv::Vec3 target, float yaw = 0) {
        cv::GameObject* go =
            cv::Instantiate(cv::Resources::LoadTemplate("Prefabs/Monster/0/Walker"));
        go->transform()->SetPosition(at);
        go->transform()->SetEulerAngles({0, yaw, 0});
        auto* m = go->GetComponent<Monster>();
        m->SetEnabled(true);
        m->_NavTragect = target;
        m->_MonsterPirce = 100;
        auto* agent = go->GetComponent<cv::NavMeshAgent>();
        agent->SetEnabled(true);
        agent->SetDestination(target);
        MonsterSource::_Monsters.push_back(go);
        return m;
    }

    cv::GameObject* body = nullptr;
    cv::GameObject* muzzle = nullptr;
    cv::GameObject* tracer = nullptr;
    cv::GameObject* reloadButton = nullptr;
    cv::Animator* reloadAni = nullptr;
    cv::Animator* ani = nullptr;
    cv::Text* clipsText = nullptr;
    PlayerWeapons* pw = nullptr;
    std::vector<Weapon*> weapons;
    cv::NavMeshSystem& nav = *world.GetSystem<cv::NavMeshSystem>();
};

}  // namespace game::test
