// Spent effects: a copy of nothing but one-shot particle systems goes when its last particle can have died;
// copies with behaviour of their own, looping systems or no systems stay.
#include "volcano/SpentCopies.h"

#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "support/GameWorld.h"
#include "volcano/LavaLook.h"

#include <gtest/gtest.h>

using plat::GameObject;

namespace {

// Checks both halves of the clean-up: spentAfter works out how long a copy lasts, or returns
// nothing for one that must stay, and removeWhenSpent acts on that answer. The oneShot helper
// builds the non-looping systems they are tried on.
plat::ParticleSystem& oneShot(GameObject& o, float duration, float lifeMin, float lifeMax) {
    auto& ps = o.addComponent<plat::ParticleSystem>();
    ps.looping = false;
    ps.duration = duration;
    ps.startLifetime = plat::MinMax(lifeMin, lifeMax);
    return ps;
}

} // namespace

TEST(SpentCopies, OneShotParticlesGoAfterTheirLongestLife) {
    test::GameWorld t;
    GameObject& fx = t.world->createObject("Fx");
    oneShot(fx, 1.f, 2.f, 3.f);
    GameObject& child = t.world->createObject("Child");
    child.transform().setParent(&fx.transform());
    // The bounds are reversed on purpose: the larger one counts, so the child lasts 2 + 4 = 6 s
    // and outlives its parent's 1 + 3 = 4 s.
    oneShot(child, 2.f, 4.f, 1.f);
    ASSERT_TRUE(spentAfter(fx).has_value());
    EXPECT_DOUBLE_EQ(*spentAfter(fx), 6.0);

    GameObject& loop = t.world->createObject("Loop");
    oneShot(loop, 1.f, 1.f, 1.f).looping = true;
    GameObject& bare = t.world->createObject("Bare");
    GameObject& mixed = t.world->createObject("Mixed");
    oneShot(mixed, 1.f, 1.f, 1.f);
    GameObject& face = t.world->createObject("Face");
    face.transform().setParent(&mixed.transform());
    // The behaviour is on a child, so the whole hierarchy has to be searched, not just the root.
    face.addComponent<LavaLook>();
    EXPECT_FALSE(spentAfter(loop));
    EXPECT_FALSE(spentAfter(bare));
    EXPECT_FALSE(spentAfter(mixed));

    plat::Component& by = *fx.getComponent<plat::ParticleSystem>();
    removeWhenSpent(by, fx);
    removeWhenSpent(by, bare);
    // 359 frames make about 5.98 s, just short of the 6 s; two more reach about 6.02 s.
    t.frames(359, 1.0 / 60.0);
    EXPECT_NE(t.world->find("Fx"), nullptr);
    t.frames(2, 1.0 / 60.0);
    EXPECT_EQ(t.world->find("Fx"), nullptr);
    EXPECT_NE(t.world->find("Bare"), nullptr);
}
