/*
 * Steps a new World once and expects a frame count of 1.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"

TEST(World, Steps) {
    cv::World w;
    w.Step(0.016f);
    EXPECT_EQ(cv::Time::frameCount(), 1u);
}
