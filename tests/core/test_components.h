#pragma once
// Small components shared by the core tests.

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace cvtest {

// Records every lifecycle call into a shared journal as "name:Hook".
class Probe : public cv::Component {
    CV_COMPONENT(Probe)
  public:
    static inline std::vector<std::string> journal;
    int hits = 0;
    float power = 0;
    std::string label;
    cv::Ref<cv::GameObject> target;
    std::vector<cv::Ref<cv::Transform>> points;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Boom() { ++hits; }
    void Hurt(float p) { power += p; }
    void Say(const std::string& s) { label = s; }

  private:
    void Note(const char* hook) { journal.push_back(gameObject()->name + ":" + hook); }
};

// No hooks: counts only frames, for the benchmark-like tests.
class Counter : public cv::Component {
    CV_COMPONENT(Counter)
  public:
    int updates = 0;
    void Update() override { ++updates; }
    void Boom() { ++updates; }
};

// Destroys `next` from its own destroy hook: a chain of these dies one link per round.
class Chain : public cv::Component {
    CV_COMPONENT(Chain)
  public:
    cv::Ref<cv::GameObject> next;
    void OnDestroy() override {
        if (next) cv::World::current().Destroy(next.get());
    }
};

// Makes and destroys a fresh copy of itself from its destroy hook while `budget` lasts.
class Runaway : public cv::Component {
    CV_COMPONENT(Runaway)
  public:
    static inline int budget = 0;
    void OnDestroy() override {
        if (budget-- <= 0) return;
        cv::World& w = cv::World::current();
        w.Destroy(w.CreateObject("Runaway")->AddComponent<Runaway>()->gameObject());
    }
};

}  // namespace cvtest
