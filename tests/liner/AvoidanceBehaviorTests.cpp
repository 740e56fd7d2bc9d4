// The follow rig: the safe and approach distances, the liner's roll, the height floor and the avoidance points.
#include "liner/AvoidanceBehavior.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

using plat::GameObject;
using plat::Vec3;

namespace {

constexpr double kStep = 0.02;

/// A rig whose holder is its own object, a target, and (optionally) the liner's detector.
struct Follow {
    test::GameWorld t;
    GameObject* holder = nullptr;
    GameObject* target = nullptr;
    GameObject* detector = nullptr;
    AvoidanceBehavior* rig = nullptr;
    Follow(Vec3 holderAt, Vec3 targetAt, bool withDetector, Vec3 detectorAt = Vec3(0.f)) {
        plat::World& w = *t.world;
        w.time().setFixedStep(kStep);
        target = &w.createObject("Target");
        target->transform().setPosition(targetAt);
        if (withDetector) {
            detector = &w.createObject("NORVESSA.DETECTOR");
            detector->transform().setPosition(detectorAt);
        }
        holder = &w.createObject("Viewer");
        holder->transform().setPosition(holderAt);
        holder->setActive(false);
        rig = &holder->addComponent<AvoidanceBehavior>();
        rig->target = target;
        rig->MainHolder = holder;
        holder->setActive(true);
    }
    Vec3 stepMoved() {
        const Vec3 before = holder->transform().position();
        t.frames(1, kStep);
        return holder->transform().position() - before;
    }
};

void expectNear(Vec3 got, Vec3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
}

} // namespace

TEST(AvoidanceBehavior, InALinerSceneItKeepsBetweenFiveHundredthsAndEightUnits) {
    // The detector sits on the target high above the floor's reach, so only the distance rule moves the rig.
    const Vec3 target{0.f, 50.f, 0.f};
    struct Case {
        const char* label;
        float x;       // the rig's offset from the target along x
        float perStep; // movement along x in one 0.02 s step
    };
    const Case cases[] = {
        {"beyond_8_pulled_at_0.3_of_the_excess", 10.f, -(10.f - 8.f) * 0.3f * 0.02f},
        {"between_stays", 5.f, 0.f},
        {"just_inside_8_stays", 7.99f, 0.f},
        {"half_the_safe_distance_pushed_at_half_speed", 0.025f, 25.f * 0.5f * 0.02f},
        {"just_outside_safe_distance_stays", 0.06f, 0.f},
    };
    for (const Case& c : cases) {
        Follow f(target + Vec3{c.x, 0.f, 0.f}, target, true, target);
        const Vec3 moved = f.stepMoved();
        EXPECT_FLOAT_EQ(f.rig->approachDistance, 8.f) << c.label;
        EXPECT_FLOAT_EQ(f.rig->safeDistance, 0.05f) << c.label;
        EXPECT_FLOAT_EQ(f.rig->distance, c.x) << c.label;
        expectNear(moved, {c.perStep, 0.f, 0.f}, c.label);
    }
}

TEST(AvoidanceBehavior, AtTheTargetItselfTheDirectionIsZeroAndNothingMoves) {
    Follow f({0.f, 50.f, 0.f}, {0.f, 50.f, 0.f}, true, {0.f, 50.f, 0.f});
    expectNear(f.stepMoved(), Vec3(0.f), "coincident");
}

TEST(AvoidanceBehavior, WithoutADetectorTheDefaultsHoldAndThereIsNoRoll) {
    Follow f({0.f, 5.f, 40.f}, {0.f, 5.f, 0.f}, false);
    f.holder->transform().setEulerAngles({10.f, 20.f, 30.f});
    const Vec3 moved = f.stepMoved();
    EXPECT_FLOAT_EQ(f.rig->approachDistance, 35.f);
    EXPECT_FLOAT_EQ(f.rig->safeDistance, 10.f);
    expectNear(moved, {0.f, 0.f, -(40.f - 35.f) * 0.3f * 0.02f}, "pulled");
    EXPECT_NEAR(f.holder->transform().eulerAngles().z, 30.f, 1e-3f);
    // The volcano's blast writes the safe distance; a target 4 units away then pushes the rig off.
    Follow g({0.f, 5.f, 4.f}, {0.f, 5.f, 0.f}, false);
    g.rig->safeDistance = 4.8f;
    expectNear(g.stepMoved(), {0.f, 0.f, 25.f * (1.f - 4.f / 4.8f) * 0.02f}, "pushed");
}

TEST(AvoidanceBehavior, TheRigListsWithTheDetector) {
    Follow f({0.f, 50.f, 3.f}, {0.f, 50.f, 0.f}, true, {0.f, 50.f, 0.f});
    f.detector->transform().setEulerAngles({0.f, 0.f, 12.f});
    f.holder->transform().setEulerAngles({15.f, 40.f, 0.f});
    f.t.frames(1, kStep);
    const Vec3 e = f.holder->transform().eulerAngles();
    EXPECT_NEAR(e.x, 15.f, 1e-3f);
    EXPECT_NEAR(e.y, 40.f, 1e-3f);
    EXPECT_NEAR(e.z, 12.f, 1e-3f);
}

TEST(AvoidanceBehavior, TheHeightFloorGrowsWithTheDistanceFromTheDetector) {
    struct Case {
        const char* label;
        bool detector;
        float x;       // the rig's distance from the detector along x, at height 0
        float perStep; // climb in one step
    };
    const Case cases[] = {
        {"no_detector_floor_0", false, 150.f, 0.f},
        {"far_floor_3_slow_climb", true, 150.f, 3.f * 1.f * 0.02f},
        {"at_50_floor_1.5_slow", true, 50.f, 1.5f * 1.f * 0.02f},
        {"at_10_floor_0.3_climbs_at_28", true, 10.f, 0.3f * (55.f - 54.f * 0.5f) * 0.02f},
    };
    for (const Case& c : cases) {
        // The target stands beside the rig, between the two distances, so the distance rule stays out of it.
        const float beside = c.detector ? 3.f : 20.f;
        Follow f({c.x, 0.f, 0.f}, {c.x, 0.f, beside}, c.detector, {0.f, 0.f, 0.f});
        expectNear(f.stepMoved(), {0.f, c.perStep, 0.f}, c.label);
    }
    // Without a detector a rig below 0 climbs back at 55 per unit of shortfall.
    Follow low({0.f, -0.1f, 0.f}, {0.f, -0.1f, 20.f}, false);
    expectNear(low.stepMoved(), {0.f, 0.1f * 55.f * 0.02f, 0.f}, "below_zero");
}

TEST(AvoidanceBehavior, NearAnAvoidancePointItClimbs) {
    struct Case {
        const char* label;
        float c;       // distance to the nearest point
        float perStep; // climb in one step
    };
    const Case cases[] = {
        {"at_the_point", 0.f, 0.5f * 0.02f},
        {"at_0.2", 0.2f, (0.5f - 0.4f * 0.25f) * 0.02f},
        {"just_inside_0.43", 0.429f, (0.5f - 0.4f * 0.429f / 0.8f) * 0.02f},
        {"at_0.43_none", 0.43f, 0.f},
    };
    for (const Case& c : cases) {
        Follow f({0.f, 50.f, 0.f}, {0.f, 50.f, 20.f}, false);
        GameObject& far = f.t.world->createObject("Far point");
        far.transform().setPosition({9.f, 50.f, 0.f});
        GameObject& near = f.t.world->createObject("Near point");
        near.transform().setPosition({c.c, 50.f, 0.f});
        GameObject& gone = f.t.world->createObject("Gone point");
        f.rig->AvoidancePoints = {&far.transform(), &gone.transform(), &near.transform()};
        f.t.world->destroy(&gone);
        f.t.frames(1, kStep); // the destroyed point is gone after this frame
        near.transform().setPosition({c.c, f.holder->transform().position().y, 0.f});
        expectNear(f.stepMoved(), {0.f, c.perStep, 0.f}, c.label);
    }
}

TEST(AvoidanceBehavior, AMissingTargetOrHolderMovesNothing) {
    Follow noTarget({0.f, -1.f, 0.f}, {0.f, 0.f, 0.f}, false);
    noTarget.t.world->destroy(noTarget.target);
    noTarget.t.frames(1, kStep);
    expectNear(noTarget.stepMoved(), Vec3(0.f), "no target");

    Follow noHolder({0.f, -1.f, 20.f}, {0.f, 0.f, 0.f}, false);
    noHolder.rig->MainHolder = nullptr;
    expectNear(noHolder.stepMoved(), Vec3(0.f), "no holder");
    EXPECT_GT(noHolder.rig->distance, 19.f); // still measured
}
