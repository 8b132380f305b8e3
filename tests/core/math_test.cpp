/*
 * Checks rotations, Euler angles, matrices and the seeded random stream. ExpectNear compares
 * vectors by component within a tolerance, as the results are rounded; the random test records
 * values from one seed and replays them from the same seed.
 */
#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "engine/core/random.h"

using namespace cv;

namespace {
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, RotationsFollowTheLeftHandedConvention) {
    // With y up, z forward and x right, a positive yaw turns right and a positive pitch looks
    // down.
    ExpectNear(Quat::Euler(0, 90, 0) * Vec3::Forward(), Vec3::Right());
    ExpectNear(Quat::Euler(90, 0, 0) * Vec3::Forward(), Vec3::Down());
    ExpectNear(Quat::Euler(0, 0, 90) * Vec3::Right(), Vec3::Up());
    ExpectNear(Quat::LookRotation(Vec3::Right()) * Vec3::Forward(), Vec3::Right());
}

TEST(Math, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 45, 0}, {0, 270, 180}, {80, 10, 5}};
    for (Vec3 e : cases) {
        Quat q = Quat::Euler(e);
        Vec3 back = q.EulerAngles();
        Quat q2 = Quat::Euler(back);
        // Different angle triples can name one rotation, so the rotations are compared and not the
        // numbers.
        EXPECT_LT(Quat::Angle(q, q2), 0.05f) << e.x << " " << e.y << " " << e.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
}

TEST(Math, MatrixInverseAndTRS) {
    Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(10, 20, 30), {2, 2, 2});
    // Moves a point out and back; the inverse must undo position, rotation and scale together.
    ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4({4, 5, 6})), {4, 5, 6});
}

TEST(Random, RangesAndDeterminism) {
    Random::InitState(42);
    std::vector<int> first;
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "integer ranges exclude the maximum";
        sawMin |= v == 0;
        float f = Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
        float u = Random::value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        if (i < 10) first.push_back(v);
    }
    EXPECT_TRUE(sawMin);
    // An empty range gives its minimum.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::InitState(42);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Random::Range(0, 3), first[static_cast<size_t>(i)]);
        // The results are dropped, but the calls keep the stream in step with the first loop;
        // without them the next integer would come from another draw.
        Random::Range(1.0f, 2.0f);
        Random::value();
    }
}
