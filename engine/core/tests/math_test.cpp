// Maths conventions: left-handed, Y up, Euler Z then X then Y.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math.h"

namespace hex {
namespace {

// Checks the maths helpers against results worked out by hand. The tests share no state; each
// builds its own inputs and calls the helpers directly. Vectors are compared component by
// component through this helper. Where a rotation may come back with its sign flipped, the tests
// compare the absolute dot product with 1, because q and -q are the same rotation.
void expectVec(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Maths, AxesAndTurnDirections) {
    expectVec(math::euler(0, 90, 0) * math::kForward, {1, 0, 0});             // positive heading turns right
    expectVec(math::euler(30, 0, 0) * math::kForward, {0, -0.5f, 0.866025f}); // positive pitch looks down
    expectVec(math::euler(0, 0, 90) * math::kRight, {0, 1, 0});
}

TEST(Maths, EulerOrderIsZThenXThenY) {
    const Quat q = math::euler(20, 30, 40);
    const Quat manual = math::angleAxis(30, math::kUp) * math::angleAxis(20, math::kRight) *
                        math::angleAxis(40, math::kForward);
    EXPECT_NEAR(std::abs(glm::dot(q, manual)), 1, 1e-6);
}

TEST(Maths, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vec3 in, out;
    };
    for (Case c : {Case{{-90, 0, 0}, {270, 0, 0}}, Case{{0, -30, 0}, {0, 330, 0}},
                   Case{{50, 60, 40}, {50, 60, 40}}, Case{{0, 360, 0}, {0, 0, 0}},
                   Case{{-90, 0, 90}, {270, 0, 90}}, Case{{10, 200, -20}, {10, 200, 340}}}) {
        const Vec3 e = math::eulerAngles(math::euler(c.in));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0);
            EXPECT_LT(e[i], 360);
        }
        // Same rotation either way; and the expected angles where the decomposition is unique.
        EXPECT_NEAR(std::abs(glm::dot(math::euler(e), math::euler(c.in))), 1, 1e-5);
        if (std::fabs(c.in.x) != 90) expectVec(e, c.out, 1e-3f);
    }
}

TEST(Maths, InterpolationClampsItsFraction) {
    const Quat a = math::identity(), b = math::euler(0, 90, 0);
    for (float t : {-1.0f, 2.0f}) {
        // A fraction of -1 must give a, and 2 must give b, with no extrapolation.
        const Quat expected = t < 0 ? a : b;
        EXPECT_NEAR(std::abs(glm::dot(math::nlerp(a, b, t), expected)), 1, 1e-6);
        EXPECT_NEAR(std::abs(glm::dot(math::slerp(a, b, t), expected)), 1, 1e-6);
    }
    EXPECT_NEAR(math::angle(a, math::slerp(a, b, 0.5f)), 45, 1e-3);
}

TEST(Maths, RotateTowardsTakesAtMostItsStep) {
    const Quat a = math::identity(), b = math::euler(0, 90, 0);
    EXPECT_NEAR(math::angle(a, math::rotateTowards(a, b, 30)), 30, 1e-3);
    // The step of 500 is larger than the 90 degrees between them, so the result stops at b instead
    // of passing it.
    EXPECT_NEAR(math::angle(b, math::rotateTowards(a, b, 500)), 0, 1e-3);
    EXPECT_NEAR(math::angle(b, math::rotateTowards(b, b, 10)), 0, 1e-3);
}

TEST(Maths, LookAndFromToRotations) {
    expectVec(math::lookRotation({1, 0, 0}) * math::kForward, {1, 0, 0});
    // A direction alone leaves the roll open; this pins it by requiring up to stay up.
    expectVec(math::lookRotation({1, 0, 0}) * math::kUp, {0, 1, 0});
    EXPECT_EQ(math::lookRotation({0, 0, 0}), math::identity()) << "looking along nothing is the identity";
    expectVec(math::fromToRotation(math::kUp, {0, 0, 1}) * math::kUp, {0, 0, 1});
    // Opposite vectors have no unique turning axis, so only the place where up lands is checked.
    expectVec(math::fromToRotation(math::kUp, -math::kUp) * math::kUp, {0, -1, 0});
    EXPECT_NEAR(math::eulerAngles(math::lookRotation({0, 0, -1})).y, 180, 1e-3);
}

TEST(Maths, VectorAngleAndNormaliseHaveTinyVectorRules) {
    EXPECT_NEAR(math::angle(Vec3(1, 0, 0), Vec3(0, 0, 1)), 90, 1e-4);
    // The lengths multiply to 1e-16, so the answer is 0 although the vectors stand at right
    // angles.
    EXPECT_EQ(math::angle(Vec3(1e-8f, 0, 0), Vec3(0, 0, 1e-8f)), 0) << "product of lengths below 1e-15";
    EXPECT_EQ(math::normalize(Vec3(1e-6f, 0, 0)), Vec3(0));
    expectVec(math::normalize(Vec3(0, 3, 4)), {0, 0.6f, 0.8f});
}

} // namespace
} // namespace hex

namespace hex {
namespace {

// The C library's float functions, as Bullet and glm call them, are the program's own: each the double
// function rounded once (the same bits in the browser build, whose C library rounds its float ones apart).
// glibc's own sinf, cosf, tanf, asinf, acosf, atanf and atan2f differ from that for 1 to 16 % of such inputs.
TEST(Maths, FloatTrigIsTheProgramsOwn) {
    for (int i = 0; i < 2000; ++i) {
        volatile float in = -10.0f + float(i) * 0.01003f; // volatile: no call folded at compile time
        const float x = in, y = x * 0.7f + 0.1f, unit = std::fmod(x, 1.0f);
        ASSERT_EQ(std::sin(x), float(std::sin(double(x)))) << x;
        ASSERT_EQ(std::cos(x), float(std::cos(double(x)))) << x;
        ASSERT_EQ(std::tan(x), float(std::tan(double(x)))) << x;
        ASSERT_EQ(std::asin(unit), float(std::asin(double(unit)))) << unit;
        ASSERT_EQ(std::acos(unit), float(std::acos(double(unit)))) << unit;
        ASSERT_EQ(std::atan(x), float(std::atan(double(x)))) << x;
        ASSERT_EQ(std::atan2(y, x), float(std::atan2(double(y), double(x)))) << x;
        ASSERT_EQ(std::hypot(x, y), float(std::sqrt(double(x) * x + double(y) * y))) << x;
        float s = 0, c = 0;
        sincosf(x, &s, &c);
        ASSERT_EQ(s, math::sin(x)) << x;
        ASSERT_EQ(c, math::cos(x)) << x;
    }
}

} // namespace
} // namespace hex
