// Animation states drive widgets through events: switching a graphic, its colour, a fill.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"

namespace cv {
namespace {

// Each Step advances the animator, which calls the image's handlers by the names in the events;
// nothing here touches the image directly after setup.
TEST(WidgetEvents, StatesSetEnabledColourAndFillAndIgnoreABadColour) {
    World world;
    world.AddSystem<AnimationSystem>();
    // Off hides the graphic at once. On shows and colours it at time 0, then sends a fill above
    // the valid range at 0.5 and an unreadable colour at 0.6.
    auto c = AnimatorController::FromJson(Json::parse(R"({
      "parameters": [{"name": "On", "type": "bool"}],
      "layers": [{"name": "Base", "states": [
        {"name": "Off", "length": 1, "events": [{"time": 0, "call": "GraphicEnabled", "int": 0}]},
        {"name": "On", "length": 1, "events": [
          {"time": 0, "call": "GraphicEnabled", "int": 1},
          {"time": 0, "call": "GraphicColor", "string": "#ff8000"},
          {"time": 0.5, "call": "ImageFill", "float": 1.5},
          {"time": 0.6, "call": "GraphicColor", "string": "orange"}]}],
        "transitions": [{"from": "Off", "to": "On", "conditions": [{"param": "On", "op": "if"}]}]}]})"),
                                          LoadContext("widget.json"));
    GameObject* go = world.CreateObject("Bar");
    auto* img = go->AddComponent<Image>();
    img->fillAmount = 0.25f;
    auto* a = go->AddComponent<Animator>();
    a->SetController(c);
    world.Step(0.02f);
    EXPECT_FALSE(img->enabled());
    a->SetBool("On", true);
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_TRUE(img->enabled());
    // Green is 0x80, which is 128 of 255, about 0.502. The fill is still 0.25 because at most 0.04
    // s of the On state has passed.
    EXPECT_NEAR(img->color.g, 128 / 255.0f, 1e-4);
    EXPECT_FLOAT_EQ(img->fillAmount, 0.25f);
    // Adds 0.8 s, which takes On past both late events yet keeps it under its length of 1, so the
    // events at time 0 are not due again to hide a wrong colour.
    for (int i = 0; i < 8; ++i) world.Step(0.1f);
    EXPECT_FLOAT_EQ(img->fillAmount, 1.0f) << "kept in 0..1";
    EXPECT_NEAR(img->color.r, 1.0f, 1e-4) << "a bad colour leaves the last one";
}

// The finish screen's star starts dim in the HUD and turns gold when its animation is
// switched on.
TEST(WidgetEvents, TheFinishStarLightsWhenItsAnimationStarts) {
    World world;
    world.AddSystem<AnimationSystem>();
    const std::filesystem::path old = Resources::root();
    // Loads the game's own controller, so an edit to that asset can fail this test.
    Resources::SetRoot(CV_SOURCE_DIR "/assets");
    GameObject* go = world.CreateObject("Star1");
    auto* img = go->AddComponent<Image>();
    img->color = {0.3f, 0.3f, 0.3f, 1};
    auto* a = go->AddComponent<Animator>();
    a->SetController(Resources::Load<AnimatorController>("Animators/UI_FinishStar"));
    // Disabled before the first step, or the animation could recolour the star before the dim
    // value is checked.
    a->SetEnabled(false);
    world.Step(0.1f);
    EXPECT_FLOAT_EQ(img->color.r, 0.3f);
    a->SetEnabled(true);
    world.Step(0.02f);
    world.Step(0.02f);
    // Bounds instead of exact values leave room to tune the gold. The starting grey of 0.3 would
    // fail the red and green checks.
    EXPECT_GT(img->color.r, 0.9f);
    EXPECT_GT(img->color.g, 0.7f);
    EXPECT_LT(img->color.b, 0.4f);
    Resources::SetRoot(old);
}

}  // namespace
}  // namespace cv
