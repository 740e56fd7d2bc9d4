// Flat-sea buoyancy: the entry, the bobbing that settles, and the tilt limit, on the Bullet backend.
#include "people/BoatBuoyancyFixedWater.h"
#include "platform/Collider.h"
#include "platform/Contact.h"
#include "platform/GameObject.h"
#include "platform/Rigidbody.h"
#include "platform/World.h"
#include "platform/backend/bullet/PhysicsBullet.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using plat::GameObject;
using plat::Vec3;

namespace {

constexpr double kStep = 0.02;

/// Reads the pose in the physics step right after the buoyancy's own step (it sits after it on the object).
class TiltProbe : public plat::Component {
public:
    static constexpr const char* kTypeName = "TiltProbe";
    float worst = 0.f;
    int steps = 0;
    bool allFinite = true;

protected:
    void onPhysicsStep() override {
        const plat::Transform& t = transform();
        const Vec3 e = t.localEulerAngles();
        worst = std::max({worst, std::abs(BoatBuoyancyFixedWater::NormalizeEuler(e.x)),
                          std::abs(BoatBuoyancyFixedWater::NormalizeEuler(e.z))});
        const Vec3 p = t.position();
        allFinite = allFinite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
        ++steps;
    }
};

struct Float {
    test::GameWorld t;
    GameObject* boat = nullptr;
    plat::Rigidbody* body = nullptr;
    BoatBuoyancyFixedWater* buoy = nullptr;

    explicit Float(float height, bool withBody = true) {
        t.types.add<TiltProbe>();
        t.world->setPhysics(std::make_unique<plat::PhysicsBullet>());
        t.world->random().setSeed(11);
        boat = &t.world->createObject("Lifeboat");
        boat->transform().setPosition(Vec3(0.f, height, 0.f));
        boat->transform().setEulerAngles(Vec3(0.f, 30.f, 0.f));
        boat->addComponent<plat::BoxCollider>().size = Vec3(0.02f, 0.008f, 0.06f);
        if (withBody) {
            body = &boat->addComponent<plat::Rigidbody>();
            body->mass = 0.5f;
            body->useGravity = false; // the boats float without gravity once their lowering lets go
        }
        buoy = &boat->addComponent<BoatBuoyancyFixedWater>();
        probe = &boat->addComponent<TiltProbe>();
    }
    TiltProbe* probe = nullptr;
    void steps(int n) { t.frames(n, kStep); }
    void touch() {
        plat::Contact c;
        c.tag = "OceanSurface";
        t.world->deliverContact(*boat, plat::ContactEvent::CollisionEnter, c);
    }
};

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

TEST(BoatBuoyancyFixedWater, BobsOnTheFlatSeaWithFinitePosesAndTheTiltHeldFor1000Steps) {
    // A body the size of a lifeboat of the scenes, spinning no faster than the scenes let it.
    Float f(0.2f);
    f.body->maxAngularVelocity = 2.f;
    f.body->setVelocity(Vec3(0.f, -0.5f, 0.f));
    f.steps(1);
    EXPECT_FALSE(f.buoy->inWater());
    float lowest = 1.f, highest = -1.f;
    for (int i = 0; i < 1000; ++i) {
        f.steps(1);
        ASSERT_TRUE(finite(f.boat->transform().position())) << i;
        ASSERT_TRUE(finite(f.body->velocity())) << i;
        ASSERT_TRUE(finite(f.body->angularVelocity())) << i;
        const float y = f.boat->transform().position().y;
        if (i > 700) lowest = std::min(lowest, y), highest = std::max(highest, y);
    }
    EXPECT_TRUE(f.buoy->inWater());
    EXPECT_GE(f.probe->steps, 1000);
    EXPECT_TRUE(f.probe->allFinite);
    EXPECT_LE(f.probe->worst, 10.f + 1e-3f); // pitch and roll right after each of its steps
    // Settled: it rides about the sea level, still moving a little.
    EXPECT_GT(lowest, -0.04917f - 0.05f);
    EXPECT_LT(highest, -0.04917f + 0.05f);
    EXPECT_GT(highest - lowest, 1e-4f);

    // Left to spin as fast as a body may, it still keeps finite values and its tilt in its steps.
    Float wild(0.1f);
    wild.steps(1000);
    EXPECT_TRUE(wild.probe->allFinite);
    EXPECT_LE(wild.probe->worst, 10.f + 1e-3f);
}

TEST(BoatBuoyancyFixedWater, EntersAtTheSeaLevelInAStepOrAtATouchWithinHalfAUnit) {
    Float above(0.2f);
    above.steps(2);
    EXPECT_FALSE(above.buoy->inWater()); // above the sea and untouched
    above.touch();
    EXPECT_TRUE(above.buoy->inWater()); // a touch within 0.5 of the sea level

    Float high(0.6f);
    high.touch();
    EXPECT_FALSE(high.buoy->inWater()); // too high for a touch

    Float under(-0.05f);
    under.steps(1);
    EXPECT_TRUE(under.buoy->inWater());
    EXPECT_GT(under.body->velocity().y, 0.1f); // the entry kick: 0.15 upward per unit of mass
}

TEST(BoatBuoyancyFixedWater, NormalizesEulerAnglesAboveAHalfTurn) {
    EXPECT_FLOAT_EQ(BoatBuoyancyFixedWater::NormalizeEuler(350.f), -10.f);
    EXPECT_FLOAT_EQ(BoatBuoyancyFixedWater::NormalizeEuler(180.f), 180.f);
    EXPECT_FLOAT_EQ(BoatBuoyancyFixedWater::NormalizeEuler(12.f), 12.f);
}

TEST(BoatBuoyancyFixedWater, WithoutABodyItDoesNothing) {
    Float f(-0.1f, false);
    f.steps(50);
    EXPECT_EQ(f.boat->transform().position(), Vec3(0.f, -0.1f, 0.f));
    f.buoy->EnterWater();
    f.steps(5);
}
