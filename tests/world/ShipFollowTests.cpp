// Small vessels: the start spot, the straight first 2 s, the waypoint that jumps on only when reached, and
// a vessel with no waypoint.
#include "platform/GameObject.h"
#include "support/EffectsWorld.h"
#include "world/ShipFollow.h"

#include <gtest/gtest.h>

using plat::Vec3;

namespace {
// Steers a vessel through its start, its straight run and its first aim at a waypoint. This helper
// makes the random choices harmless: the four start spots are all the origin and the four new
// waypoint places are all (50, 0, 50), so a test can expect exact positions. The caller activates
// the vessel after its last changes to the fields.
ShipFollow& vessel(test::EffectsWorld& t, plat::GameObject* waypoint) {
    plat::GameObject& o = t.object("Vessel");
    auto& s = o.addComponent<ShipFollow>();
    s.Target = waypoint;
    s.mySpeed = 1.f;
    s.SP1 = s.SP2 = s.SP3 = s.SP4 = {0, 0, 0};
    s.V1 = s.V2 = s.V3 = s.V4 = {50, 0, 50};
    return s;
}
} // namespace

TEST(ShipFollow, StartsAtAStartSpotAndSteamsStraightForTwoSeconds) {
    test::EffectsWorld t;
    plat::GameObject& o = t.object("Vessel");
    auto& s = o.addComponent<ShipFollow>();
    s.SP1 = {1, 0, 0}, s.SP2 = {2, 0, 0}, s.SP3 = {3, 0, 0}, s.SP4 = {4, 0, 0};
    s.mySpeed = 1.f;
    s.RandomAddspeed = 0.5f;
    o.setActive(true);
    t.frames(1, test::EffectsWorld::kFrame);
    const float x = o.transform().position().x;
    // The start spot is drawn at random, so any of the four is accepted; travel runs along z and
    // leaves x exact.
    EXPECT_TRUE(x == 1.f || x == 2.f || x == 3.f || x == 4.f) << x;
    EXPECT_GE(s.mySpeed, 1.f);
    EXPECT_LE(s.mySpeed, 1.5f);
    t.seconds(3); // no waypoint: it keeps going straight and never re-aims
    EXPECT_EQ(o.transform().rotation(), plat::identityQuat());
    // The first frame of 0.02 s and the 3 s after it make 3.02 s of travel.
    EXPECT_NEAR(o.transform().position().z, 3.02f * s.mySpeed, 1e-3f);
    EXPECT_EQ(s.rot2, plat::Quat(0.f, 0.f, 0.f, 0.f));
}

TEST(ShipFollow, TheWaypointJumpsOnlyWhenTheVesselIsWithinSixUnits) {
    struct Case {
        Vec3 waypoint;
        bool jumps;
    };
    for (Case c : {Case{{0, 0, 5.9f}, true}, Case{{0, 0, 8}, false}}) {
        test::EffectsWorld t;
        plat::GameObject& wp = t.world->createObject("Waypoint");
        wp.transform().setPosition(c.waypoint);
        ShipFollow& s = vessel(t, &wp);
        s.mySpeed = 0.f;
        s.FollowOfset = 1.f;
        s.gameObject().setActive(true);
        // The first aim falls at 2 s, between this step and the next one, which ends at 2.02 s.
        t.seconds(1.98);
        EXPECT_EQ(s.gameObject().transform().rotation(), plat::identityQuat());
        t.seconds(0.04);
        const Vec3 now = wp.transform().position();
        EXPECT_EQ(now, c.jumps ? Vec3(50, 0, 50) : c.waypoint);
        // The aim is taken after the jump, from the waypoint's new place, with x off by at most
        // FollowOfset: 49 to 51 in the first case.
        EXPECT_LE(std::abs(s.LOOKoffset.x - now.x), 1.f);
        EXPECT_EQ(s.LOOKoffset.y, now.y);
        EXPECT_GE(s.TU, 14.9f);
        EXPECT_LE(s.TU, 32.f);
    }
}
