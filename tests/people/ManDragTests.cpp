// The falling body's drag ramp, its enforced tumble and the push away from the hull's middle.
#include "WalkerScene.h"
#include "people/ManDrag.h"
#include "platform/GameObject.h"
#include "platform/Rigidbody.h"

#include <gtest/gtest.h>

#include <string>

using plat::Vec3;

namespace {

// Each test drops one body whose start position and push flag are set here, then reads drag, spin
// and velocity from its Rigidbody. The hull's middle lies at x = 0.1, and the quarter turn about y
// points the body's forward axis along +x. Gravity is off, so it adds nothing to the velocity.
std::string body(float x, bool push, bool withHull = true) {
    return std::string("[") + (withHull ? R"({"name": "NorvessaHULL", "position": [0.1, 0, 0]}, )" : "") +
           R"({"name": "Body", "position": [)" + std::to_string(x) + R"(, 0.2, 0], "rotation": [0, 90, 0],
               "components": [{"type": "Rigidbody", "fields": {"useGravity": false}},
                              {"type": "ManDrag", "fields": {"ADDforce": )" +
           (push ? "true" : "false") + "}}]}]";
}

// The two scripted draws are used in order, 0.015 for RandomV and then 1.5 for RandomF, which
// makes the expected values exact.
struct Drop : test::WalkerScene {
    // Draws: RandomV, RandomF.
    Drop(float x, bool push, bool withHull = true)
        : WalkerScene(body(x, push, withHull), "[]", 2,
                      std::make_unique<test::ScriptedRandom>(std::vector<double>{0.015, 1.5})) {}
    ManDrag& drag() const { return *find("Body")->getComponent<ManDrag>(); }
    plat::Rigidbody& rb() const { return *find("Body")->getComponent<plat::Rigidbody>(); }
};

} // namespace

TEST(ManDrag, TheDragEasesFromStartToEndOverTheRampThenTheComponentStops) {
    Drop d(0.f, false);
    d.frames(1);
    EXPECT_FLOAT_EQ(d.drag().RandomV, 0.015f);
    EXPECT_FLOAT_EQ(d.drag().RandomF, 1.5f);
    EXPECT_EQ(d.drag().Direction, 0);
    // With the first frame this makes 1.0 s, half of the 2 s ramp: 3 - 2.1 × 0.5 = 1.95.
    d.seconds(1.0 - 1.0 / 60.0);
    EXPECT_NEAR(d.rb().drag, 3.f + (0.9f - 3.f) * 0.5f, 0.02f);  // half way
    // The spin about x is RandomF itself and about y half of it.
    EXPECT_EQ(d.rb().angularVelocity(), Vec3(1.5f, 0.75f, 0.f)); // no spin about z without the push
    d.seconds(1.05);
    EXPECT_FLOAT_EQ(d.rb().drag, 0.9f);
    EXPECT_FALSE(d.drag().enabled());
}

TEST(ManDrag, APushedBodyFliesForwardAndSpinsAwayFromTheHullsMiddle) {
    struct Case {
        float x;
        // A body beyond the middle (0.3 against 0.1) gets -2; one exactly on it or before it gets
        // 2.
        int direction;
    } cases[] = {{0.3f, -2}, {0.1f, 2}, {-0.2f, 2}};
    for (const Case& c : cases) {
        Drop d(c.x, true);
        d.frames(1);
        EXPECT_EQ(d.drag().Direction, c.direction) << c.x;
        EXPECT_EQ(d.drag().MidPoint.get(), &d.find("NorvessaHULL")->transform());
        EXPECT_NEAR(d.rb().angularVelocity().z, static_cast<float>(c.direction), 1e-6f);
    }
    Drop d(0.3f, true);
    d.frames(1);                                           // (no simulation here: the velocity stays as set)
    EXPECT_NEAR(d.rb().velocity().x, 0.015f * 4.f, 1e-6f); // along its forward axis (turned to +x)
}

TEST(ManDrag, WithoutTheHullThePushedBodyDoesNotSpinSideways) {
    Drop d(0.3f, true, false);
    d.frames(1);
    EXPECT_EQ(d.drag().MidPoint.get(), nullptr);
    EXPECT_EQ(d.drag().Direction, 0);
}
