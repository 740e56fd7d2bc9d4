// The stage markers: the growth table (the last writer wins), one action per marker, the night-only power
// dips, and which lists are destroyed and which hidden.
#include "gameflow/SceneNames.h"
#include "liner/Fanrotate.h"
#include "liner/SINKfast.h"
#include "liner/SINKfast1.h"
#include "liner/SINKsplit.h"
#include "liner/SinkSpeed.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/World.h"
#include "support/GameWorld.h"
#include "world/DayNight.h"

#include <gtest/gtest.h>

#include <string>

using plat::GameObject;

namespace {

// Shared setup: a world with the liner root carrying SinkSpeed and Fanrotate, and an object tagged
// as the sea. Markers are left to each test, so that their lists can be filled before the first
// frame runs. The pointers own nothing; the objects belong to the world inside t.
struct Hull {
    test::GameWorld t;
    GameObject* root = nullptr;
    SinkSpeed* sink = nullptr;
    Fanrotate* turn = nullptr;
    GameObject* sea = nullptr;

    Hull() {
        root = &t.world->createObject(names::kNorvessa3);
        sink = &root->addComponent<SinkSpeed>();
        turn = &root->addComponent<Fanrotate>();
        sea = &t.world->createObject("Ocean");
        sea->setTag("OceanSurface");
    }
    // The mesh is added before the marker component, so the marker has a renderer to switch off
    // when it starts. No frame runs in here: the caller can still fill fields on the returned
    // marker, and runs a frame itself before the first contact.
    template <class Marker> Marker& marker(const std::string& name) {
        GameObject& o = t.world->createObject(name, &root->transform());
        o.addComponent<plat::MeshRenderer>();
        return o.addComponent<Marker>();
    }
    // Hands the contact straight to the marker's object, so the test objects need no colliders.
    // The tag is copied from the other object, which lets the same helper send the sea or a berg.
    void touch(plat::Component& marker, GameObject& other) {
        plat::Contact c;
        c.object = &other;
        c.tag = other.tag();
        t.world->deliverContact(marker.gameObject(), plat::ContactEvent::TriggerEnter, c);
    }
    void touchSea(plat::Component& marker) { touch(marker, *sea); }
};

} // namespace

struct StageOrder {
    const char* label;
    // An empty list means no marker is touched, so the expected values are those the hull parts
    // hold after one frame.
    std::vector<int> order; // 0 SINKfast1, 1 SINKfast, 2 SINKsplit
    float sink, turn;
};

class StageTable : public ::testing::TestWithParam<StageOrder> {};

TEST_P(StageTable, TheLastMarkerToMeetTheSeaSetsTheGrowth) {
    Hull h;
    plat::Component* markers[] = {&h.marker<SINKfast1>("SINK.point.FAST1"), &h.marker<SINKfast>("SINK.point.FAST"),
                                  &h.marker<SINKsplit>(names::kSinkShipSplit)};
    h.t.frames(1);
    // No frame runs between the contacts, so the values checked are what the last marker wrote.
    // With {0, 1, 2} the turn goes to 1e-5, then 5.6e-5, then back down to 4e-5.
    for (int i : GetParam().order) h.touchSea(*markers[i]);
    EXPECT_FLOAT_EQ(h.sink->ValueSink, GetParam().sink);
    EXPECT_FLOAT_EQ(h.turn->ValueTurn, GetParam().turn);
}

// The rows that run backwards rule out a rule of keeping the larger value: {1, 0} drops the sink
// from 4.3e-7 to 7.4e-8, and {2, 1} drops it from 1.9e-6 to 4.3e-7.
INSTANTIATE_TEST_SUITE_P(Markers, StageTable,
                         ::testing::Values(StageOrder{"switch_on_only", {}, 4.4e-8f, 3e-6f},
                                           StageOrder{"first_stage", {0}, 7.4e-8f, 1e-5f},
                                           StageOrder{"fast_after_first", {0, 1}, 4.3e-7f, 5.6e-5f},
                                           StageOrder{"split_lowers_the_turn", {0, 1, 2}, 1.9e-6f, 4e-5f},
                                           StageOrder{"first_after_fast", {1, 0}, 7.4e-8f, 1e-5f},
                                           StageOrder{"fast_after_split", {2, 1}, 4.3e-7f, 5.6e-5f}),
                         [](const auto& c) { return std::string(c.param.label); });

TEST(SINKfast1, ActsOnceAndOnlyOnTheSea) {
    Hull h;
    auto& m = h.marker<SINKfast1>("SINK.point.FAST1");
    h.t.frames(1);
    EXPECT_TRUE(m.Once);
    EXPECT_EQ(m.NORVESSA3.get(), h.root);
    EXPECT_FALSE(m.gameObject().getComponent<plat::MeshRenderer>()->enabled());
    // A contact with another tag must leave the marker armed, or a berg would use up its single
    // action before the sea arrives.
    GameObject& ice = h.t.world->createObject("Berg");
    ice.setTag("ICE");
    h.touch(m, ice);
    EXPECT_TRUE(m.Once);
    EXPECT_FLOAT_EQ(h.sink->ValueSink, 4.4e-8f);

    h.touchSea(m);
    EXPECT_FALSE(m.Once);
    EXPECT_TRUE(h.t.log.contains("SINKFAST ONE ACTIVATED"));
    // A value the marker does not write: had the second contact acted, the sink would read 7.4e-8
    // again.
    h.sink->ValueSink = 1.f;
    h.touchSea(m); // a second contact changes nothing
    EXPECT_FLOAT_EQ(h.sink->ValueSink, 1.f);
    EXPECT_EQ(h.t.lines("SINKFAST ONE ACTIVATED").size(), 1u);
}

TEST(SINKfast1, DestroysItsDestroyListWhereSINKfastOnlyHidesIt) {
    Hull h;
    auto& first = h.marker<SINKfast1>("SINK.point.FAST1");
    auto& fast = h.marker<SINKfast>("SINK.point.FAST");
    GameObject* gone = &h.t.world->createObject("Deck chairs");
    GameObject* shown1 = &h.t.world->createObject("Water on deck 1");
    GameObject* hidden = &h.t.world->createObject("Lifebelts");
    GameObject* shown2 = &h.t.world->createObject("Water on deck 2");
    // The lists are filled before the first frame because the EnableList objects must already be
    // hidden when it ends. The null entries check that an empty slot does not stop the marker.
    first.DestroyList = {gone, nullptr};
    first.EnableList = {shown1, nullptr};
    fast.DestroyList = {hidden, nullptr};
    fast.EnableList = {shown2};
    h.t.frames(1);
    EXPECT_FALSE(shown1->activeSelf()); // hidden before the first frame
    EXPECT_FALSE(shown2->activeSelf());

    h.touchSea(first);
    h.touchSea(fast);
    // Destruction is checked after a further frame. The handle of the destroyed object then reads
    // null, while the hidden one still resolves and is merely inactive.
    h.t.frames(1);
    EXPECT_EQ(first.DestroyList[0].get(), nullptr);
    ASSERT_NE(fast.DestroyList[0].get(), nullptr);
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_TRUE(shown1->activeSelf());
    EXPECT_TRUE(shown2->activeSelf());
    EXPECT_TRUE(h.t.log.contains("SINKFAST ACTIVATED & START REFLECTION FADE"));
}

struct DipCase {
    const char* label;
    bool day;
    bool withHull;
    bool dips;
};

class PowerDips : public ::testing::TestWithParam<DipCase> {};

TEST_P(PowerDips, OnlyAtNightWithTheHullAnimator) {
    const DipCase& c = GetParam();
    Hull h;
    // Draws: the first dip after 3 s, the second 80 s after the first.
    h.t.world->setRandom(std::make_unique<test::ScriptedRandom>(std::vector<double>{3, 80}));
    auto& dn = h.t.world->createObject(names::kDayNightControl).addComponent<DayNight>();
    dn.setEnabled(false); // only the day flag is wanted, not the controller's start
    dn.DN = c.day;
    plat::Animator* lights = nullptr;
    // Without the hull this pointer stays null, so the state checks below run only when dips is
    // true, which no row without a hull sets.
    if (c.withHull) {
        lights = &h.t.world->createObject("NorvessaHULL").addComponent<plat::Animator>();
        for (const char* name : {"POWERdip", "POWERdip2"}) {
            auto clip = std::make_shared<plat::AnimationClip>();
            clip->name = name;
            lights->clips.push_back(clip);
        }
    }
    auto& m = h.marker<SINKfast1>("SINK.point.FAST1");
    // Lets the marker start, which puts the contact at 0.02 s. The times noted below count from
    // the start of the world, not from the contact.
    h.t.frames(1, 0.02);
    h.touchSea(m);
    // The rates change by day and by night alike.
    EXPECT_FLOAT_EQ(h.sink->ValueSink, 7.4e-8f);
    h.t.frames(140, 0.02); // 2.82 s: not yet
    EXPECT_FALSE(h.t.log.contains("POWER DIP ONE"));
    h.t.frames(11, 0.02); // 3.04 s
    EXPECT_EQ(h.t.log.contains("POWER DIP ONE     POWER DIP ONE"), c.dips);
    if (c.dips) { EXPECT_TRUE(lights->isInState("POWERdip")); }
    // The second dip is due 3 + 80 = 83 s after the contact, at 83.02 s of world time. The frames
    // so far are 1 + 140 + 11 + 3948 = 4100, or 82 s, and 150 more reach 85 s.
    h.t.frames(3948, 0.02); // 82 s: not yet the second
    EXPECT_FALSE(h.t.log.contains("POWER DIP TWO"));
    h.t.frames(150, 0.02); // 85 s
    EXPECT_EQ(h.t.log.contains("POWER DIP TWO     POWER DIP TWO"), c.dips);
    if (c.dips) { EXPECT_TRUE(lights->isInState("POWERdip2")); }
}

INSTANTIATE_TEST_SUITE_P(Markers, PowerDips,
                         ::testing::Values(DipCase{"night", false, true, true}, DipCase{"day", true, true, false},
                                           DipCase{"night_without_hull", false, false, false}),
                         [](const auto& c) { return std::string(c.param.label); });

TEST(SINKfast1, WithoutTheLinerRootLogsAndSkips) {
    test::GameWorld t;
    auto& o = t.world->createObject("SINK.point.FAST1");
    auto& m = o.addComponent<SINKfast1>();
    t.frames(1);
    GameObject& sea = t.world->createObject("Ocean");
    sea.setTag("OceanSurface");
    plat::Contact c;
    c.object = &sea;
    c.tag = "OceanSurface";
    t.world->deliverContact(o, plat::ContactEvent::TriggerEnter, c);
    // The contact is spent even though there was no rate to set.
    EXPECT_FALSE(m.Once);
    EXPECT_TRUE(t.log.contains("\"Norvessa3\" with SinkSpeed and Fanrotate not found"));
}
