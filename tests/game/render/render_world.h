#pragma once
// A headless world with a render system whose backend states its own conventions, so the
// render data the drawing side would get can be checked; shared render state is cleared per test.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "engine/ui/gui.h"
#include "game/render/moblie_shadow.h"

namespace game::test {

// Layer sets as the level's shadow casters use them.
inline constexpr int kFullCasters = (1 << 8) | (1 << 9) | (1 << 13) | (1 << 20);
inline constexpr int kReducedCasters = (1 << 8) | (1 << 20);

class ConventionBackend : public cv::RenderBackend {
  public:
    ConventionBackend(cv::GpuConvention c, bool depthTargets) : c_(c), depth_(depthTargets) {}
    const char* name() const override { return "convention"; }
    cv::GpuConvention convention() const override { return c_; }
    bool SupportsFormat(cv::RenderTextureFormat f) const override {
        return depth_ || f != cv::RenderTextureFormat::Depth;
    }
    void Render(const cv::RenderFrame&) override {}

  private:
    cv::GpuConvention c_;
    bool depth_;
};

inline void ResetRenderState() {
    MoblieShadow::ShadowCamera = nullptr;
    cv::Shader::ClearGlobals();
    cv::Screen::SetResolution(cv::Screen::kDefaultWidth, cv::Screen::kDefaultHeight);
    cv::GUI::BeginFrame();
}

class RenderWorld : public ::testing::Test {
  protected:
    std::unique_ptr<cv::World> world;

    void TearDown() override {
        world.reset();
        ResetRenderState();
    }

    // A fresh world (the old one goes first) with a render system on that backend. Game time
    // follows real time even for long frames, so waits read in real seconds.
    cv::RenderSystem& NewWorld(cv::GpuConvention c = {}, bool depthTargets = true) {
        world.reset();
        ResetRenderState();
        world = std::make_unique<cv::World>(
            cv::WorldOptions{.seed = 1, .fixedDelta = 0.02f, .maxFrameDelta = 1});
        return world->AddSystem<cv::RenderSystem>(
            std::make_unique<ConventionBackend>(c, depthTargets));
    }

    // Frame times for `seconds` at a steady `dt` (pick dt and seconds exact in binary).
    static std::vector<float> Steady(float dt, double seconds) {
        return std::vector<float>(static_cast<size_t>(seconds / dt + 0.5), dt);
    }
    // Blocks of 30 frames that take exactly one second: 29 short ones, then one long enough
    // that every measuring interval after the first whole block holds exactly one block.
    static std::vector<float> Exactly30(int seconds) {
        std::vector<float> out;
        for (int s = 0; s < seconds; ++s) {
            out.insert(out.end(), 29, 0.015625f);
            out.push_back(0.546875f);
        }
        return out;
    }

    void Run(const std::vector<float>& frames) {
        for (float dt : frames) world->Step(dt);
    }
};

}  // namespace game::test
