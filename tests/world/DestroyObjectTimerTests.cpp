// Lifetime and hierarchy: timed removal, colliders stripped, detaching, re-parenting, release and hidden meshes.
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/Rigidbody.h"
#include "support/EffectsWorld.h"
#include "world/CustomGrab.h"
#include "world/DestroyObjectTimer.h"
#include "world/DestroyStuff.h"
#include "world/DetachSmoke.h"
#include "world/HideMesh.h"
#include "world/ParentNull.h"
#include "world/ParentOther.h"

#include <gtest/gtest.h>

// Each test builds its own EffectsWorld, puts the component under test on an object and steps
// simulated time to either side of the moment something should happen. Timed cases set the
// component's fields before setActive(true), so the component starts with its final values. A
// plat::Ref taken beforehand is the probe for removal: it turns false once the object or collider
// behind it is gone, where a plain reference could no longer be used. CustomGrab differs in that
// its method is called directly and checked with no frame run.
TEST(DestroyObjectTimer, RemovesItsObjectAfterItsTime) {
    struct Case {
        float deleteTime;
        double stillThere, gone;
    };
    // A negative stillThere skips the middle check, because an object with a delete time of 0 has
    // no moment at which it must still exist. With 2 s the object must be alive at 1.96 and gone
    // at 2.04, a margin of 0.04 s on each side.
    for (Case c : {Case{0.f, -1, 0.02}, Case{2.f, 1.96, 2.04}}) {
        test::EffectsWorld t;
        plat::GameObject& o = t.object("Splash copy");
        o.addComponent<DestroyObjectTimer>().DeleteTime = c.deleteTime;
        plat::Ref<plat::GameObject> ref(o);
        o.setActive(true);
        if (c.stillThere > 0) {
            t.seconds(c.stillThere);
            EXPECT_TRUE(ref) << c.deleteTime;
        }
        // The times in the table are points on the clock while seconds() takes a duration, so the
        // time already spent is subtracted: 2.04 - 1.96 leaves 0.08 s to run.
        t.seconds(c.gone - t.now());
        EXPECT_FALSE(ref) << c.deleteTime;
    }
}

TEST(DestroyStuff, StripsTheEnteringColliderAndLeavesItsObject) {
    test::EffectsWorld t;
    plat::GameObject& trap = t.world->createObject("Strip");
    trap.addComponent<DestroyStuff>();
    plat::GameObject& debris = t.world->createObject("Debris");
    auto& box = debris.addComponent<plat::BoxCollider>();
    plat::Ref<plat::Collider> boxRef(&box);
    plat::Contact c;
    c.collider = &box;
    c.object = debris;
    // The contact is handed to the trap directly, so no physics step or overlap is needed. It
    // names both the collider and its object, which lets the checks below tell whether the one or
    // the other was removed.
    t.world->deliverContact(trap, plat::ContactEvent::TriggerEnter, c);
    // The check waits a frame, so the collider need not vanish inside the contact call itself.
    t.frames(1, test::EffectsWorld::kFrame);
    EXPECT_FALSE(boxRef);
    EXPECT_EQ(t.count("Debris"), 1);
}

TEST(ParentNull, DetachesAndIsRemovedUnlessItIsACloudShadow) {
    for (bool cloud : {false, true}) {
        test::EffectsWorld t;
        plat::GameObject& parent = t.world->createObject("Ship");
        parent.transform().setPosition({3, 0, 0});
        plat::GameObject& o = t.object("Smoke", &parent.transform());
        o.transform().setLocalPosition({1, 0, 0});
        auto& p = o.addComponent<ParentNull>();
        p.killtime = 5.f;
        p.CloudShaddow = cloud;
        plat::Ref<plat::GameObject> ref(o);
        o.setActive(true);
        t.frames(1, test::EffectsWorld::kFrame);
        // After one frame the plain smoke has left its parent, while the cloud shadow must still
        // be attached; it follows within the next 0.4 s.
        EXPECT_EQ(o.transform().parent() == nullptr, !cloud) << "at once without the shadow flag";
        t.seconds(0.4);
        EXPECT_EQ(o.transform().parent(), nullptr) << cloud;
        // The parent at x = 3 plus the local offset of 1 gives x = 4. If detaching kept the local
        // pose instead, the smoke would jump to x = 1.
        EXPECT_EQ(o.transform().position(), plat::Vec3(4, 0, 0)) << "the world pose stays";
        // One frame, 0.4 s and 4.5 s add up to a little over 4.9 s, just short of the killtime of
        // 5; the 0.2 s after it crosses that limit.
        t.seconds(4.5);
        EXPECT_TRUE(ref) << cloud;
        t.seconds(0.2);
        EXPECT_EQ(static_cast<bool>(ref), cloud) << "a cloud shadow never goes";
    }
}

TEST(DetachSmoke, LeavesItsParentAndGoesAfter35Seconds) {
    test::EffectsWorld t;
    plat::GameObject& parent = t.world->createObject("Funnel");
    plat::GameObject& o = t.object("Smoke", &parent.transform());
    o.addComponent<DetachSmoke>();
    plat::Ref<plat::GameObject> ref(o);
    o.setActive(true);
    t.frames(1, test::EffectsWorld::kFrame);
    EXPECT_EQ(o.transform().parent(), nullptr);
    // The frame already run counts towards the 35 s, so this stops shortly after 34.9 s and the
    // next 0.2 s passes the limit.
    t.seconds(34.9);
    EXPECT_TRUE(ref);
    t.seconds(0.2);
    EXPECT_FALSE(ref);
}

TEST(ParentOther, TakesItsPointsAndRemovesItsObjectAfter20Seconds) {
    test::EffectsWorld t;
    plat::GameObject& p1 = t.world->createObject("Point1");
    p1.transform().setPosition({1, 2, 3});
    plat::GameObject& other = t.world->createObject("Other");
    plat::GameObject& o = t.object("Holder");
    auto& po = o.addComponent<ParentOther>();
    po.Point1 = p1.transform();
    po.Point2 = o.transform(); // itself: left alone
    po.Object2 = other;
    // The timed removal is aimed at Object2 and not at the holder, so the reference watches the
    // other object.
    plat::Ref<plat::GameObject> otherRef(other);
    o.setActive(true);
    t.frames(1, test::EffectsWorld::kFrame);
    EXPECT_EQ(p1.transform().parent(), &o.transform());
    EXPECT_EQ(p1.transform().position(), plat::Vec3(1, 2, 3));
    // Making a transform its own parent would close a loop in the hierarchy, so a point equal to
    // the holder must leave its parent null.
    EXPECT_EQ(o.transform().parent(), nullptr);
    t.seconds(19.9);
    EXPECT_TRUE(otherRef);
    t.seconds(0.2);
    EXPECT_FALSE(otherRef);

    test::EffectsWorld empty; // no points and no object: nothing to do, nothing fails
    plat::GameObject& bare = empty.object("Holder");
    bare.addComponent<ParentOther>();
    bare.setActive(true);
    // Running past 20 s makes the timed removal come due with no Object2 set, so both the start
    // and the late step are exercised with empty fields.
    empty.seconds(21);
    EXPECT_TRUE(empty.log.recorded().empty());
}

TEST(CustomGrab, LetsTheHeldBodyFallFree) {
    test::EffectsWorld t;
    plat::GameObject& hand = t.world->createObject("Davit");
    plat::GameObject& o = t.world->createObject("Crate", &hand.transform());
    auto& rb = o.addComponent<plat::Rigidbody>();
    // A held body starts kinematic and without gravity; both flags have to flip, since a kinematic
    // body would not fall even with gravity switched on.
    rb.isKinematic = true;
    rb.useGravity = false;
    auto& grab = o.addComponent<CustomGrab>();
    grab.NoParent();
    EXPECT_EQ(o.transform().parent(), nullptr);
    EXPECT_TRUE(rb.useGravity);
    EXPECT_FALSE(rb.isKinematic);
    plat::GameObject& loose = t.world->createObject("Loose", &hand.transform());
    loose.addComponent<CustomGrab>().NoParent(); // no body: it only leaves its parent
    EXPECT_EQ(loose.transform().parent(), nullptr);
}

TEST(HideMesh, SwitchesTheMeshRendererOff) {
    test::EffectsWorld t;
    plat::GameObject& o = t.object("Marker");
    auto& r = o.addComponent<plat::MeshRenderer>();
    o.addComponent<HideMesh>();
    o.setActive(true);
    t.frames(1, test::EffectsWorld::kFrame);
    // The renderer's own flag is read, not the activity of its object.
    EXPECT_FALSE(r.enabled());
}
