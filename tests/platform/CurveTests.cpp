// Curve evaluation: at keys, between them, outside them, and with odd key lists.
#include "platform/Curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace plat;

TEST(Curve, HitsKeysAndHoldsOutside) {
    Curve c;
    c.keys = {{0.f, 1.f, 0.f, 2.f}, {1.f, 5.f, -1.f, 3.f}, {4.f, -2.f, 0.f, 0.f}};
    EXPECT_EQ(1.f, c.evaluate(0.f));
    EXPECT_FLOAT_EQ(5.f, c.evaluate(1.f));
    EXPECT_EQ(-2.f, c.evaluate(4.f));
    EXPECT_EQ(1.f, c.evaluate(-10.f));
    EXPECT_EQ(-2.f, c.evaluate(10.f));
    EXPECT_EQ(1.f, c.evaluate(std::nanf("")));
}

TEST(Curve, BlendsBetweenKeys) {
    Curve line = Curve::linear(1.f, 10.f, 3.f, 20.f);
    EXPECT_FLOAT_EQ(15.f, line.evaluate(2.f));
    EXPECT_FLOAT_EQ(12.5f, line.evaluate(1.5f));

    Curve ease = Curve::easeInOut(0.f, 0.f, 2.f, 10.f);
    EXPECT_FLOAT_EQ(5.f, ease.evaluate(1.f));
    EXPECT_FLOAT_EQ(1.5625f, ease.evaluate(0.5f)); // 3s^2 - 2s^3 at s = 0.25
    EXPECT_LT(ease.evaluate(0.1f), 0.1f);          // flat start

    // Keys with slope 1 on a segment two long stay on the line only if the tangents scale with the segment.
    Curve slope;
    slope.keys = {{0.f, 0.f, 0.f, 1.f}, {2.f, 2.f, 1.f, 0.f}};
    EXPECT_FLOAT_EQ(0.5f, slope.evaluate(0.5f));
    EXPECT_FLOAT_EQ(1.5f, slope.evaluate(1.5f));

    // A piecewise line picks the right segment.
    Curve tent;
    tent.keys = {{0.f, 0.f, 10.f, 10.f}, {1.f, 10.f, 10.f, -3.f}, {3.f, 4.f, -3.f, -3.f}};
    EXPECT_FLOAT_EQ(5.f, tent.evaluate(0.5f));
    EXPECT_FLOAT_EQ(7.f, tent.evaluate(2.f));
}

TEST(Curve, FewKeysAndShapes) {
    EXPECT_EQ(0.f, Curve().evaluate(3.f));
    Curve one;
    one.keys = {{2.f, 7.f, 5.f, 5.f}};
    for (float t : {-1.f, 2.f, 9.f}) EXPECT_EQ(7.f, one.evaluate(t));
    for (float t : {-1.f, 0.f, 9.f}) EXPECT_EQ(4.f, Curve::constant(4.f).evaluate(t));
    // Keys at one time: a jump, without dividing by zero.
    Curve flat = Curve::linear(1.f, 2.f, 1.f, 6.f);
    EXPECT_EQ(2.f, flat.evaluate(0.f));
    EXPECT_EQ(6.f, flat.evaluate(2.f));
    EXPECT_TRUE(std::isfinite(flat.evaluate(1.f)));
}

TEST(Curve, InfiniteTangentHoldsAStep) {
    const float inf = std::numeric_limits<float>::infinity();
    Curve step;
    step.keys = {{0.f, 1.f, 0.f, inf}, {1.f, 3.f, 0.f, 0.f}};
    EXPECT_EQ(1.f, step.evaluate(0.5f));
    EXPECT_EQ(1.f, step.evaluate(0.99f));
    EXPECT_EQ(3.f, step.evaluate(1.f));
}

TEST(Curve, UnsortedKeysReadAsSorted) {
    Curve sorted = Curve::linear(0.f, 0.f, 2.f, 4.f);
    Curve shuffled;
    shuffled.keys = {sorted.keys[1], sorted.keys[0]};
    for (float t : {-1.f, 0.f, 0.5f, 1.f, 2.f, 3.f}) EXPECT_FLOAT_EQ(sorted.evaluate(t), shuffled.evaluate(t));

    shuffled.keys.push_back({std::nanf(""), 100.f, 0.f, 0.f});
    EXPECT_FLOAT_EQ(2.f, shuffled.evaluate(1.f));
    shuffled.normalize();
    EXPECT_EQ(sorted, shuffled);

    Curve broken;
    broken.keys = {{std::nanf(""), 1.f, 0.f, 0.f}, {std::numeric_limits<float>::infinity(), 2.f, 0.f, 0.f}};
    EXPECT_EQ(0.f, broken.evaluate(0.f));
}
