// Bodies that reach the sea: the drag that eases to three times its start, and the deck-chair remover.
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Rigidbody.h"
#include "platform/World.h"
#include "support/EffectsWorld.h"
#include "world/OceanChecker.h"
#include "world/OceanImpactSink.h"

#include <gtest/gtest.h>

namespace {

// Drives two sea components through contacts delivered by hand, so no body has to fall or touch
// anything. A contact is built from the other object's reference and its tag as they are at that
// moment, so the tag must be set first. The falling body then waits on simulated time, while the
// deck-chair remover is checked one frame later.
plat::Contact contactWith(plat::GameObject& other) {
    plat::Contact c;
    c.object = other.ref();
    c.tag = other.tag();
    return c;
}

struct Faller {
    test::EffectsWorld t;
    plat::GameObject* body = nullptr;
    plat::Rigidbody* rb = nullptr;
    plat::BoxCollider* box = nullptr;
    plat::GameObject* sea = nullptr;
    Faller() {
        sea = &t.world->createObject("Sea");
        sea->setTag("OceanSurface");
        plat::GameObject& o = t.object("Trunk");
        body = &o;
        rb = &o.addComponent<plat::Rigidbody>();
        // Set before the sink is added, because three times this start value is the target: 3 ×
        // 0.4 = 1.2.
        rb->drag = 0.4f;
        box = &o.addComponent<plat::BoxCollider>();
        o.addComponent<OceanImpactSink>();
        o.setActive(true);
    }
    void hit(plat::GameObject& other) {
        t.world->deliverContact(*body, plat::ContactEvent::CollisionEnter, contactWith(other));
    }
};

} // namespace

TEST(OceanImpactSink, FourSecondsAfterTheSeaItLosesItsColliderAndItsDragEasesToThreeTimes) {
    Faller f;
    f.rb->drag = 1.f; // changed after creation: the target stays three times the drag it was created with
    f.hit(*f.sea);
    // 3.96 s after the hit here and 4.02 s after the next step, so the two checks bracket the 4 s
    // wait.
    f.t.seconds(3.96);
    EXPECT_TRUE(f.box->enabled());
    EXPECT_FLOAT_EQ(f.rb->drag, 1.f);
    f.t.seconds(0.06);
    EXPECT_FALSE(f.box->enabled());
    f.t.seconds(0.98); // about 1 s into the ease: halfway from 1 to 1.2
    EXPECT_NEAR(f.rb->drag, 1.1f, 0.005f);
    f.t.seconds(1.1);
    EXPECT_FLOAT_EQ(f.rb->drag, 1.2f);
}

TEST(OceanImpactSink, ASecondSeaHitAndOtherObjectsStartNothing) {
    Faller f;
    plat::GameObject& deck = f.t.world->createObject("Deck");
    f.hit(deck);
    f.t.seconds(5);
    EXPECT_TRUE(f.box->enabled()) << "only the sea counts";
    f.hit(*f.sea);
    f.t.seconds(2);
    f.hit(*f.sea);
    f.t.seconds(4.2);
    EXPECT_FLOAT_EQ(f.rb->drag, 1.2f);
    // By now 6.2 s have passed since the first sea hit and 4.2 s since the second. A sequence
    // begun by the second would be easing from 6 s to 8 s, so it would overwrite this 5 within the
    // next 3 s.
    f.rb->drag = 5.f;
    f.t.seconds(3);
    EXPECT_FLOAT_EQ(f.rb->drag, 5.f) << "the second hit ran no sequence of its own";
}

TEST(OceanChecker, RemovesEveryDeckChairThatTouchesIt) {
    test::EffectsWorld t;
    plat::GameObject& sea = t.object("Sea.Checker");
    sea.addComponent<OceanChecker>();
    sea.setActive(true);
    plat::GameObject& chair = t.world->createObject("Deck.Chair");
    chair.setTag("Dchair");
    plat::GameObject& bag = t.world->createObject("Bag");
    bag.setTag("BAG");
    t.world->deliverContact(sea, plat::ContactEvent::CollisionEnter, contactWith(chair));
    t.world->deliverContact(sea, plat::ContactEvent::CollisionEnter, contactWith(bag));
    t.frames(1, test::EffectsWorld::kFrame);
    EXPECT_EQ(t.count("Deck.Chair"), 0);
    EXPECT_EQ(t.count("Bag"), 1);
}
