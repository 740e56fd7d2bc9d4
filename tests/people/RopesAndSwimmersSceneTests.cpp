// The free sinking scene past the split: cables ride frozen, funnel four's cables snap, people fall and swim.
#include "people/LifeBoatOnWater.h"
#include "people/RopeAnchorWiggle.h"
#include "people/RopeVerletLine.h"
#include "people/Swimmer.h"
#include "platform/GameObject.h"
#include "platform/Settings.h"
#include "platform/World.h"
#include "support/SceneRun.h"

#include <gtest/gtest.h>

#include <cmath>

using plat::GameObject;

namespace {

bool finite(plat::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

int ropesWhere(const plat::World& w, bool frozen) {
    int n = 0;
    for (GameObject* o : w.sceneObjects())
        if (auto* r = o->getComponent<RopeVerletLine>()) n += r->frozen() == frozen;
    return n;
}

} // namespace

TEST(RopesAndSwimmersScene, CablesFreezeThenFunnelFoursSnapAndTheSeaFillsWithSwimmers) {
    test::SceneRun s("NorvessaSINK");
    s.t.world->settings().setInt("PeopleLevel#", 2); // the full crowd, read as the walkers and swimmers start
    s.seconds(6.0);
    const int cables = ropesWhere(*s.t.world, true);
    // eight funnel stays, three cables between the funnels and two to the masts; two davit ropes per lifeboat
    EXPECT_EQ(cables, 13 + 2 * 8);
    EXPECT_EQ(ropesWhere(*s.t.world, false), 0);
    ASSERT_NE(s.t.world->find("Funnel.4.Cable.Fore"), nullptr);

    s.seconds(294.0); // the split comes at about 270 s
    EXPECT_EQ(s.t.world->find("Funnel.4.Cable.Fore"), nullptr);
    EXPECT_EQ(s.t.world->find("Funnel.4.Cable.Aft"), nullptr);
    EXPECT_EQ(s.t.world->find("Cable.Mast.Aft"), nullptr);

    int swimmers = 0, moving = 0;
    for (GameObject* o : s.t.world->sceneObjects()) {
        ASSERT_TRUE(finite(o->transform().position())) << o->path();
        if (!o->getComponent<Swimmer>()) continue;
        ++swimmers;
        EXPECT_NEAR(o->transform().position().y, -0.0525f, 0.01f);
        auto* w = o->getComponent<LifeBoatOnWater>();
        ASSERT_NE(w, nullptr);
        moving += w->enabled() && w->target() != nullptr;
    }
    EXPECT_GT(swimmers, 3);
    EXPECT_GT(moving, 0);
}
