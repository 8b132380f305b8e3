// The services page of the bundled menu, on a scripted platform: reached from the level select
// page and back, the sign-in label through its states, the signed-in panel, the save status
// and the totals.

#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/world.h"
#include "engine/platform/device.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/page_switch.h"
#include "engine/ui/text.h"
#include "game/core/saved_keys.h"
#include "game/level/ui_scene00.h"
#include "game/services/game_manager.h"
#include "game/services/ui_page3.h"
#include "sdk/services/scripted_services.h"

namespace game {
namespace {

constexpr float kDt = 0.02f;

class ServicesPage : public ::testing::Test {
  protected:
    cv::World world;
    // Borrowed: the game manager owns the object once SetUp has moved it in, so this pointer is
    // good only until TearDown installs a replacement.
    sdk::ScriptedServices* s = nullptr;

    void SetUp() override {
        cv::Prefs::DeleteAll();
        cv::Device::Reset();
        cv::Resources::SetRoot(CV_DEFAULT_ASSETS);
        cv::SceneManager::SetDeterministicAsync(true);
        auto p = std::make_unique<sdk::ScriptedServices>();
        s = p.get();
        // Five steps of 0.02 s, so "Connecting" and "Saving" can still be read after the single
        // step that Press makes.
        s->delaySeconds = 0.1;
        GameManager::Instance().SetServices(std::move(p));
        UI_Scene00::sAutoAuthenticate = false;
        cv::SceneManager::LoadScene(1);
        world.GetSystem<cv::SceneSystem>()->ProcessPending();
        world.Step(kDt);
    }
    void TearDown() override {
        GameManager::Instance().SetServices(std::make_unique<sdk::ScriptedServices>());
        cv::SceneManager::SetDeterministicAsync(false);
        cv::Prefs::DeleteAll();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(kDt);
    }
    void Press(const char* name) {
        cv::GameObject* go = cv::GameObject::Find(name);
        // A fatal assertion leaves only this helper; the calling test goes on with its next line.
        ASSERT_NE(go, nullptr) << name;
        go->GetComponent<cv::Button>()->Press();
        world.Step(kDt);
    }
    std::string Label(const char* object) const {
        cv::GameObject* go = cv::GameObject::Find(object);
        return go ? go->GetComponentInChildren<cv::Text>()->text : "(hidden)";
    }
    int Shown() const { return world.FindObjectOfType<cv::PageSwitch>()->shown(); }
};

TEST_F(ServicesPage, SignInSaveAndTotalsAsThePlayerSeesThem) {
    EXPECT_EQ(Shown(), 0);
    // Stored after the scene has loaded, so the 14 and 9 below come from a later read of the
    // store.
    cv::Prefs::SetInt(keys::GlobleStars, 14);
    cv::Prefs::SetInt(keys::KillMonsters, 9);
    Press("UI_ToServices");
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(Label("_AllStars"), "14");
    EXPECT_EQ(Label("_AllMoneys"), "0");
    EXPECT_EQ(Label("_KillMonsters"), "9");
    EXPECT_EQ(Label("GooglePlay"), "Sign In");
    EXPECT_EQ(Label("LoginButton"), "(hidden)");

    Press("GooglePlay");
    EXPECT_EQ(Label("GooglePlay"), "Connecting");
    Press("GooglePlay");  // waits while connecting
    // 0.2 s, twice the scripted delay.
    Steps(10);
    EXPECT_EQ(Label("GooglePlay"), "Sign Out");
    EXPECT_EQ(Label("LoginButton"), "Save");

    Press("UI_Save");
    EXPECT_EQ(Label("UI_Save"), "Saving");
    Steps(20);
    EXPECT_EQ(Label("UI_Save"), "Success");
    EXPECT_EQ(s->cloud.count("Cindervault"), 1u);

    Press("UI_ClearProgress");
    EXPECT_TRUE(cv::Prefs::Entries().empty());
    EXPECT_EQ(Label("_AllStars"), "0");
    EXPECT_EQ(Label("_KillMonsters"), "0");

    Press("GooglePlay");
    // Signing out does not wait for the delay: two frames, 0.04 s, are enough.
    Steps(1);
    EXPECT_EQ(Label("GooglePlay"), "Sign In");
    EXPECT_EQ(Label("LoginButton"), "(hidden)");
    Press("UI_Back");
    EXPECT_EQ(Shown(), 0);
}

}  // namespace
}  // namespace game
