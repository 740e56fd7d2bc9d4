// The Bullet physics layer as a whole: contact tracking, ray casts, layers, lifetime and scene data.
#include "platform/PhysicsFixture.h"

#include "platform/Dump.h"
#include "platform/PhysicsSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using plat::ContactEvent;
using plat::GameObject;
using plat::Vec3;
using test::ContactRecorder;
using test::PhysicsWorld;

namespace {

// ---- contacts -----------------------------------------------------------------------------------------

struct Counts {
    // Hook totals one recorder should hold after the whole run. Enter and exit are exact, while
    // stays may fall anywhere from stayMin to stayMax inclusive, because a falling body's landing
    // step depends on the solver. Where the motion is scripted, both bounds are the same number.
    int enter, stayMin, stayMax, exit;
};

// One row of the contact table: a scene, a motion and the hook totals expected from them. Build
// must create objects named "A" and "B", since the runner looks both up by name and dereferences
// the result without a check. Drive may be null when physics alone moves things.
struct ContactCase {
    const char* name;
    bool trigger; // which family of hooks fires; the other must stay silent
    std::function<void(PhysicsWorld&)> build;
    std::function<void(PhysicsWorld&, int step)> drive; // runs before each step
    int steps;
    Counts a, b; // on the objects named "A" and "B"
};

// Moves A by 0.1 along world x before each step. Starting at -3.05 against a unit box at the
// origin, two unit boxes overlap while A's x lies between -1 and 1. That holds from move 21 (x =
// -0.95) to move 40 (x = 0.95), so 20 steps touch: one enter and 19 stays, then the exit on move
// 41. The odd 0.05 keeps A from ever stopping exactly face to face, where rounding would decide
// the count.
void slideX(PhysicsWorld& t, int) {
    GameObject* a = t.world->find("A");
    a->transform().translate(Vec3(0.1f, 0, 0), plat::Space::World);
}

// Builds the table anew on each call. The lambdas capture nothing and get their world as an
// argument, so no row can leak state into the next.
std::vector<ContactCase> contactCases() {
    return {
        {"dynamic sphere lands on a static box",
         false,
         [](PhysicsWorld& t) {
             // The sphere's underside starts at 0.5 and the box's top is at 0, so under gravity
             // near 9.8 it lands after roughly 16 of the 60 steps. Some 43 stays follow, well
             // inside the range of 30 to 60, and no exit may come while it rests.
             auto& a = t.object("A", Vec3(0, 1, 0));
             t.body(a);
             t.sphere(a);
             t.box(t.object("B", Vec3(0, -0.5f, 0)), Vec3(4, 1, 4));
         },
         nullptr,
         60,
         {1, 30, 60, 0},
         {1, 30, 60, 0}},
        {"a resting sphere thrown up leaves: exit",
         false,
         [](PhysicsWorld& t) {
             auto& a = t.object("A", Vec3(0, 1, 0));
             t.body(a);
             t.sphere(a);
             t.box(t.object("B", Vec3(0, -0.5f, 0)), Vec3(4, 1, 4));
         },
         [](PhysicsWorld& t, int i) {
             // By step 40 the sphere has been resting for a while, which gives the 15 to 25 stays.
             // Thrown up at 6 units per second, it needs over a second to come back under gravity
             // near 9.8, but the 20 steps left last 0.4 s, so there is no second enter.
             if (i == 40) t.world->find("A")->getComponent<plat::Rigidbody>()->setVelocity(Vec3(0, 6, 0));
         },
         60,
         {1, 15, 25, 1},
         {1, 15, 25, 1}},
        {"kinematic box passes a static trigger",
         true,
         [](PhysicsWorld& t) {
             // The body is kinematic, so gravity and contacts leave its path alone and the overlap
             // can be counted to the step: see slideX for the 1, 19, 1.
             auto& a = t.object("A", Vec3(-3.05f, 0, 0));
             t.body(a, true);
             t.box(a);
             t.box(t.object("B"), Vec3(1.f), true);
         },
         slideX,
         60,
         {1, 19, 19, 1},
         {1, 19, 19, 1}},
        {"kinematic box passes a static solid box",
         false,
         [](PhysicsWorld& t) {
             // Same path as the trigger case, but both sides are solid. The static box does not
             // hold the kinematic one back, yet the pair still reports collisions, with the same
             // counts as an overlap.
             auto& a = t.object("A", Vec3(-3.05f, 0, 0));
             t.body(a, true);
             t.box(a);
             t.box(t.object("B"));
         },
         slideX,
         60,
         {1, 19, 19, 1},
         {1, 19, 19, 1}},
        {"trigger meets trigger",
         true,
         [](PhysicsWorld& t) {
             // Both colliders are triggers here. One side having a body is enough for the pair to
             // be reported, and each side hears it.
             auto& a = t.object("A", Vec3(-3.05f, 0, 0));
             t.body(a, true);
             t.box(a, Vec3(1.f), true);
             t.box(t.object("B"), Vec3(1.f), true);
         },
         slideX,
         60,
         {1, 19, 19, 1},
         {1, 19, 19, 1}},
        {"trigger child of a body rides its parent's transform through a static plane",
         true,
         [](PhysicsWorld& t) {
             // The sphere A has no body of its own and hangs 1 below Hull, which carries the body.
             // Hull gets a recorder too, so the runner can check that the child's trigger hooks do
             // not climb to the body's object.
             auto& hull = t.object("Hull", Vec3(0, 3.05f, 0));
             t.body(hull, true);
             t.recorder(hull);
             auto& a = t.object("A", Vec3(0, 2.05f, 0), &hull.transform());
             t.sphere(a, 0.2f, true);
             t.object("B").addComponent<plat::PlaneCollider>();
         },
         [](PhysicsWorld& t, int i) {
             // A starts at 2.05 with radius 0.2 and touches once its centre is below 0.2, which is
             // move 19 (0.15). It goes down to -1.95 at move 40 and still counts as touching,
             // since the plane is solid below its surface. Rising again it is at 0.15 on move 61
             // and clear at 0.25 on move 62. Moves 19 to 61 are 43 steps: one enter and 42 stays.
             t.world->find("Hull")->transform().translate(Vec3(0, i < 40 ? -0.1f : 0.1f, 0), plat::Space::World);
         },
         80,
         {1, 42, 42, 1},
         {1, 42, 42, 1}},
        {"static colliders never meet",
         false,
         [](PhysicsWorld& t) {
             // The boxes overlap from the start and one is a trigger, but neither object has a
             // body. Such a pair must stay silent even though A's transform is written before each
             // step.
             t.box(t.object("A"));
             t.box(t.object("B", Vec3(0.5f, 0, 0)), Vec3(1.f), true);
         },
         [](PhysicsWorld& t, int) { t.world->find("A")->transform().translate(Vec3(0.01f, 0, 0), plat::Space::World); },
         30,
         {0, 0, 0, 0},
         {0, 0, 0, 0}},
        {"collider switched on inside a trigger enters on the next step, and exits when switched off",
         true,
         [](PhysicsWorld& t) {
             // The collider is switched off before the first step, so steps 0 to 4 see no pair
             // although the shapes already overlap.
             auto& a = t.object("A");
             t.body(a, true);
             t.box(a).setEnabled(false);
             t.box(t.object("B"), Vec3(4.f), true);
         },
         [](PhysicsWorld& t, int i) {
             // The same toggle switches on at step 5 and off at step 15. Drive runs before the
             // step, so steps 5 to 14 touch: one enter and nine stays, with the exit on step 15
             // itself. No movement is needed for either change to be noticed.
             if (i == 5 || i == 15) {
                 auto* c = t.world->find("A")->getComponent<plat::BoxCollider>();
                 c->setEnabled(!c->enabled());
             }
         },
         20,
         {1, 9, 9, 1},
         {1, 9, 9, 1}},
    };
}

// Checks one recorder against its expected totals, and checks that the other family of hooks
// stayed silent: a trigger pair must log no collision event and the reverse. Who names the side in
// a failure message, because the same row is checked for both objects.
void expectCounts(const ContactRecorder& r, bool trigger, Counts c, const std::string& who) {
    ContactEvent enter = trigger ? ContactEvent::TriggerEnter : ContactEvent::CollisionEnter;
    ContactEvent stay = trigger ? ContactEvent::TriggerStay : ContactEvent::CollisionStay;
    ContactEvent exit = trigger ? ContactEvent::TriggerExit : ContactEvent::CollisionExit;
    EXPECT_EQ(r.count(enter), c.enter) << who;
    EXPECT_GE(r.count(stay), c.stayMin) << who;
    EXPECT_LE(r.count(stay), c.stayMax) << who;
    EXPECT_EQ(r.count(exit), c.exit) << who;
    int silent = 0;
    // Sums the three events of the family that must not fire, so one comparison with zero covers
    // them.
    for (auto e :
         trigger ? std::vector{ContactEvent::CollisionEnter, ContactEvent::CollisionStay, ContactEvent::CollisionExit}
                 : std::vector{ContactEvent::TriggerEnter, ContactEvent::TriggerStay, ContactEvent::TriggerExit})
        silent += r.count(e);
    EXPECT_EQ(silent, 0) << who << ": hooks of the other kind";
    // Enter comes first and exit last.
    if (!r.entries.empty() && c.enter > 0) { EXPECT_EQ(r.entries.front().event, enter) << who; }
    // Checking just the last entry is enough because each row expects at most one exit. A stay
    // logged after the exit would show up here, though the totals alone would not reveal it.
    if (!r.entries.empty() && c.exit > 0) { EXPECT_EQ(r.entries.back().event, exit) << who; }
}

// Runs each row in a world of its own. The recorders go on after build but before the first step,
// so the first enter cannot be missed, and both sides of the pair are checked against their own
// counts.
TEST(PhysicsContacts, EnterStayExitTable) {
    for (const ContactCase& k : contactCases()) {
        SCOPED_TRACE(k.name);
        PhysicsWorld t;
        k.build(t);
        auto& ra = t.recorder(*t.world->find("A"));
        auto& rb = t.recorder(*t.world->find("B"));
        for (int i = 0; i < k.steps; ++i) {
            // The drive comes before the step, so a change made for step i is already visible in
            // the hooks of step i. The counts in the table rely on this order.
            if (k.drive) k.drive(t, i);
            t.steps(1);
        }
        expectCounts(ra, k.trigger, k.a, "A");
        expectCounts(rb, k.trigger, k.b, "B");
        // The name is copied when the hook runs, so this also shows that the other object was
        // still reachable during the exit.
        for (auto& e : ra.entries) EXPECT_EQ(e.other, "B");
        // Trigger hooks of a child collider stay with the collider's object, not its body's.
        if (GameObject* hull = t.world->find("Hull")) {
            // Only the row with a Hull object gets here; in the others the lookup finds nothing.
            EXPECT_TRUE(hull->getComponent<ContactRecorder>()->entries.empty());
        }
    }
}

// Follows a single landing from three listeners: the child collider's object, the object holding
// its body, and the ground. Collision hooks reach both the collider's object and the body's
// object, and each listener gets the contact described from its own side.
TEST(PhysicsContacts, ContactCarriesTheOtherSideAndOrderedPointsWithNormals) {
    PhysicsWorld t;
    auto& ship = t.object("Ship", Vec3(0, 2, 0));
    auto& shipBody = t.body(ship);
    auto& shipLog = t.recorder(ship);
    auto& keel = t.object("Keel", Vec3(0, 1.5f, 0), &ship.transform());
    auto& keelBox = t.box(keel, Vec3(1, 0.2f, 1));
    auto& keelLog = t.recorder(keel);
    auto& ground = t.object("Ground", Vec3(0, -0.5f, 0));
    ground.setTag("OceanSurface");
    auto& groundBox = t.box(ground, Vec3(10, 1, 10));
    auto& groundLog = t.recorder(ground);
    // The keel's underside starts at 1.4 above the ground, a fall of a little over half a second
    // under gravity near 9.8. The 80 steps last 1.6 s and leave time to settle.
    t.steps(80);

    // One enter each: the collider's object, the body's object (for the child collider), and the ground.
    EXPECT_EQ(keelLog.count(ContactEvent::CollisionEnter), 1);
    EXPECT_EQ(shipLog.count(ContactEvent::CollisionEnter), 1);
    EXPECT_EQ(groundLog.count(ContactEvent::CollisionEnter), 1);

    const auto* k = keelLog.first(ContactEvent::CollisionEnter);
    ASSERT_TRUE(k);
    // "Collider" in a contact is the other side's shape and "thisCollider" the listener's own. The
    // tag is the other object's as well.
    EXPECT_EQ(k->contact.collider.get(), &groundBox);
    EXPECT_EQ(k->contact.thisCollider.get(), &keelBox);
    EXPECT_EQ(k->contact.tag, "OceanSurface");
    EXPECT_TRUE(k->contact.compareTag("OceanSurface"));
    // The ground has no Rigidbody, so there is no body to name.
    EXPECT_FALSE(k->contact.body);
    EXPECT_LT(k->contact.relativeVelocity.y, -1.f); // it was falling onto the ground
    ASSERT_FALSE(k->contact.points.empty());
    for (auto& p : k->contact.points) {
        EXPECT_NEAR(p.normal.y, 1.f, 1e-3f); // from the ground toward the keel
        EXPECT_NEAR(p.point.y, 0.f, 0.05f);
    }
    const auto* s = shipLog.first(ContactEvent::CollisionEnter);
    ASSERT_TRUE(s);
    // The ship has no collider itself. Its contact still names the keel's box as the own side,
    // which tells a compound body's listener which of its parts was hit.
    EXPECT_EQ(s->contact.thisCollider.get(), &keelBox);

    const auto* g = groundLog.first(ContactEvent::CollisionEnter);
    ASSERT_TRUE(g);
    // The ground hears the object that carries the collider, while the contact's body names the
    // Rigidbody further up at the ship. The two belong to different objects here.
    EXPECT_EQ(g->other, "Keel");
    EXPECT_EQ(g->contact.body.get(), &shipBody);
    EXPECT_EQ(g->contact.tag, "Untagged");
    ASSERT_EQ(g->contact.points.size(), k->contact.points.size());
    for (std::size_t i = 0; i < g->contact.points.size(); ++i) {
        EXPECT_NEAR(g->contact.points[i].normal.y, -1.f, 1e-3f);
        // Both sides list the same points in the same order, compared exactly, while the normals
        // are opposite. Code that pairs up the two lists by index depends on this.
        EXPECT_EQ(g->contact.points[i].point, k->contact.points[i].point);
    }
}

// Turning a solid collider into a trigger in mid-contact must close the collision with an exit and
// open a separate trigger contact, so each family of hooks keeps its own enter and exit balanced.
TEST(PhysicsContacts, SwitchingToTriggerEndsTheCollisionAndStartsATriggerContact) {
    PhysicsWorld t;
    auto& ball = t.object("Ball", Vec3(0, 1, 0));
    t.body(ball);
    auto& ballShape = t.sphere(ball);
    auto& log = t.recorder(ball);
    auto& ground = t.object("Ground", Vec3(0, -0.5f, 0));
    t.box(ground, Vec3(4, 1, 4));
    t.steps(60);
    ASSERT_EQ(log.count(ContactEvent::CollisionEnter), 1);
    ASSERT_EQ(log.count(ContactEvent::CollisionExit), 0);
    // A plain field write with no notification: the next step has to notice the difference by
    // itself.
    ballShape.isTrigger = true;
    t.steps(1);
    EXPECT_EQ(log.count(ContactEvent::CollisionExit), 1);
    t.steps(2); // resting, it only touched; now it sinks in
    EXPECT_EQ(log.count(ContactEvent::TriggerEnter), 1);
    t.steps(60);
    EXPECT_LT(ball.transform().position().y, -1.f); // a trigger holds nothing up
}

// Sleep must be invisible to contact listeners: stays keep coming at one per step, and taking the
// support away wakes the body and ends the contact.
TEST(PhysicsContacts, RestingBodiesSleepAndKeepTheirContactUntilTheirSupportGoes) {
    PhysicsWorld t;
    auto& ball = t.object("Ball", Vec3(0, 0.6f, 0));
    auto& rb = t.body(ball);
    t.sphere(ball);
    auto& log = t.recorder(ball);
    auto& ground = t.object("Ground", Vec3(0, -0.5f, 0));
    auto& groundBox = t.box(ground, Vec3(4, 1, 4));
    // The ball drops just 0.1, so nearly the whole 5 s is spent at rest, long enough for the body
    // to be put to sleep.
    t.steps(250);
    EXPECT_TRUE(rb.isSleeping());
    EXPECT_EQ(log.count(ContactEvent::CollisionExit), 0);
    int stays = log.count(ContactEvent::CollisionStay);
    t.steps(10);
    // Ten steps asleep must add exactly ten stays, neither pausing the hooks nor doubling them.
    EXPECT_EQ(log.count(ContactEvent::CollisionStay), stays + 10);
    // Nothing touches the ball directly here. Losing its support has to wake it, or it would hang
    // asleep in the air.
    groundBox.setEnabled(false);
    t.steps(30);
    EXPECT_FALSE(rb.isSleeping());
    EXPECT_EQ(log.count(ContactEvent::CollisionExit), 1);
    EXPECT_LT(ball.transform().position().y, 0.f);
}

// Pairs whose bodies sleep are not read again from Bullet: what they report must not change by it.
TEST(PhysicsContacts, SleepingPairsReportWhatTheyReportedAwakeAndFollowChanges) {
    PhysicsWorld t;
    auto& ground = t.object("Ground", Vec3(0, -0.5f, 0));
    t.box(ground, Vec3(8, 1, 8));
    auto& low = t.object("Low", Vec3(0, 0.5f, 0));
    auto& lowBody = t.body(low);
    t.box(low);
    auto& top = t.object("Top", Vec3(0, 1.5f, 0));
    t.body(top);
    // The top box is smaller than the one below, so it rests wholly on it. Low then has two pairs:
    // the ground beneath and Top above.
    auto& topShape = t.box(top, Vec3(0.8f));
    auto& lowLog = t.recorder(low);
    auto& rig = t.object("Rig", Vec3(3, 0.5f, 0)); // a body of two colliders on child objects
    // The body's object has no shape of its own. Its two children each touch the ground, so its
    // recorder hears two stays per step for a single body.
    auto& rigBody = t.body(rig);
    t.box(t.object("Left", Vec3(2.6f, 0.5f, 0), &rig.transform()), Vec3(0.5f));
    t.box(t.object("Right", Vec3(3.4f, 0.5f, 0), &rig.transform()), Vec3(0.5f));
    auto& rigLog = t.recorder(rig);
    t.steps(250);
    ASSERT_TRUE(lowBody.isSleeping());
    ASSERT_TRUE(rigBody.isSleeping());

    auto lastStays = [](const ContactRecorder& log, std::size_t from) {
        std::vector<const plat::Contact*> out;
        for (std::size_t i = from; i < log.entries.size(); ++i)
            if (log.entries[i].event == ContactEvent::CollisionStay) out.push_back(&log.entries[i].contact);
        return out;
    };
    std::size_t lowMark = lowLog.entries.size(), rigMark = rigLog.entries.size();
    t.steps(1);
    auto lowBefore = lastStays(lowLog, lowMark);
    auto rigBefore = lastStays(rigLog, rigMark);
    ASSERT_EQ(lowBefore.size(), 2u); // the ground and the top box
    ASSERT_EQ(rigBefore.size(), 2u); // each child on the ground
    lowMark = lowLog.entries.size(), rigMark = rigLog.entries.size();
    t.steps(5);
    auto lowAfter = lastStays(lowLog, lowMark);
    auto rigAfter = lastStays(rigLog, rigMark);
    // Two pairs over five steps give ten stays for each listener.
    ASSERT_EQ(lowAfter.size(), 10u);
    ASSERT_EQ(rigAfter.size(), 10u);
    // Compares two contacts field by field with exact equality, without tolerances. Nothing moves
    // while the pair sleeps, so even the last bit of a point, normal or separation has to match.
    // The points must not be empty, or the loop would pass without comparing anything.
    auto same = [](const plat::Contact& a, const plat::Contact& b) {
        EXPECT_EQ(a.gameObject(), b.gameObject());
        EXPECT_EQ(a.thisCollider.get(), b.thisCollider.get());
        EXPECT_EQ(a.tag, b.tag);
        EXPECT_EQ(a.relativeVelocity, b.relativeVelocity);
        ASSERT_EQ(a.points.size(), b.points.size());
        ASSERT_FALSE(a.points.empty());
        for (std::size_t k = 0; k < a.points.size(); ++k) {
            EXPECT_EQ(a.points[k].point, b.points[k].point);
            EXPECT_EQ(a.points[k].normal, b.points[k].normal);
            EXPECT_EQ(a.points[k].separation, b.points[k].separation);
        }
    };
    for (std::size_t i = 0; i < lowAfter.size(); ++i) same(*lowAfter[i], *lowBefore[i % 2]);
    for (std::size_t i = 0; i < rigAfter.size(); ++i) same(*rigAfter[i], *rigBefore[i % 2]);

    // A new tag is seen at once; a collider switched to a trigger ends its collisions while all sleep.
    ground.setTag("Floor");
    lowMark = lowLog.entries.size();
    t.steps(1);
    auto tagged = lastStays(lowLog, lowMark);
    ASSERT_EQ(tagged.size(), 2u);
    // Either entry may be the ground, so the check does not rely on the order of the two pairs.
    EXPECT_TRUE(tagged[0]->compareTag("Floor") || tagged[1]->compareTag("Floor"));
    // Low's own collider is unchanged; the switch is on the other side of the pair. Low must still
    // get the exit, and it must name Top rather than the ground.
    topShape.isTrigger = true;
    lowMark = lowLog.entries.size();
    t.steps(1);
    int exits = 0;
    for (std::size_t i = lowMark; i < lowLog.entries.size(); ++i)
        if (lowLog.entries[i].event == ContactEvent::CollisionExit) {
            ++exits;
            EXPECT_EQ(lowLog.entries[i].other, "Top");
        }
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(lastStays(lowLog, lowMark).size(), 1u); // the ground only
}

// While everything sleeps no pose is read again unless some transform was written: writes must still count.
TEST(PhysicsContacts, TransformsWrittenWhileEverythingSleepsAreTakenUp) {
    PhysicsWorld t;
    // Stage carries no components and serves as the floor's parent, so that moving it changes the
    // floor's world pose without writing the floor's own transform.
    auto& stage = t.object("Stage");
    t.box(t.object("Floor", Vec3(0, -0.5f, 0), &stage.transform()), Vec3(8, 1, 8));
    auto& ball = t.object("Ball", Vec3(0, 0.5f, 0));
    auto& ballBody = t.body(ball);
    t.sphere(ball);
    auto& rig = t.object("Rig", Vec3(3, 0.25f, 0));
    auto& rigBody = t.body(rig);
    auto& part = t.object("Part", Vec3(3, 0.25f, 0), &rig.transform());
    t.box(part, Vec3(0.5f));
    t.steps(250);
    ASSERT_TRUE(ballBody.isSleeping());
    ASSERT_TRUE(rigBody.isSleeping());
    t.steps(2); // a step with nothing awake and nothing written

    // The floor moves with its parent: what rested on it falls after it.
    stage.transform().setPosition(Vec3(0, -2, 0));
    t.steps(60);
    // The floor's top goes from 0 down to -2, so the ball of radius 0.5 comes to rest with its
    // centre at -1.5.
    EXPECT_NEAR(ball.transform().position().y, -1.5f, 0.05f);
    EXPECT_NEAR(rig.transform().position().y, -2.25f + 0.25f, 0.3f);
    ballBody.isKinematic = true; // the ball rolls on; held, it writes no pose of its own
    t.steps(200);
    ASSERT_TRUE(rigBody.isSleeping());
    t.steps(2);
    // A body teleported by code, and a sleeping body's child collider moved within it.
    ball.transform().setPosition(Vec3(-2, 3, 0));
    // The write is to a child's local position, not to the body's transform. The body sleeps, so
    // the step must rebuild where this collider sits without being prompted by any motion.
    part.transform().setLocalPosition(Vec3(0, 1, 0));
    t.steps(1);
    auto ballHit = t.physics().raycast(Vec3(-2, 5, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(ballHit);
    EXPECT_EQ(ballHit->object.get(), &ball);
    // The ball was put at height 3 and has radius 0.5, so a ray from above meets it at 3.5. It is
    // kinematic by now and does not fall during the step.
    EXPECT_NEAR(ballHit->point.y, 3.5f, 0.01f);
    auto hit = t.physics().raycast(Vec3(3, 5, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), part.getComponent<plat::BoxCollider>());
    // The part sits 1 above its body and its box is 0.5 high, so its top is 1 + 0.25 = 1.25 above
    // the rig.
    EXPECT_NEAR(hit->point.y, rig.transform().position().y + 1.25f, 0.05f);
}

// The step's own write-back of a body's pose needs no fresh read of that body, but what rides on it (a trigger
// with an object of its own, a nested body) moves with it, and code that writes after the step still counts.
TEST(PhysicsContacts, WhatRidesOnAFallingBodyFollowsItsWrittenBackPose) {
    PhysicsWorld t;
    t.box(t.object("Floor", Vec3(0, -0.5f, 0)), Vec3(8, 1, 8));
    auto& mark = t.object("Mark", Vec3(2, 1, 0));
    t.box(mark, Vec3(0.5f));
    auto& crate = t.object("Crate", Vec3(0, 6, 0));
    auto& crateBody = t.body(crate);
    t.box(crate, Vec3(1.f));
    auto& wing = t.object("Wing", Vec3(1, 6, 0), &crate.transform());
    t.box(wing, Vec3(1.f)); // a compound child
    // The sphere is a trigger, so it is posed apart from the crate's solid shapes and has to be
    // carried along as the crate falls.
    auto& sensor = t.object("Sensor", Vec3(2, 6, 0), &crate.transform());
    t.sphere(sensor, 0.4f, true);
    auto& heard = t.recorder(sensor);
    t.steps(20); // falling: every pose of the crate is the step's own
    ASSERT_FALSE(crateBody.isSleeping());
    const float y = crate.transform().position().y;
    ASSERT_LT(y, 5.5f);
    auto triggerHit = t.physics().raycast(Vec3(2, 8, 0), Vec3(0, -1, 0), 20.f, ~0u, true);
    ASSERT_TRUE(triggerHit);
    EXPECT_EQ(triggerHit->object.get(), &sensor);
    // After 20 steps the crate falls at about 4 units per second, close to 0.08 per step. The
    // sensor may trail by one such step, which the tolerance of 0.15 allows for.
    EXPECT_NEAR(triggerHit->point.y, y + 0.4f, 0.15f); // posed before the last step
    auto wingHit = t.physics().raycast(Vec3(1, 8, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(wingHit);
    EXPECT_EQ(wingHit->object.get(), &wing);
    // Code moves the child within the falling crate, then the crate itself.
    wing.transform().setLocalPosition(Vec3(-1, 0, 0));
    t.steps(1);
    auto movedWing = t.physics().raycast(Vec3(-1, 8, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(movedWing);
    EXPECT_EQ(movedWing->object.get(), &wing);
    crate.transform().setPosition(Vec3(0, 4, 0));
    t.steps(1);
    // The written height wins over the one the simulation had, and the step then goes on falling
    // from it. At some 4 units per second one step costs less than 0.1, hence the window from 3.8
    // to 4.
    EXPECT_LT(crate.transform().position().y, 4.f);
    EXPECT_GT(crate.transform().position().y, 3.8f);
    t.steps(150); // it lands; its sensor reaches the mark on the floor
    // The sensor now hangs at height 0.5 and reaches up to 0.9, while the mark's underside is at
    // 0.75, so they overlap. Its lowest point stays 0.1 above the floor, so the mark is what it
    // should hear.
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
    EXPECT_EQ(heard.count(ContactEvent::TriggerEnter), 1);
    ASSERT_TRUE(heard.first(ContactEvent::TriggerEnter));
    EXPECT_EQ(heard.first(ContactEvent::TriggerEnter)->other, "Mark");
}

// Destroying one object of a touching pair must still give the other its exit, and must leave no
// pair behind in the backend.
TEST(PhysicsContacts, DestroyedSideGetsNoHookAndTheSurvivorGetsItsExit) {
    PhysicsWorld t;
    auto& a = t.object("A", Vec3(0, 0, 0));
    t.body(a, true);
    t.box(a);
    t.box(t.object("B"), Vec3(2.f), true);
    auto& rb = t.recorder(*t.world->find("B"));
    t.steps(3);
    ASSERT_EQ(rb.count(ContactEvent::TriggerEnter), 1);
    t.world->destroy(&a);
    t.steps(2);
    EXPECT_EQ(rb.count(ContactEvent::TriggerExit), 1);
    // The recorder writes this name when the contact no longer leads to an object. Exit handlers
    // must therefore be ready for a null game object.
    EXPECT_EQ(rb.entries.back().other, "<gone>");
    EXPECT_EQ(t.bullet->touchingPairCount(), 0);
}

// A collider that changes body while it touches: what it touches is told of its body as it is now, and its
// collisions reach that body's object, not the one it left.
TEST(PhysicsContacts, ColliderThatChangesBodyWhileTouchingNamesItsNewBody) {
    PhysicsWorld t;
    auto& floor = t.object("Floor", Vec3(0, -0.5f, 0));
    t.box(floor, Vec3(40, 1, 40));
    auto& floorLog = t.recorder(floor);
    auto& ring = t.object("Ring", Vec3(0, 1.2f, 0)); // a trigger carried by a body of its own
    t.body(ring, true);
    t.box(ring, Vec3(2.f), true);
    auto& ringLog = t.recorder(ring);
    // At height 0.49 the unit box that hangs here reaches 0.01 into the floor and well into the
    // ring, whose lower side is at 0.2. The ring itself stays clear of the floor, so the two logs
    // do not mix.
    auto& a = t.object("A", Vec3(0, 0.49f, 0));
    auto& aBody = t.body(a, true);
    auto& aLog = t.recorder(a);
    auto& b = t.object("B", Vec3(3, 0.49f, 0));
    auto& bBody = t.body(b, true);
    auto& bLog = t.recorder(b);
    auto& part = t.object("Part", Vec3(0, 0.49f, 0), &a.transform());
    t.box(part);
    t.steps(3);
    ASSERT_EQ(floorLog.count(ContactEvent::CollisionEnter), 1);
    ASSERT_EQ(ringLog.count(ContactEvent::TriggerEnter), 1);
    EXPECT_EQ(floorLog.entries.back().contact.body.get(), &aBody);
    EXPECT_EQ(ringLog.entries.back().contact.body.get(), &aBody);

    // The part keeps its place in the world while its body changes from A to B, so it goes on
    // touching the same things and only its owner differs.
    part.transform().setParent(&b.transform(), true);
    const std::size_t aMark = aLog.entries.size(), bMark = bLog.entries.size();
    t.steps(2);
    EXPECT_EQ(floorLog.entries.back().contact.body.get(), &bBody);
    EXPECT_EQ(ringLog.entries.back().contact.body.get(), &bBody);
    // A hears nothing at all, not even an exit: the contact did not end, it moved on with the
    // collider. B accordingly starts with stays and gets no enter.
    EXPECT_EQ(aLog.entries.size(), aMark);
    EXPECT_EQ(bLog.count(ContactEvent::CollisionStay), 2);
    EXPECT_EQ(bLog.entries.size(), bMark + 2);

    // Its body switched off, it is static: the floor lets go, the ring (on a body) still holds it, bodiless.
    bBody.setEnabled(false);
    t.steps(2);
    EXPECT_EQ(floorLog.entries.back().event, ContactEvent::CollisionExit);
    EXPECT_EQ(ringLog.entries.back().event, ContactEvent::TriggerStay);
    EXPECT_FALSE(ringLog.entries.back().contact.body);
    // B's body is already off when this exit arrives, yet B's object still gets it. The total of
    // three is two stays from before plus this one exit.
    ASSERT_EQ(bLog.entries.size(), bMark + 3); // the floor's exit, as the pair was when it last touched
    EXPECT_EQ(bLog.entries.back().event, ContactEvent::CollisionExit);
}

// Pairs of triggers without a listener are left out of the tracking. A recorder added later must
// still get a full contact, beginning with an enter, although the overlap is much older.
TEST(PhysicsContacts, TriggersNobodyHearsAreNotPairedUntilAListenerJoins) {
    PhysicsWorld t;
    auto& a = t.object("A");
    t.body(a, true);
    t.box(a, Vec3(1.f), true);
    auto& b = t.object("B", Vec3(0.5f, 0, 0));
    t.box(b, Vec3(1.f), true);
    t.steps(3);
    EXPECT_EQ(t.bullet->touchingPairCount(), 0);
    auto& heard = t.recorder(b);
    t.steps(3);
    // The boxes have overlapped by half since the start. What changed is the recorder on B, and
    // one listening side is enough. Three steps then give one enter and two stays.
    EXPECT_EQ(t.bullet->touchingPairCount(), 1);
    EXPECT_EQ(heard.count(ContactEvent::TriggerEnter), 1);
    EXPECT_EQ(heard.count(ContactEvent::TriggerStay), 2);
    a.transform().setPosition(Vec3(5, 0, 0));
    t.steps(1);
    EXPECT_EQ(heard.count(ContactEvent::TriggerExit), 1);
}

// ---- ray casts ----------------------------------------------------------------------------------------

struct RayWorld : PhysicsWorld {
    RayWorld() {
        // Along the x axis the near faces lie at 1.5 for Zone, 4.5 for Wall and 9.5 for Far, which
        // are the distances the ray tests expect from the origin.
        box(object("Inside"), Vec3(2.f)); // the rays below start inside it
        box(object("Zone", Vec3(2, 0, 0)), Vec3(1.f), true);
        box(object("Wall", Vec3(5, 0, 0)));
        auto& far = object("Far", Vec3(10, 0, 0));
        // Far alone is moved to layer 8, so a mask of 1 << 8 picks it out from behind the nearer
        // boxes.
        far.setLayer(8);
        box(far);
        object("Ground", Vec3(0, -1, 0)).addComponent<plat::PlaneCollider>();
    }
};

TEST(PhysicsRays, NearestHitTable) {
    RayWorld t; // cast before any step: new colliders are there at once
    // One ray and its expected nearest hit. Distance and normal are ignored when hit is null.
    // Distance is in world units whatever the direction's length: {3, 0, 0} still reports 4.5 for
    // the wall.
    struct Case {
        const char* name;
        Vec3 origin, direction;
        float length;
        std::uint32_t mask;
        bool triggers;
        const char* hit; // nullptr: no hit
        float distance;
        Vec3 normal;
    };
    // Stands for a ray without an end, so the cast has to cope with an infinite length.
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"start inside skips that box; triggers are hit",
         {0, 0, 0},
         {1, 0, 0},
         inf,
         plat::kAllLayers,
         true,
         "Zone",
         1.5f,
         {-1, 0, 0}},
        {"triggers skipped when asked", {0, 0, 0}, {3, 0, 0}, inf, plat::kAllLayers, false, "Wall", 4.5f, {-1, 0, 0}},
        {"layer mask", {0, 0, 0}, {1, 0, 0}, inf, 1u << 8, true, "Far", 9.5f, {-1, 0, 0}},
        {"too short", {0, 0, 0}, {1, 0, 0}, 4.f, plat::kAllLayers, false, nullptr, 0, {}},
        {"plane from above", {0, -0.5f, 0}, {0, -1, 0}, inf, plat::kAllLayers, true, "Ground", 0.5f, {0, 1, 0}},
        {"plane from below is inside it",
         {0, -3, 0},
         {0, 1, 0},
         inf,
         plat::kAllLayers,
         true,
         "Inside",
         2.f,
         {0, -1, 0}},
        {"aside of everything", {0, 5, 0}, {1, 0, 0}, inf, plat::kAllLayers, true, nullptr, 0, {}},
        {"zero direction", {0, 5, 0}, {0, 0, 0}, inf, plat::kAllLayers, true, nullptr, 0, {}},
        {"a direction too long for its length to be a float",
         {0, 0, 0},
         {3e19f, 0, 0},
         inf,
         plat::kAllLayers,
         true,
         "Zone",
         1.5f,
         {-1, 0, 0}},
        {"no length", {1.5f, 0, 0}, {1, 0, 0}, 0.f, plat::kAllLayers, true, nullptr, 0, {}},
        {"a length below zero", {1.5f, 0, 0}, {1, 0, 0}, -1.f, plat::kAllLayers, true, nullptr, 0, {}},
        {"an origin that is not a number",
         {std::nanf(""), 0, 0},
         {1, 0, 0},
         inf,
         plat::kAllLayers,
         true,
         nullptr,
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = t.physics().raycast(c.origin, c.direction, c.length, c.mask, c.triggers);
        if (!c.hit) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        ASSERT_TRUE(hit->object);
        EXPECT_EQ(hit->object->name(), c.hit);
        // The hit names its object and its collider separately; for these single-object colliders
        // both must lead to the same name.
        EXPECT_EQ(hit->collider->gameObject().name(), c.hit);
        EXPECT_NEAR(hit->distance, c.distance, 0.01f);
        // Scales by the largest component before normalizing. For 3e19 the square is 9e38, above
        // the float maximum of about 3.4e38, so normalizing it directly would overflow. A zero
        // direction never gets here, as its row expects no hit.
        const Vec3 d =
            c.direction / std::max({std::fabs(c.direction.x), std::fabs(c.direction.y), std::fabs(c.direction.z)});
        EXPECT_NEAR(glm::distance(hit->point, c.origin + glm::normalize(d) * c.distance), 0.f, 0.01f);
        EXPECT_NEAR(glm::distance(hit->normal, c.normal), 0.f, 1e-3f);
    }
}

// A ray that starts inside a collider does not hit it, whatever its shape and whether or not it is part of a
// body of several colliders; it does hit what lies beyond.
TEST(PhysicsRays, RayFromInsideAColliderPassesOutOfItForEveryShape) {
    PhysicsWorld t;
    t.sphere(t.object("Sphere", Vec3(0, 0, 0)), 1.f);
    t.object("Capsule", Vec3(5, 0, 0)).addComponent<plat::CapsuleCollider>();
    // The hull is a convex mesh from the eight corners of a cube of side 2, so its interior is
    // known exactly even though the shape goes through the mesh path.
    auto& hull = t.object("Hull", Vec3(10, 0, 0)).addComponent<plat::MeshCollider>();
    hull.convex = true;
    for (float x : {-1.f, 1.f})
        for (float y : {-1.f, 1.f})
            for (float z : {-1.f, 1.f}) hull.vertices.emplace_back(x, y, z);
    auto& rig = t.object("Rig", Vec3(15, 0, 0));
    // Kinematic, so the two child boxes form one body that stays where it was put. The ball below
    // has gravity switched off for the same reason.
    t.body(rig, true);
    t.box(t.object("Part", Vec3(15, 0, 0), &rig.transform()), Vec3(2.f));
    t.box(t.object("Wing", Vec3(17, 0, 0), &rig.transform()), Vec3(1.f));
    auto& ball = t.object("Ball", Vec3(20, 0, 0));
    t.body(ball, false, false);
    t.sphere(ball, 1.f);
    // The roof's underside is at 3.5 and it spans x from -25 to 25, so a ray going up from any of
    // the shapes meets it at the same distance.
    t.box(t.object("Roof", Vec3(0, 4, 0)), Vec3(50, 1, 50));
    t.steps(1);
    for (const char* name : {"Sphere", "Capsule", "Hull", "Part", "Ball"}) {
        SCOPED_TRACE(name);
        const Vec3 from = t.world->find(name)->transform().position();
        // A ray of 0.4 starts and ends within the shape and must report nothing, which rules out a
        // hit at distance zero or on the far wall from the inside.
        EXPECT_FALSE(t.physics().raycast(from, Vec3(0, 1, 0), 0.4f));
        auto up = t.physics().raycast(from, Vec3(0, 1, 0));
        ASSERT_TRUE(up);
        EXPECT_EQ(up->object->name(), "Roof");
        EXPECT_NEAR(up->distance, 3.5f, 0.01f);
        std::vector<std::string> names;
        for (auto& h : t.physics().raycastAll(from, Vec3(0, 1, 0))) names.push_back(h.object->name());
        EXPECT_EQ(names, std::vector<std::string>{"Roof"});
    }
    // Part and Wing belong to the same body. Skipping the collider the ray starts in must not skip
    // the whole body: Wing's near face is at 16.5, which is 1.5 from the start.
    auto wing = t.physics().raycast(Vec3(15, 0, 0), Vec3(1, 0, 0)); // out of the part, into its neighbour
    ASSERT_TRUE(wing);
    EXPECT_EQ(wing->object->name(), "Wing");
    EXPECT_NEAR(wing->distance, 1.5f, 0.01f);
}

// With default arguments the list includes triggers, leaves out the box the ray starts in and is
// sorted by distance. Ball was made last but sits at x = 7, so it has to come between Wall and
// Far.
TEST(PhysicsRays, AllHitsNearestFirstAndBodiesNamed) {
    RayWorld t;
    auto& ball = t.object("Ball", Vec3(7, 0, 0));
    auto& rb = t.body(ball, false, false);
    t.sphere(ball);
    std::vector<std::string> names;
    for (auto& h : t.physics().raycastAll(Vec3(0.f), Vec3(1, 0, 0))) names.push_back(h.object->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Zone", "Wall", "Ball", "Far"}));
    auto hit = t.physics().raycast(Vec3(7, 5, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    // The body is named in the hit when the collider has one, which lets callers act on it without
    // a search of their own.
    EXPECT_EQ(hit->body.get(), &rb);
    EXPECT_NEAR(hit->distance, 4.5f, 0.01f);
}

// ---- layers -------------------------------------------------------------------------------------------

TEST(PhysicsLayers, IgnoredLayerPairsNeitherTouchNorReport) {
    // Runs the same drop with and without the rule, so the ignored run cannot pass just because
    // the scene never makes contact.
    for (bool ignore : {false, true}) {
        SCOPED_TRACE(ignore ? "ignored" : "colliding");
        PhysicsWorld t;
        if (ignore) t.physics().setLayerCollision(8, 9, false);
        // Set as (8, 9) and asked as (9, 8): the rule has no direction.
        EXPECT_EQ(t.physics().layersCollide(9, 8), !ignore);
        auto& ball = t.object("Ball", Vec3(0, 1, 0));
        ball.setLayer(8);
        t.body(ball);
        t.sphere(ball);
        auto& log = t.recorder(ball);
        auto& ground = t.object("Ground", Vec3(0, -0.5f, 0));
        ground.setLayer(9);
        t.box(ground, Vec3(4, 1, 4));
        t.steps(60);
        EXPECT_EQ(log.count(ContactEvent::CollisionEnter), ignore ? 0 : 1);
        // One comparison covers both runs. An ignored ground lets the ball fall past -1, and a
        // colliding one keeps it above.
        EXPECT_EQ(ball.transform().position().y < -1.f, ignore);
    }
}

// Layer rules and gravity that come with a scene last as long as that scene. Loading another must
// bring the defaults back, or one scene's settings would leak into the next.
TEST(PhysicsLayers, SceneSettingsApplyAndAreUndoneWithTheScene) {
    PhysicsWorld t;
    ASSERT_TRUE(t.loadText(R"({"objects": [
        {"name": "Physics", "components": [{"type": "PhysicsSettings",
            "fields": {"gravity": [0, -2, 0], "ignoreLayerPairs": [8, 9, 3]}}]}]})"));
    // The list is flat and read two at a time: 8 and 9 make a pair, and the lone 3 has no partner,
    // so it is reported in the log while the complete pair still applies.
    EXPECT_FALSE(t.physics().layersCollide(9, 8));
    EXPECT_TRUE(t.physics().layersCollide(8, 8));
    EXPECT_EQ(t.physics().gravity(), Vec3(0, -2, 0));
    EXPECT_TRUE(t.log.contains("odd count"));
    ASSERT_TRUE(t.loadText(R"({"objects": []})"));
    EXPECT_TRUE(t.physics().layersCollide(9, 8));
    EXPECT_EQ(t.physics().gravity(), plat::kDefaultGravity);
}

// ---- lifetime and scene data --------------------------------------------------------------------------

constexpr const char* kRagdollScene = R"({
  "templates": [
    {"name": "Limbs", "children": [
      {"name": "Upper", "position": [0, 2, 0], "components": [
        {"type": "Rigidbody", "id": "upperBody", "fields": {"mass": 2}},
        {"type": "CapsuleCollider", "fields": {"radius": 0.2, "height": 1, "direction": "Y"}}]},
      {"name": "Lower", "position": [0, 1, 0], "components": [
        {"type": "Rigidbody"},
        {"type": "BoxCollider", "fields": {"size": [0.3, 1, 0.3]}},
        {"type": "HingeJoint", "fields": {"connectedBody": "upperBody", "anchor": [0, 0.5, 0],
                                          "axis": [1, 0, 0], "useLimits": true, "minAngle": -45, "maxAngle": 45}}]}
    ]}
  ],
  "objects": [
    {"name": "Sea", "tag": "OceanSurface", "components": [{"type": "PlaneCollider"}]},
    {"name": "Rock", "position": [3, 0.5, 0], "components": [
      {"type": "MeshCollider", "fields": {"convex": true,
         "vertices": [[-0.5, -0.5, -0.5], [0.5, -0.5, -0.5], [0, 0.5, 0], [0, -0.5, 0.5]]}}]},
    {"template": "Limbs", "name": "Limbs 1"}
  ]
})";

// Takes bodies, colliders and a joint from scene text through loading, copying, dumping and
// destroying, using the backend's own counts to see that nothing is left over or missing at each
// stage.
TEST(PhysicsLifetime, SceneDataBodiesCollidersJointsAndTheirCopies) {
    PhysicsWorld t;
    ASSERT_TRUE(t.loadText(kRagdollScene));
    t.steps(1);
    // Two bodies and one joint come from "Limbs 1" alone. The template it was made from is not
    // simulated, or these numbers would be doubled. The four colliders are the sea, the rock and
    // the two limbs.
    EXPECT_EQ(t.bullet->bodyCount(), 2);
    EXPECT_EQ(t.bullet->colliderCount(), 4);
    EXPECT_EQ(t.bullet->formedJointCount(), 1);
    GameObject* limbs = t.world->findTemplate("Limbs");
    ASSERT_TRUE(limbs);
    // The joint refers to its partner by an id inside the template. A copy has to resolve it to
    // its own upper limb, not to that of the template or the first instance.
    GameObject* copy = t.world->instantiate(*limbs, Vec3(10, 0, 0), plat::identityQuat());
    t.steps(100);
    EXPECT_EQ(t.bullet->bodyCount(), 4);
    EXPECT_EQ(t.bullet->formedJointCount(), 2);
    // The copy's joint links the copy's own bodies: the limbs fall together onto the sea.
    plat::Transform* upper = copy->transform().find("Upper");
    plat::Transform* lower = copy->transform().find("Lower");
    EXPECT_NEAR(upper->position().x, 10.f, 1.f);
    EXPECT_LT(lower->position().y, 0.6f);
    // The two points are the same hinge seen from each limb: the upper's lower end and the lower's
    // upper end, both at height 1.5 at the start. If the copy's joint were tied to another body,
    // they would drift apart.
    EXPECT_LT(glm::distance(upper->transformPoint(Vec3(0, -0.5f, 0)), lower->transformPoint(Vec3(0, 0.5f, 0))), 0.05f);
    std::string dump = plat::dumpScene(*t.world);
    EXPECT_NE(dump.find("\"velocity\""), std::string::npos);
    EXPECT_NE(dump.find("\"sleeping\""), std::string::npos);

    t.world->destroy(copy);
    t.steps(1);
    EXPECT_EQ(t.bullet->bodyCount(), 2);
    EXPECT_EQ(t.bullet->formedJointCount(), 1);
    // Loading replaces the previous scene. The counts are read before any step, so the old bodies
    // and joints must already be gone by then.
    ASSERT_TRUE(t.loadText(R"({"objects": [{"name": "Box", "components": [{"type": "BoxCollider"}]}]})"));
    EXPECT_EQ(t.bullet->bodyCount(), 0);
    EXPECT_EQ(t.bullet->colliderCount(), 1);
    EXPECT_EQ(t.bullet->formedJointCount(), 0);
    t.steps(2);
    EXPECT_EQ(t.bullet->touchingPairCount(), 0);
}

// Runs one scene twice in separate worlds and wants identical results. This guards against
// anything in the step order that could vary between runs, such as iterating by address.
TEST(PhysicsLifetime, TheSameSceneRunsTheSameTwice) {
    auto run = [] {
        PhysicsWorld t;
        t.box(t.object("Ground", Vec3(0, -0.5f, 0)), Vec3(20, 1, 20));
        for (int i = 0; i < 20; ++i) {
            // Unit boxes stacked 1.1 apart start with gaps of 0.1 and are shifted sideways by up
            // to 0.6 in x and 0.2 in z, so they land unevenly on each other. Many interacting
            // contacts make small differences in order grow into visible ones.
            auto& o = t.object("Box " + std::to_string(i), Vec3(0.3f * (i % 3), 0.6f + 1.1f * i, 0.2f * (i % 2)));
            t.body(o);
            t.box(o);
        }
        t.steps(150);
        std::vector<Vec3> out;
        for (GameObject* o : t.world->sceneObjects()) out.push_back(o->transform().position());
        return out;
    };
    // Compared without a tolerance: the positions must be equal as floats, and the objects must be
    // listed in the same order.
    EXPECT_EQ(run(), run());
}

} // namespace

// A normal must point toward the side that hears it, whichever collider was made first and
// whichever side had a listener first. The ground starts to listen only after the pair has formed,
// so a description kept for the crate cannot simply be handed to it unchanged.
TEST(PhysicsContacts, NormalsFaceTheHearingSideWhicheverSideListensAndAfterTheOtherStartsListening) {
    for (bool groundFirst : {true, false}) {
        SCOPED_TRACE(groundFirst ? "ground made first" : "crate made first");
        PhysicsWorld t;
        GameObject* ground = nullptr;
        GameObject* crate = nullptr;
        auto makeGround = [&] {
            ground = &t.object("Ground", Vec3(0, -0.5f, 0));
            t.box(*ground, Vec3(10, 1, 10));
        };
        auto makeCrate = [&] {
            crate = &t.object("Crate", Vec3(0, 0.8f, 0));
            t.body(*crate);
            t.box(*crate);
        };
        if (groundFirst) makeGround(), makeCrate();
        else makeCrate(), makeGround();
        // At first just the crate listens. The ground's recorder joins after 60 steps, when the
        // contact is already established.
        auto& crateLog = t.recorder(*crate);
        t.steps(60);
        ASSERT_GT(crateLog.count(ContactEvent::CollisionStay), 0);
        // Long enough for the crate to fall asleep, so that the pair is kept from one step to the next.
        auto& groundLog = t.recorder(*ground);
        t.steps(200);
        ASSERT_GT(groundLog.count(ContactEvent::CollisionStay), 0);
        EXPECT_TRUE(crate->getComponent<plat::Rigidbody>()->isSleeping());
        // Covers the whole log, from the landing through the steps asleep, so a normal that
        // flipped when the ground began listening would be caught here.
        for (auto& e : crateLog.entries)
            for (auto& p : e.contact.points) EXPECT_NEAR(p.normal.y, 1.f, 1e-3f);
        for (auto& e : groundLog.entries)
            for (auto& p : e.contact.points) EXPECT_NEAR(p.normal.y, -1.f, 1e-3f);
        // The last step's points are the same points seen from either side.
        const auto& c = crateLog.entries.back().contact.points;
        const auto& g = groundLog.entries.back().contact.points;
        // Both logs end on the same step and there is a single pair, so the two last entries
        // describe the same contact and can be compared by index.
        ASSERT_EQ(c.size(), g.size());
        for (std::size_t i = 0; i < c.size(); ++i) {
            EXPECT_EQ(c[i].point, g[i].point);
            EXPECT_EQ(c[i].normal, -g[i].normal);
        }
    }
}
