// Crowd release: staggered and shuffled with a fixed seed, shown at once, and the second wave of copies.
#include "WalkerScene.h"
#include "liner/SINKcontrol.h"
#include "people/CROWDcontrols.h"
#include "people/PassangerMove.h"
#include "platform/GameObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using test::WalkerScene;

namespace {

/// Five passengers (plain objects, or walkers) under a crowd controller.
std::string crowd(const std::string& fields, bool walkers = false) {
    // Objects and id list grow in the same loop, so every id in Passengers names a child that
    // exists. Walkers are asked to start at a random waypoint so that a copy with that flag
    // cleared can be told from its original.
    std::string kids, ids;
    for (int i = 1; i <= 5; ++i) {
        std::string n = std::to_string(i);
        kids += std::string(i > 1 ? ", " : "") + R"({"name": "P)" + n + R"(", "id": "p)" + n + R"(")" +
                (walkers ? R"(, "components": [{"type": "PassangerMove", "fields": {"startAtRandomWaypoint": true}}])"
                         : "") +
                "}";
        ids += std::string(i > 1 ? ", " : "") + "\"p" + n + "\"";
    }
    return R"([{"name": "Norvessa3", "components": [{"type": "SINKcontrol"}], "children": [
        {"name": "Door", "tag": "Doors"}, {"name": "Gather", "tag": "gather", "position": [0.1, 0, 0]},
        {"name": "Crowd", "components": [{"type": "CROWDcontrols", "fields": {"Passengers": [)" +
           ids + "]" + fields + R"(}}], "children": [)" + kids + "]}]}]";
}

// Lists the active children in child order, not in the order of release, so a caller that wants
// the release order has to collect newcomers frame by frame. Copies are children of the crowd too
// and would be listed once active.
std::vector<std::string> shown(WalkerScene& s) {
    std::vector<std::string> out;
    for (plat::GameObject* o : s.find("Crowd")->children())
        if (o->activeSelf()) out.push_back(o->name());
    return out;
}

} // namespace

TEST(CROWDcontrols, ZeroDelaysShowOnePassengerPerFrameInShuffledOrder) {
    WalkerScene s(crowd(""));
    std::vector<std::string> order;
    s.frames(1);
    EXPECT_TRUE(shown(s).empty()); // hidden before the first frame
    for (int f = 0; f < 8; ++f) {
        // Looked at before the next frame runs: order still holds what was seen up to the frame
        // before, so one more name is the most that may appear.
        std::vector<std::string> now = shown(s);
        EXPECT_LE(now.size(), order.size() + 1) << "frame " << f; // never two in one frame
        for (auto& n : now)
            if (std::find(order.begin(), order.end(), n) == order.end()) order.push_back(n);
        s.frames(1);
    }
    ASSERT_EQ(order.size(), 5u);
    // Sorting a copy proves that each passenger came exactly once and keeps the release order for
    // the comparison with the second run.
    std::vector<std::string> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"P1", "P2", "P3", "P4", "P5"}));
    // The same seed gives the same order.
    WalkerScene again(crowd(""));
    again.frames(1);
    std::vector<std::string> order2;
    for (int f = 0; f < 8; ++f) {
        for (auto& n : shown(again))
            if (std::find(order2.begin(), order2.end(), n) == order2.end()) order2.push_back(n);
        again.frames(1);
    }
    EXPECT_EQ(order2, order);
}

TEST(CROWDcontrols, WaitsLieBetweenMinDelayAndTwoPointSixTimesMaxDelay) {
    WalkerScene s(crowd(R"(, "FirstDelay": 1, "minDelay": 0, "maxDelay": 1)"));
    s.seconds(0.99);
    EXPECT_TRUE(shown(s).empty());
    // The latest finish is the first delay plus five of the longest waits, 1 + 5 * 2.6 = 14 s;
    // with the 0.99 s already run the clock stands at about 15.1 s.
    s.seconds(1 + 5 * 2.6 + 0.1);
    EXPECT_EQ(shown(s).size(), 5u);
}

TEST(CROWDcontrols, EnableAllInstantlyShowsEveryoneBeforeTheFirstFrame) {
    // The delay of 100 s would keep a staggered release empty for the whole test, so five shown
    // after one frame can only come from the instant switch.
    WalkerScene s(crowd(R"(, "enableAllInstantly": true, "FirstDelay": 100)"));
    s.frames(1);
    EXPECT_EQ(shown(s).size(), 5u);
}

TEST(CROWDcontrols, SecondWaveOfCopiesOnlyWhileTheLinerIsAfloat) {
    {
        WalkerScene s(crowd(R"(, "Clone": true, "cloneDelay": 3)", true));
        auto* c = s.find("Crowd")->getComponent<CROWDcontrols>();
        s.frames(1);
        // The copies already exist after the first frame, inactive and under the same parent; the
        // second wave only switches them on.
        ASSERT_EQ(c->clonedPassengers().size(), 5u);
        for (auto& copy : c->clonedPassengers()) {
            ASSERT_TRUE(copy);
            EXPECT_FALSE(copy->activeSelf());
            EXPECT_EQ(copy->parent(), s.find("Crowd"));
            EXPECT_FALSE(copy->getComponent<PassangerMove>()->startAtRandomWaypoint);
        }
        s.seconds(3.2);
        EXPECT_EQ(s.warnings("ACTIVATE CLONES!!!!!!!!!!!!!   PART2"), 1);
        int on = 0;
        for (auto& copy : c->clonedPassengers()) on += copy->activeSelf();
        EXPECT_EQ(on, 5);
    }
    {
        WalkerScene s(crowd(R"(, "Clone": true, "cloneDelay": 3)", true));
        s.frames(1);
        // Set one frame in, well before the 3 s are over, so the state that counts is the one at
        // the end of the delay, not the one when the copies were made.
        s.find("Norvessa3")->getComponent<SINKcontrol>()->Sinking = true;
        s.seconds(5);
        EXPECT_EQ(s.warnings("ACTIVATE CLONES"), 0);
        for (auto& copy : s.find("Crowd")->getComponent<CROWDcontrols>()->clonedPassengers())
            EXPECT_FALSE(copy->activeSelf());
    }
}

TEST(CROWDcontrols, APassengerGoneBeforeItsTurnStillCostsItsWait) {
    // The longest wait is 2.6 * 0.3847 = 1.0002 s, which together with the minimum of 1 s leaves
    // practically no spread. Five waits therefore fit into the 5.2 s below.
    WalkerScene s(crowd(R"(, "minDelay": 1, "maxDelay": 0.3847)")); // every wait is about 1 s
    s.frames(1);
    s.t.world->destroy(s.find("Crowd")->children()[0]);
    s.seconds(5.2);
    EXPECT_EQ(shown(s).size(), 4u);
}

TEST(CROWDcontrols, PassengersThinnedOutByThePeopleLevelAreNotCopied) {
    // At the lowest people level about half the walkers go when set up; a copy of one would be a figure
    // standing still for good in the second wave.
    WalkerScene s(crowd(R"(, "Clone": true, "cloneDelay": 3)", true), "[]", 0);
    // The last argument of the scene is the people level, 0 here. Thinning is already decided when
    // loading ends, so it can be counted before the first frame.
    auto* c = s.find("Crowd")->getComponent<CROWDcontrols>();
    int thinned = 0;
    for (auto& p : c->Passengers) thinned += p->getComponent<PassangerMove>()->thinned();
    // Without a thinned walker the count of copies would be five either way and the test would
    // prove nothing.
    ASSERT_GT(thinned, 0); // the seed thins some of the five
    s.frames(1);
    int copies = 0;
    // The list may hold empty entries, so its size is not the number of copies; they are counted
    // one by one. With two walkers thinned, three copies are expected.
    for (std::size_t i = 0; i < c->clonedPassengers().size(); ++i) {
        const plat::GameObject* copy = c->clonedPassengers()[i].get();
        if (!copy) continue;
        ++copies;
        EXPECT_FALSE(copy->getComponent<PassangerMove>()->DontMove) << copy->name();
    }
    EXPECT_EQ(copies, 5 - thinned);
    s.seconds(10);
    for (auto& copy : c->clonedPassengers()) {
        if (!copy || !copy->activeSelf()) continue;
        EXPECT_TRUE(copy->getComponent<PassangerMove>()->enabled()) << copy->name();
    }
}
