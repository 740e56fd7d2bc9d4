// The near-viewer switch: first check about 0.5 s after the start, then every 20 s; exactly 8 units hides.
#include "platform/GameObject.h"
#include "support/EffectsWorld.h"
#include "world/CheckPlayerDistance.h"

#include <gtest/gtest.h>

TEST(CheckPlayerDistance, ShowsTheGroupOnlyWhileTheCameraIsNearerThanEight) {
    struct Case {
        float distance;
        bool shown;
    };
    for (Case c : {Case{7.99f, true}, Case{8.f, false}, Case{20.f, false}}) {
        test::EffectsWorld t;
        plat::GameObject& cam = t.world->createObject("Camera");
        cam.transform().setPosition({0, 0, c.distance});
        plat::GameObject& group = t.world->createObject("Details");
        // The group starts in the opposite state to the expected one, so the first check has to
        // change it. At 7.99 it starts hidden and must appear; at 8 it starts shown and must
        // vanish.
        group.setActive(!c.shown);
        plat::GameObject& o = t.object("Switch");
        auto& s = o.addComponent<CheckPlayerDistance>();
        s.PlayerCAM = cam.transform();
        s.SubHolder = &group;
        o.setActive(true);
        t.seconds(0.46);
        EXPECT_EQ(group.activeSelf(), !c.shown) << "not yet";
        t.seconds(0.08);
        EXPECT_EQ(group.activeSelf(), c.shown) << c.distance;
        // Moves the camera across the limit. At about 20.44 s the group must still be unchanged,
        // and by about 20.64 s the second check, due near 20.5 s, must have switched it.
        cam.transform().setPosition({0, 0, c.shown ? 30.f : 1.f});
        t.seconds(19.9);
        EXPECT_EQ(group.activeSelf(), c.shown);
        t.seconds(0.2);
        EXPECT_EQ(group.activeSelf(), !c.shown);
    }
    // The wait of 1 s passes the first check, so the group stays shown although that check has
    // come due.
    test::EffectsWorld t; // no camera: nothing changes
    plat::GameObject& group = t.world->createObject("Details");
    plat::GameObject& o = t.object("Switch");
    o.addComponent<CheckPlayerDistance>().SubHolder = &group;
    o.setActive(true);
    t.seconds(1);
    EXPECT_TRUE(group.activeSelf());
}
