// Copies left where particles hit: the delayed collisions, one-event contacts only, the pose on the flat sea,
// and an empty template list.
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/ParticleSystem.h"
#include "support/EffectsWorld.h"
#include "world/ParticleCollisionSpawner.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Sends single particles or pairs onto a scripted sea hit and checks the copies that the spawner
// leaves. The constructor finishes the set-up and runs one frame, so each test begins with an
// active spawner and no particle in the air. Collisions come either from the spawner's own delay
// or, where the delay is not the subject, are switched on by the test before it emits.
struct Spawner {
    test::EffectsWorld t;
    plat::GameObject* sea = nullptr;
    plat::GameObject* splash = nullptr;
    plat::ParticleSystem* ps = nullptr;
    ParticleCollisionSpawner* pcs = nullptr;
    explicit Spawner(bool enableCol, float detect = 0.f, bool withTemplate = true) {
        sea = &t.world->createObject("Sea");
        t.rays->target = sea;
        t.rays->point = {0.4f, -0.05f, 0.3f};
        splash = &t.world->createObject("Splash.Small");
        splash->setActive(false);
        plat::GameObject& o = t.object("Falling.Spray");
        o.transform().setPosition({0.4f, 0.2f, 0.3f});
        ps = &o.addComponent<plat::ParticleSystem>();
        ps->playOnAwake = false;
        ps->startSpeed = 0.1f;
        ps->startLifetime = 1.f;
        ps->collisionLifetimeLoss = 1.f; // each particle meets the sea once
        pcs = &o.addComponent<ParticleCollisionSpawner>();
        pcs->EnableCol = enableCol;
        pcs->Detecttime = detect;
        if (withTemplate) pcs->spawnTemplate = {splash->ref()};
        o.setActive(true);
        t.frames(1, test::EffectsWorld::kFrame);
    }
    // The inactive original bears the same name and is counted, hence the minus 1; it exists even
    // when no template is assigned.
    int copies() const { return t.count("Splash.Small") - 1; }
};

} // namespace

TEST(ParticleCollisionSpawner, WithDetecttimeZeroCollisionsStartFiveSecondsAfterTheFirstFrame) {
    Spawner s(true);
    // The 0 passed in has been replaced by 4, yet collisions start 1 s later than that: still off
    // at 4.96 s, on by 5.02 s.
    EXPECT_FLOAT_EQ(s.pcs->Detecttime, 4.f);
    s.t.seconds(4.96);
    EXPECT_FALSE(s.ps->collisionEnabled);
    s.t.seconds(0.06);
    EXPECT_TRUE(s.ps->collisionEnabled);
    Spawner off(false);
    off.t.seconds(10);
    EXPECT_FALSE(off.ps->collisionEnabled);
}

TEST(ParticleCollisionSpawner, AOneEventContactLeavesACopyFacingOffTheSurfaceTwoEventsLeaveNone) {
    Spawner s(false);
    s.ps->collisionEnabled = true;
    s.ps->emit(1);
    s.t.frames(1, test::EffectsWorld::kFrame);
    ASSERT_EQ(s.copies(), 1);
    plat::GameObject* copy = nullptr;
    for (plat::GameObject* o : s.t.world->sceneObjects())
        if (o->name() == "Splash.Small" && o != s.splash) copy = o;
    ASSERT_TRUE(copy);
    EXPECT_LT(plat::distance(copy->transform().position(), s.t.rays->point), 1e-5f);
    const plat::Vec3 fwd = copy->transform().forward();
    EXPECT_NEAR(fwd.y, 1.f, 1e-4) << "forward along the sea's normal";
    // Lasts as long as a particle's 1 s lifetime, so nothing of the first one can join the next
    // contact, which must hold exactly two events.
    s.t.seconds(1);
    s.ps->emit(2);
    s.t.frames(1, test::EffectsWorld::kFrame);
    EXPECT_EQ(s.copies(), 1) << "a contact with two events leaves nothing";
}

TEST(ParticleCollisionSpawner, TheRotationOnTheFlatSeaTakesAnotherUpAxis) {
    // Facing along (0, 1, 0) with world up as the up axis has no defined roll, since both point
    // the same way.
    const plat::Quat flat = ParticleCollisionSpawner::hitRotation({0.f, 1.f, 0.f});
    const plat::Vec3 fwd = flat * plat::kForward;
    const plat::Vec3 up = flat * plat::kUp;
    EXPECT_NEAR(fwd.y, 1.f, 1e-5);
    EXPECT_TRUE(std::isfinite(up.x) && std::isfinite(up.y) && std::isfinite(up.z));
    EXPECT_NEAR(up.z, 1.f, 1e-5) << "world forward stands in for up";
    const plat::Quat sloped = ParticleCollisionSpawner::hitRotation(glm::normalize(plat::Vec3(1.f, 1.f, 0.f)));
    EXPECT_NEAR((sloped * plat::kForward).x, std::sqrt(0.5f), 1e-5);
    // World up less its part along the normal is (-0.5, 0.5, 0), so up.y comes to about 0.71 once
    // normalised.
    EXPECT_GT((sloped * plat::kUp).y, 0.f) << "world up elsewhere";
}

TEST(ParticleCollisionSpawner, AnEmptyTemplateListCreatesNothing) {
    Spawner s(false, 0.f, false);
    s.ps->collisionEnabled = true;
    s.ps->emit(1);
    s.t.frames(2, test::EffectsWorld::kFrame);
    EXPECT_EQ(s.copies(), 0);
}
