// The shipped scenes show the look their day flag says: readers of the flag (glows, flickers, power dips)
// must not treat a daylight scene as night.
#include "platform/GameObject.h"
#include "platform/Light.h"
#include "platform/World.h"
#include "support/GameWorld.h"
#include "world/DayNight.h"

#include <gtest/gtest.h>

namespace {

/// The brightest directional light active in the scene decides which look is on screen.
bool showsDaylight(plat::World& world) {
    float brightest = 0.f;
    for (plat::Light* l : world.findComponents<plat::Light>())
        if (l->isActiveAndEnabled() && l->type == plat::LightType::Directional)
            brightest = std::max(brightest, l->intensity);
    return brightest >= 0.5f;
}

} // namespace

TEST(DayNightScene, EveryShippedSceneShowsTheLookItsDayFlagSays) {
    for (const char* scene : {"MenuMain", "NorvessaSINK", "NorvessaICE1", "NorvessaICE2pack"}) {
        SCOPED_TRACE(scene);
        test::GameWorld t;
        t.world->random().setSeed(1);
        std::string err;
        ASSERT_TRUE(t.world->loadScene(scene, &err)) << err;
        for (double at : {1.0, 20.0}) {
            t.frames(static_cast<int>(at * 60) - (at > 1 ? 60 : 0));
            auto* dn = t.world->findComponent<DayNight>();
            ASSERT_NE(dn, nullptr);
            EXPECT_EQ(dn->DN, showsDaylight(*t.world)) << "at " << at << " s";
        }
    }
}
