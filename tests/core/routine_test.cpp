/*
 * Checks coroutines that a component runs on the world's frames. Ticker's routines log the frame
 * number when they resume, and the fixture steps the world by 0.1 s, so the expected frames follow
 * from the wait lengths. Stopping a routine, or deactivating or destroying its object, must end
 * it.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "tests/core/test_components.h"

using namespace cv;

namespace {
struct Ticker : Component {
    const ClassInfo& GetClass() const override { return Component::StaticClass(); }
    std::vector<std::string> log;
    Routine Blink(double s) {
        log.push_back("start");
        for (int i = 0; i < 3; ++i) {
            co_await WaitSeconds{s};
            log.push_back("tick@" + std::to_string(Time::frameCount()));
        }
    }
    Routine Real(double s) {
        co_await WaitRealSeconds{s};
        log.push_back("real@" + std::to_string(Time::frameCount()));
    }
    Routine Inner() {
        log.push_back("inner");
        co_await NextFrame();
        log.push_back("inner-done@" + std::to_string(Time::frameCount()));
    }
    Routine Outer() {
        co_await Inner();
        log.push_back("outer@" + std::to_string(Time::frameCount()));
    }
    // The first wait moves the destroy into a frame, so the owner goes while its own routine is
    // running; the second makes the routine suspend once more after that.
    Routine SelfDestruct() {
        co_await NextFrame();
        World::current().DestroyImmediate(gameObject());
        co_await NextFrame();
    }
};

struct Routines : ::testing::Test {
    World world;
    Ticker* t = nullptr;
    void SetUp() override {
        GameObject* go = world.CreateObject("T");
        t = static_cast<Ticker*>(go->AddComponent(std::make_unique<Ticker>()));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.1f);
    }
};
}  // namespace

TEST_F(Routines, RunAtOnceThenWaitGameTime) {
    // The body runs to its first wait inside StartCoroutine. Each 0.2 s wait then takes two
    // frames, hence ticks at 2, 4 and 6.
    t->StartCoroutine(t->Blink(0.2));
    EXPECT_EQ(t->log, (std::vector<std::string>{"start"}));
    Frames(6);
    EXPECT_EQ(t->log, (std::vector<std::string>{"start", "tick@2", "tick@4", "tick@6"}));
}

TEST_F(Routines, TimeScaleStretchesGameWaitsButNotRealOnes) {
    struct Case {
        float scale;
        int frames;
        size_t ticks;
    };
    // At scale 0.2 a frame adds 0.02 s of game time, so the 0.2 s wait needs ten frames and nine
    // give no tick. At scale 0 it never ends.
    for (Case c : {Case{0.2f, 9, 0u}, Case{0.2f, 10, 1u}, Case{0.0f, 50, 0u}}) {
        t->log.clear();
        // The cases share one Ticker, so a routine left waiting would log into the next case.
        t->StopAllCoroutines();
        Time::SetTimeScale(c.scale);
        t->StartCoroutine(t->Blink(0.2));
        t->StartCoroutine(t->Real(0.25));
        Frames(c.frames);
        size_t ticks = std::count_if(t->log.begin(), t->log.end(),
                                     [](auto& s) { return s.rfind("tick", 0) == 0; });
        EXPECT_EQ(ticks, c.ticks) << "scale " << c.scale << " frames " << c.frames;
        EXPECT_EQ(std::count_if(t->log.begin(), t->log.end(),
                                [](auto& s) { return s.rfind("real", 0) == 0; }),
                  1)
            << "real waits ignore the time scale";
    }
}

TEST_F(Routines, NestedRoutineFinishesBeforeItsParentGoesOn) {
    t->StartCoroutine(t->Outer());
    Frames(2);
    // Inner's end and Outer's next line share frame 1: waiting on a nested routine costs no extra
    // frame.
    EXPECT_EQ(t->log, (std::vector<std::string>{"inner", "inner-done@1", "outer@1"}));
}

TEST_F(Routines, EndWithTheirObjectAndWhenStopped) {
    RoutineId id = t->StartCoroutine(t->Blink(0.1));
    Frames(1);
    t->StopCoroutine(id);
    Frames(3);
    EXPECT_EQ(t->log.size(), 2u);
    // Logs the third entry at once; reactivating the object must not resume the routine and add a
    // fourth.
    t->StartCoroutine(t->Blink(0.1));
    t->gameObject()->SetActive(false);
    EXPECT_EQ(world.RoutineCount() > 0, true);
    t->gameObject()->SetActive(true);
    Frames(3);
    EXPECT_EQ(t->log.size(), 3u) << "deactivation stopped it";
    t->StartCoroutine(t->SelfDestruct());
    Frames(3);  // destroying its own object from inside must not crash
    EXPECT_EQ(world.FindObjectOfType<Ticker>(), nullptr);
}
