#pragma once
// A test world made the way the game makes its own (cv::AddGameServices, configured from the
// data root's settings file), and the process-wide state a fresh run starts with: an empty
// preference store, the default device, unscaled time, a seeded random source, and scene
// loads that finish before the next frame, as in a headless run. Fixtures derive from it and
// build their scene in SetUp; each Frames() step is one 20 ms frame.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/device.h"
#include "engine/platform/game_world.h"
#include "engine/prefs/prefs.h"

namespace cvtest {

struct GameWorldSetup {
    std::filesystem::path root = CV_DEFAULT_ASSETS;  // the game data, settings included
    uint64_t seed = 7;                               // of the random source, per test
};

class GameWorldTest : public ::testing::Test {
  protected:
    static constexpr float kDt = 0.02f;

    explicit GameWorldTest(GameWorldSetup s = {}) : seed_(s.seed) {
        // Before the services: they read their settings from the root.
        cv::Resources::SetRoot(s.root);
        cv::AddGameServices(world);
    }

    void SetUp() override {
        cv::Prefs::DeleteAll();
        cv::Device::Reset();
        cv::Time::SetTimeScale(1);
        cv::Random::InitState(seed_);
        cv::SceneManager::SetDeterministicAsync(true);
    }
    void TearDown() override {
        cv::Prefs::DeleteAll();
        cv::Device::Reset();
        cv::Time::SetTimeScale(1);
        cv::SceneManager::SetDeterministicAsync(false);
        cv::Resources::SetRoot(CV_DEFAULT_ASSETS);
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(kDt);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }

    // A scene of the build through the scene manager, as a run starts in it: active, and
    // nothing in it started until the next frame.
    ::testing::AssertionResult LoadScene(int buildIndex) {
        cv::SceneManager::LoadScene(buildIndex);
        world.GetSystem<cv::SceneSystem>()->ProcessPending();
        if (cv::SceneManager::GetActiveScene().buildIndex == buildIndex)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "scene " << buildIndex << " is not active: " << cv::SceneManager::lastError();
    }

    cv::World world;

  private:
    uint64_t seed_;
};

}  // namespace cvtest
