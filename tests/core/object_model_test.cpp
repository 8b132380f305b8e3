/*
 * Checks how a world wakes, runs and frees game objects and their components. Tests build a small
 * tree, drive it through world calls and the fixture's fixed-length frames, then compare the
 * journal, to which Probe's hooks add "name:Hook" lines, with the exact order expected. Refs taken
 * beforehand show when something is really freed, as a raw pointer can't be asked after that. The
 * journal is static and shared, so tests clear it between phases to look at one step alone.
 */
#include <gtest/gtest.h>

#include "engine/core/check.h"
#include "engine/core/world.h"
#include "tests/core/test_components.h"

using namespace cv;
using cvtest::Probe;

namespace {
// gtest builds a new fixture for each test, so each has its own World; without the clear the
// static journal would carry over.
struct ObjectModel : ::testing::Test {
    World world;
    void SetUp() override { Probe::journal.clear(); }
    // The delayed destroy test counts on this step length: four frames make 0.08 s.
    void Frame() { world.Step(0.02f); }
};
}  // namespace

TEST_F(ObjectModel, RefReadsNullOnlyAfterTheEndOfFrameFlush) {
    GameObject* go = world.CreateObject("A");
    Ref<GameObject> ref = go;
    Ref<Probe> probe = go->AddComponent<Probe>();
    world.Destroy(go);
    EXPECT_TRUE(ref) << "still alive until the flush";
    EXPECT_TRUE(go->IsDestroyed());
    EXPECT_EQ(GameObject::Find("A"), nullptr) << "searches skip dying objects";
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probe);
    // The slot is reused by the next object; the old handle must still miss.
    GameObject* b = world.CreateObject("B");
    EXPECT_FALSE(ref);
    EXPECT_EQ(Ref<GameObject>(b).get(), b);
}

TEST_F(ObjectModel, RefsToSceneObjectsDieWithTheSceneButPersistentOnesLive) {
    Ref<GameObject> scene = world.CreateObject("Scene");
    Ref<GameObject> keep = world.CreateObject("Manager");
    Ref<GameObject> tmpl = world.CreateTemplate("Template");
    // A template survives the unload without this call. No Frame runs before the checks, so the
    // unload must free at once.
    world.DontDestroyOnLoad(keep);
    world.UnloadScene();
    EXPECT_FALSE(scene);
    EXPECT_TRUE(keep);
    EXPECT_TRUE(tmpl);
}

TEST_F(ObjectModel, LifecycleOrderWithStartBeforeTheFirstFrame) {
    GameObject* go = world.CreateObject("A");
    go->AddComponent<Probe>();
    EXPECT_EQ(Probe::journal, (std::vector<std::string>{"A:Awake", "A:OnEnable"}));
    // Start waits for the first frame and runs once, so the second frame adds only Update and
    // LateUpdate.
    Frame();
    Frame();
    world.Destroy(go);
    Frame();
    EXPECT_EQ(Probe::journal, (std::vector<std::string>{
                                  "A:Awake", "A:OnEnable", "A:Start", "A:Update", "A:LateUpdate",
                                  "A:Update", "A:LateUpdate", "A:OnDisable", "A:OnDestroy"}))
        << "a destroyed object gets no more frame calls";
}

TEST_F(ObjectModel, SubtreeActivationReachesOnlyObjectsActiveInTheHierarchy) {
    GameObject* root = world.CreateObject("Root");
    GameObject* child = world.CreateObject("Child", root->transform());
    GameObject* off = world.CreateObject("Off", root->transform());
    // Off is inactive by its own flag, so it must stay asleep when the root comes back; Child is
    // inactive only through its parent.
    off->SetActive(false);
    root->SetActive(false);
    child->AddComponent<Probe>();
    off->AddComponent<Probe>();
    EXPECT_TRUE(Probe::journal.empty()) << "no Awake while inactive";
    root->SetActive(true);
    EXPECT_EQ(Probe::journal, (std::vector<std::string>{"Child:Awake", "Child:OnEnable"}));
    Probe::journal.clear();
    root->SetActive(false);
    EXPECT_EQ(Probe::journal, (std::vector<std::string>{"Child:OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    Probe::journal.clear();
    Frame();
    EXPECT_TRUE(Probe::journal.empty()) << "inactive objects get no frame calls";
}

TEST_F(ObjectModel, DisabledComponentGetsNoFrameCallsAndStartWaitsForEnable) {
    GameObject* go = world.CreateObject("A");
    auto* p = go->AddComponent<Probe>();
    // Awake and OnEnable already ran when the probe was added, and the clear drops them. Start is
    // still owed because no frame has passed.
    p->SetEnabled(false);
    Probe::journal.clear();
    Frame();
    EXPECT_TRUE(Probe::journal.empty());
    p->SetEnabled(true);
    Frame();
    EXPECT_EQ(Probe::journal,
              (std::vector<std::string>{"A:OnEnable", "A:Start", "A:Update", "A:LateUpdate"}));
}

TEST_F(ObjectModel, ComponentsCreatedDuringAFrameStartNextFrame) {
    struct Spawner : Component {
        const ClassInfo& GetClass() const override { return Component::StaticClass(); }
        void Update() override {
            // The new probe wakes at once, in the middle of the Update pass, but joins the frame
            // passes only from the next frame. The flag limits this to one probe.
            if (!spawned) gameObject()->AddComponent<Probe>(), spawned = true;
        }
        bool spawned = false;
    };
    GameObject* go = world.CreateObject("S");
    go->AddComponent(std::make_unique<Spawner>());
    Frame();
    EXPECT_EQ(Probe::journal, (std::vector<std::string>{"S:Awake", "S:OnEnable"}))
        << "no late update before Start";
    Probe::journal.clear();
    Frame();
    EXPECT_EQ(Probe::journal, (std::vector<std::string>{"S:Start", "S:Update", "S:LateUpdate"}));
}

// A frame hook is passed over for the classes whose own body of it is the empty default,
// learnt class by class: a subclass that adds one still gets it, and later objects of a
// class keep the hooks it has.
TEST_F(ObjectModel, FrameHooksFollowEachClassesOwnBodies) {
    // LateOnly and Both report the same ClassInfo, so hooks learnt by GetClass() alone would mix
    // the two up.
    struct LateOnly : Component {
        const ClassInfo& GetClass() const override { return Component::StaticClass(); }
        void LateUpdate() override { Probe::journal.push_back(name() + ":LateUpdate"); }
    };
    struct Both : LateOnly {
        void Update() override { Probe::journal.push_back(name() + ":Update"); }
    };
    world.CreateObject("A")->AddComponent(std::make_unique<LateOnly>());
    // These frames pass before a Both exists, so what is learnt about LateOnly's empty Update must
    // not be applied to its subclass.
    Frame();
    Frame();
    world.CreateObject("B")->AddComponent(std::make_unique<Both>());
    world.CreateObject("C")->AddComponent(std::make_unique<LateOnly>());
    Probe::journal.clear();
    Frame();
    // The Update pass ends before LateUpdate starts, and each pass follows creation order, so
    // B:Update comes before A:LateUpdate.
    EXPECT_EQ(Probe::journal, (std::vector<std::string>{"B:Update", "A:LateUpdate", "B:LateUpdate",
                                                        "C:LateUpdate"}));
}

// An Update that destroys an object at once, its own, an earlier or a later one, leaves
// every other component's Update of that frame running, in order.
TEST_F(ObjectModel, ImmediateDestroysInAFramePassSkipNoOtherComponent) {
    struct Killer : Component {
        const ClassInfo& GetClass() const override { return Component::StaticClass(); }
        Ref<GameObject> victim;
        void Update() override {
            // Logs before destroying, because with victim 1 the call frees this very component and
            // its members must not be touched afterwards.
            Probe::journal.push_back(name() + ":Update");
            if (GameObject* v = victim.get()) World::current().DestroyImmediate(v);
        }
    };
    const std::vector<std::string> names{"A", "K", "B", "C", "D"};
    struct Case {
        size_t victim;  // index in names; K is 1
        std::vector<std::string> updates;
    };
    // K itself and the earlier A have logged their Update before the kill, so all five names
    // remain. D, index 4, is destroyed before its turn and drops out, while B and C still run.
    for (const Case& c : {Case{1, {"A", "K", "B", "C", "D"}}, Case{0, {"A", "K", "B", "C", "D"}},
                          Case{4, {"A", "K", "B", "C"}}}) {
        SCOPED_TRACE(names[c.victim]);
        std::vector<Ref<GameObject>> made;
        Killer* killer = nullptr;
        for (const std::string& n : names) {
            GameObject* g = world.CreateObject(n);
            if (n == "K")
                killer = static_cast<Killer*>(g->AddComponent(std::make_unique<Killer>()));
            else
                g->AddComponent<Probe>();
            made.emplace_back(g);
        }
        Frame();  // all started
        killer->victim = made[c.victim];
        Probe::journal.clear();
        Frame();
        std::vector<std::string> updates;
        // The colon in the suffix keeps "A:LateUpdate" out; "K:Update" is cut down to "K".
        for (const std::string& j : Probe::journal)
            if (j.ends_with(":Update")) updates.push_back(j.substr(0, j.find(':')));
        EXPECT_EQ(updates, c.updates);
        // Survivors would add their updates to the next case. The victim's Ref is null by now and
        // is skipped.
        for (auto& g : made)
            if (g) world.DestroyImmediate(g.get());
    }
}

// Objects made after a mark and all freed again, in any order, leave the next objects the
// slots they would have had; while one of them lives nothing is restored.
TEST_F(ObjectModel, IdsFreedBackToAMarkAreHandedOutAsIfNeverTaken) {
    world.CreateObject("Keep");
    world.DestroyImmediate(world.CreateObject("Gap"));  // a free slot to be taken first
    const Object::IdMark mark = Object::MarkIds();
    std::vector<GameObject*> first;
    for (int i = 0; i < 4; ++i) first.push_back(world.CreateObject("First"));
    std::vector<uint32_t> slots;
    // Read now, in creation order, since the pointers dangle after the destroys below.
    for (GameObject* g : first) slots.push_back(g->id().index);
    GameObject* survivor = world.CreateObject("Survivor");
    // Freed out of order on purpose: handing slots back last freed first would give 1, 3, 0, 2,
    // but the new objects must get them as 0, 1, 2, 3.
    for (size_t i : {2u, 0u, 3u, 1u}) world.DestroyImmediate(first[i]);
    EXPECT_FALSE(Object::RestoreIds(mark)) << "one made since still lives";
    Ref<GameObject> held = survivor;
    world.DestroyImmediate(survivor);
    ASSERT_TRUE(Object::RestoreIds(mark));
    for (uint32_t slot : slots) EXPECT_EQ(world.CreateObject("Again")->id().index, slot);
    EXPECT_FALSE(held) << "an old handle still misses";
}

TEST_F(ObjectModel, HierarchyOrderSearches) {
    // Root(A) -> [C1 -> [G1(Probe)], C2(Probe, Counter)]; a second root also has a Probe.
    GameObject* a = world.CreateObject("A");
    GameObject* c1 = world.CreateObject("C1", a->transform());
    // Two objects share the name Item: this one lies deeper but under the first child, the other
    // directly under A, so a result tells depth-first from breadth-first order.
    GameObject* g1 = world.CreateObject("Item", c1->transform());
    GameObject* c2 = world.CreateObject("Item", a->transform());
    GameObject* b = world.CreateObject("B");
    g1->AddComponent<Probe>()->label = "g1";
    c2->AddComponent<Probe>()->label = "c2";
    b->AddComponent<Probe>()->label = "b";
    g1->tag = c2->tag = "Monster";

    EXPECT_EQ(a->GetComponentInChildren<Probe>()->label, "g1") << "depth first";
    auto all = a->GetComponentsInChildren<Probe>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->label, "c2");
    EXPECT_EQ(g1->GetComponentInParent<Transform>(), g1->transform());
    EXPECT_EQ(GameObject::Find("Item"), g1);
    // A path names one level at a time, so "A/Item" means a direct child of A and passes over
    // A/C1/Item.
    EXPECT_EQ(GameObject::Find("A/Item"), c2);
    EXPECT_EQ(GameObject::FindWithTag("Monster"), g1);
    // g1's own flag stays on; it drops out because its parent is inactive. That leaves the probes
    // of c2 and B as the two found by type.
    c1->SetActive(false);
    EXPECT_EQ(GameObject::Find("Item"), c2) << "inactive objects are not found";
    EXPECT_EQ(a->GetComponentInChildren<Probe>()->label, "c2");
    EXPECT_EQ(a->GetComponentInChildren<Probe>(true)->label, "g1");
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Monster").size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<Probe>().size(), 2u);
    EXPECT_EQ(a->transform()->Find("C1/Item"), g1->transform()) << "paths include inactive";
}

TEST_F(ObjectModel, InstantiateDeepCopiesAndRemapsInnerReferences) {
    GameObject* t = world.CreateTemplate("Walker");
    GameObject* head = world.CreateTemplate("Head", t->transform());
    GameObject* outside = world.CreateObject("Outside");
    auto* p = t->AddComponent<Probe>();
    p->hits = 7;
    // Head lies inside the copied tree and Outside does not, so the copy must remap one and keep
    // the other, even within one list.
    p->target = head;
    p->points = {head->transform(), outside->transform()};
    head->transform()->SetLocalPosition({0, 2, 0});
    EXPECT_TRUE(Probe::journal.empty()) << "templates never wake";

    // Head sits at local (0, 2, 0), so a copy placed at (5, 0, 0) without rotation has its head at
    // (5, 2, 0).
    GameObject* copy = world.Instantiate(t, Vec3{5, 0, 0}, Quat::Identity());
    EXPECT_EQ(copy->name, "Walker(Clone)");
    EXPECT_TRUE(copy->activeInHierarchy());
    auto* cp = copy->GetComponent<Probe>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->hits, 7);
    GameObject* copyHead = copy->transform()->Find("Head")->gameObject();
    EXPECT_EQ(cp->target.get(), copyHead) << "inner reference points at the copy";
    EXPECT_EQ(cp->points[0].get(), copyHead->transform());
    EXPECT_EQ(cp->points[1].get(), outside->transform()) << "outer reference kept";
    EXPECT_EQ(copyHead->transform()->position(), (Vec3{5, 2, 0}));
    EXPECT_EQ(Probe::journal,
              (std::vector<std::string>{"Walker(Clone):Awake", "Walker(Clone):OnEnable"}));
    GameObject* copy2 = world.Instantiate(copy);
    EXPECT_EQ(copy2->name, "Walker(Clone)(Clone)");
}

TEST_F(ObjectModel, DelayedAndImmediateDestroy) {
    Ref<GameObject> later = world.CreateObject("Later");
    Ref<GameObject> now = world.CreateObject("Now");
    GameObject* child = world.CreateObject("Child", now->transform());
    Ref<GameObject> childRef = child;
    // Due at 0.1 s: four frames of 0.02 s fall short, and the fifth reaches it and frees the
    // object within that frame.
    world.Destroy(later.get(), 0.1f);
    world.DestroyImmediate(now.get());
    EXPECT_FALSE(now);
    EXPECT_FALSE(childRef) << "the subtree goes with its root";
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_TRUE(later) << "0.08 s elapsed";
    Frame();
    EXPECT_FALSE(later);
}

TEST_F(ObjectModel, DestroyingAComponentLeavesItsObject) {
    GameObject* go = world.CreateObject("A");
    Ref<Probe> p = go->AddComponent<Probe>();
    world.Destroy(p.get());
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr) << "look-ups skip dying components";
    Frame();
    EXPECT_FALSE(p);
    EXPECT_EQ(go->components().size(), 1u) << "the Transform remains";
}

TEST_F(ObjectModel, DestroyHooksThatDestroyTheNextLinkEmptyTheQueueInOneFrame) {
    using cvtest::Chain;
    for (int links : {2, 17, 40}) {
        SCOPED_TRACE(links);
        std::vector<Ref<GameObject>> chain;
        for (int i = 0; i < links; ++i) {
            GameObject* go = world.CreateObject("Link");
            go->AddComponent<Chain>();
            if (i > 0) chain.back()->GetComponent<Chain>()->next = go;
            chain.emplace_back(go);
        }
        // Only the head is queued. Each OnDestroy queues the following link while the flush is
        // under way, so the flush must repeat until nothing is left, and 40 links must still fit
        // under its limit on rounds.
        world.Destroy(chain.front().get());
        Frame();
        for (int i = 0; i < links; ++i) EXPECT_FALSE(chain[size_t(i)]) << "link " << i;
        // A component destroyed alone and then with its object counts once.
        GameObject* go = world.CreateObject("Pair");
        world.Destroy(go->AddComponent<Probe>());
        world.Destroy(go);
        Frame();
        EXPECT_EQ(GameObject::Find("Pair"), nullptr);
    }
}

TEST_F(ObjectModel, DestroyHooksThatNeverStopAreACheckedError) {
    const size_t before = world.ObjectCount();
    // The budget exceeds the limit by 10, so the hook is still making new objects when the flush
    // gives up and throws.
    cvtest::Runaway::budget = World::kMaxDestroyRounds + 10;
    world.Destroy(world.CreateObject("Runaway")->AddComponent<cvtest::Runaway>()->gameObject());
    EXPECT_THROW(Frame(), InvariantError);
    // With no budget the hook returns at once, so what the failed frame left queued can go in the
    // next one.
    cvtest::Runaway::budget = 0;
    Frame();
    EXPECT_EQ(world.ObjectCount(), before) << "what was left goes next frame";
}

TEST_F(ObjectModel, MessagesReachEveryComponentWithTheOperation) {
    GameObject* go = world.CreateObject("M");
    auto* a = go->AddComponent<Probe>();
    auto* b = go->AddComponent<Probe>();
    auto* c = go->AddComponent<cvtest::Counter>();
    // The result counts the components reached: two Probes and the Counter. No frame has run, so
    // the Counter's one update comes from this call.
    EXPECT_EQ(go->SendMessage("Boom"), 3);
    EXPECT_EQ(a->hits + b->hits, 2);
    EXPECT_EQ(c->updates, 1);
    EXPECT_EQ(go->SendMessage("Hurt", 2.5f), 2);
    EXPECT_FLOAT_EQ(a->power, 2.5f);
    EXPECT_EQ(go->SendMessage("Hurt", 3), 2) << "an int argument converts";
    EXPECT_FLOAT_EQ(a->power, 5.5f);
    EXPECT_EQ(go->SendMessage("Say", std::string("hi")), 2);
    EXPECT_EQ(b->label, "hi");
    EXPECT_EQ(go->SendMessage("NoSuchOperation"), 0) << "no receiver changes nothing";
    go->SetActive(false);
    EXPECT_EQ(go->SendMessage("Boom"), 0);
    EXPECT_EQ(a->hits, 1);
}

TEST_F(ObjectModel, ReparentingKeepsWorldPoseAndFollowsActivation) {
    GameObject* p = world.CreateObject("P");
    p->transform()->SetPosition({10, 0, 0});
    p->transform()->SetRotation(Quat::Euler(0, 90, 0));
    GameObject* c = world.CreateObject("C");
    // C lies 5 along world +Z from P, which is turned 90 degrees. SetParent keeps the world pose,
    // so the local position becomes (-5, 0, 0).
    c->transform()->SetPosition({10, 0, 5});
    c->transform()->SetParent(p->transform());
    Vec3 w = c->transform()->position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.z, 5, 1e-4);
    Vec3 l = c->transform()->localPosition();
    EXPECT_NEAR(l.x, -5, 1e-4) << "world +Z is local -X after turning right";
    c->AddComponent<Probe>();
    // C woke while P was active and is now disabled with it. Moving it under the active N enables
    // it again without a second Awake.
    p->SetActive(false);
    GameObject* n = world.CreateObject("N");
    Probe::journal.clear();
    c->transform()->SetParent(n->transform());
    EXPECT_EQ(Probe::journal, (std::vector<std::string>{"C:OnEnable"}));
    c->transform()->SetParent(c->transform());  // refused, no cycle
    EXPECT_EQ(c->transform()->parent(), n->transform());
}
