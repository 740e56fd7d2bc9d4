// Splashes left where the particles of its system land.
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "support/EffectsWorld.h"
#include "world/ParticalCollisions.h"

#include <gtest/gtest.h>

namespace {

// Emits a chosen number of particles and counts the splash copies and log lines they leave. The
// scripted ray hit supplies the sea and the landing point, and since a particle loses its whole
// lifetime on contact, it lands only once. Playing on awake is off, so no particle exists before a
// test emits some.
struct Drops {
    test::EffectsWorld t;
    plat::GameObject* splash = nullptr;
    plat::ParticleSystem* ps = nullptr;
    explicit Drops(bool withTemplates) {
        plat::GameObject& sea = t.world->createObject("Sea");
        t.rays->target = &sea;
        t.rays->point = {0.f, -0.05f, 0.5f};
        splash = &t.world->createObject("Splash.Drop");
        splash->setActive(false);
        plat::GameObject& o = t.object("Drops");
        o.transform().setPosition({0.f, 0.2f, 0.5f});
        ps = &o.addComponent<plat::ParticleSystem>();
        ps->playOnAwake = false;
        ps->collisionEnabled = true;
        ps->startSpeed = 0.1f;
        ps->startLifetime = 1.f;
        ps->collisionLifetimeLoss = 1.f;
        auto& pc = o.addComponent<ParticalCollisions>();
        if (withTemplates) pc.waterSplashTemplates = {splash->ref()};
        o.setActive(true);
        t.frames(1, test::EffectsWorld::kFrame);
    }
};

} // namespace

TEST(ParticalCollisions, EachLandingParticleLeavesASplashWhereItLanded) {
    Drops d(true);
    d.ps->emit(3);
    d.t.frames(1, test::EffectsWorld::kFrame);
    // Three copies plus the inactive original, which is counted too.
    EXPECT_EQ(d.t.count("Splash.Drop"), 4);
    EXPECT_EQ(d.t.lines("Partical Collision").size(), 3u);
    // The copies share the original's name, so the pointer is what sets the original apart.
    for (plat::GameObject* o : d.t.world->sceneObjects())
        if (o->name() == "Splash.Drop" && o != d.splash) {
            EXPECT_LT(plat::distance(o->transform().position(), d.t.rays->point), 1e-5f);
            EXPECT_LT(plat::angleBetween(o->transform().rotation(), plat::identityQuat()), 1e-3f);
        }
}

TEST(ParticalCollisions, AnEmptyTemplateListCreatesNothing) {
    Drops d(false);
    d.ps->emit(2);
    d.t.frames(1, test::EffectsWorld::kFrame);
    EXPECT_EQ(d.t.count("Splash.Drop"), 1);
    // Each landing is logged even when there is no template to copy; the 1 above is the original.
    EXPECT_EQ(d.t.lines("Partical Collision").size(), 2u);
}
