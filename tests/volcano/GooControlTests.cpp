// Goo splats in the scene's register: at most 90 live ones (the newcomer goes), each frozen after 0.8 s and
// gone 20 s later, and an entry leaves the register however its splat goes.
#include "volcano/GooControl.h"

#include "volcano/DebrisFixture.h"
#include "volcano/GooAray.h"

#include <gtest/gtest.h>

using plat::GameObject;
using plat::Ref;
using volcano_test::Debris;

namespace {

GameObject& splat(Debris& d, const std::string& name) {
    GameObject& o = d.object(name);
    d.body(o);
    o.addComponent<GooControl>();
    return o;
}

bool onlyLive(const GooAray& goo) {
    for (const auto& r : goo.GooSplats)
        if (!r) return false;
    return true;
}

} // namespace

TEST(GooControl, FreezesThenGoesAndLeavesTheRegister) {
    Debris d;
    auto& goo = d.object("Register").addComponent<GooAray>();
    GameObject& s = splat(d, "Splat");
    d.frames(1);
    ASSERT_EQ(goo.GooSplats.size(), 1u);
    auto* rb = s.getComponent<plat::Rigidbody>();
    d.runFor(0.75);
    EXPECT_FALSE(rb->isKinematic);
    d.runFor(0.1);
    EXPECT_TRUE(rb->isKinematic);
    EXPECT_FALSE(rb->useGravity);
    EXPECT_FALSE(s.getComponent<plat::Collider>()->enabled());
    Ref<GameObject> r = &s;
    d.runFor(19.9);
    EXPECT_TRUE(r);
    d.runFor(0.2);
    EXPECT_FALSE(r);
    EXPECT_TRUE(goo.GooSplats.empty());
}

TEST(GooControl, TheNinetyFirstLiveSplatGoesAtOnceAndTheOldOnesStay) {
    Debris d;
    auto& goo = d.object("Register").addComponent<GooAray>();
    for (int i = 0; i < 90; ++i) splat(d, "Old");
    d.frames(1);
    ASSERT_EQ(goo.GooSplats.size(), 90u);
    GameObject& late = splat(d, "Late");
    Ref<GameObject> l = &late;
    d.frames(1);
    EXPECT_FALSE(l);
    EXPECT_EQ(goo.GooSplats.size(), 90u);
    EXPECT_EQ(d.count("Old"), 90);

    // A splat removed by something else leaves room at once.
    d.t.world->destroy(d.first("Old"));
    d.frames(1);
    EXPECT_EQ(goo.GooSplats.size(), 89u);
    EXPECT_TRUE(onlyLive(goo));
    splat(d, "New");
    d.frames(1);
    EXPECT_EQ(goo.GooSplats.size(), 90u);
    EXPECT_EQ(d.count("New"), 1);
}

TEST(GooControl, WithoutARegisterASplatSaysSoAndStillFreezesAndGoes) {
    Debris d;
    GameObject& s = splat(d, "Splat");
    Ref<GameObject> r = &s;
    d.runFor(21.0);
    EXPECT_FALSE(r);
    EXPECT_TRUE(d.t.log.contains("no GooAray"));
}
