#pragma once
// The bundled HUD template in a world of its own: the shared state a fresh run starts with,
// a 1280 x 720 headless screen with a 44-pixel notch on the left, and a stick radius of 100
// pixels (one radar pixel per world unit).

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/resources.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/device.h"
#include "engine/prefs/prefs.h"
#include "engine/render/material.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/hud/ui_canvas.h"
#include "game/player/player_controller.h"
#include "game/player/sight_camera_controller.h"
#include "game/player/ui_fire.h"
#include "game/player/ui_player_move.h"
#include "tests/game/level/level_fixture.h"

namespace cvtest {

// Counts the messages the HUD sends to the zoom button, the view switch and the ad component.
class HudProbe : public cv::Component {
    CV_COMPONENT(HudProbe)
  public:
    int zooms = 0, flips = 0, ads = 0;
    void SetZoom() { ++zooms; }
    void SwihtActive() { ++flips; }
    void ShowRewardedInterstitialAd() { ++ads; }
};

inline constexpr float kHudDt = 0.02f;
inline constexpr float kNotch = 44;

// Shared fields of the HUD and of what it reads, as a fresh run has them.
inline void ResetHudState() {
    ResetLevelState();
    game::UI_Canvas::_UI_Ladar = nullptr;
    game::UI_Fire::PointDown = false;
    game::UI_Fire::_Sig = false;
    game::PlayerController::_SightCamera = false;
    game::PlayerController::_PlayerPos = {};
    game::PlayerController::_PlayerRoate = 0;
    game::PlayerController::_SLow = 1;
    game::PlayerController::_InFire = 0;
    game::PlayerController::_Ani.reset();
    game::PlayerController::_MedicalParticle.reset();
    game::PlayerController::PlayerStartPos = {};
    game::SightCameraController::_TouchCameraSpeed = 0;
    game::SightCameraController::_GyroCameraSpeed = 0;
    game::UI_PlayerMove::_distance = 100;
}

struct HudTest : ::testing::Test {
    cv::World world;
    cv::GameObject* canvas = nullptr;
    game::UI_Canvas* hud = nullptr;

    void SetUp() override {
        cv::Resources::SetRoot(CV_DEFAULT_ASSETS);  // fresh materials and mixer too
        cv::Prefs::DeleteAll();
        cv::Prefs::SetInt("Level", 1);
        cv::Device::Reset();
        cv::Device::SetSafeArea({kNotch, 0, 1280 - kNotch, 720});
        cv::Time::SetTimeScale(1);
        ResetHudState();
    }
    void TearDown() override {
        RestoreLevelState();
        ResetHudState();
        game::UI_PlayerMove::_distance = 0;
        cv::Prefs::DeleteAll();
        cv::Device::Reset();
        cv::Time::SetTimeScale(1);
    }

    // The HUD as a level scene holds it; it starts in the first frame.
    void Build() {
        canvas = cv::Instantiate(cv::Resources::LoadTemplate("Prefabs/UI/HUD"));
        canvas->name = "Canvas";
        hud = canvas->GetComponent<game::UI_Canvas>();
    }
    void Frames(int n = 1, float dt = kHudDt) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }

    cv::GameObject* Child(const std::string& path) const {
        cv::Transform* t = canvas->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }
    void Press(const std::string& path) const {
        cv::GameObject* go = Child(path);
        ASSERT_NE(go, nullptr);
        go->GetComponent<cv::Button>()->Press();
    }
    static float MixerDb() {
        float db = 1;
        cv::AudioMixer::Load("Mixers/GolbeSound")->GetFloat("GolbeVolume", db);
        return db;
    }
    static float Dissolve() {
        return cv::Material::Load("Materials/UI_Dead")->GetFloat("_DissolveFloat");
    }
};

}  // namespace cvtest
