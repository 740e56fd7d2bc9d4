// The staggered switch-on of the electrical shorts.
#include "platform/GameObject.h"
#include "support/EffectsWorld.h"
#include "world/RandomEnable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Creates a few sparks and a holder whose component switches them on one by one and then removes
// the holder. The sparks are created and listed before the holder is switched on, which turns them
// off; a test then starts the routine and steps time to see when and in what order they return.
// The holder is watched through a reference because the component goes with it, so `re` must not
// be used once the run has ended.
struct Shorts {
    test::EffectsWorld t;
    RandomEnable* re = nullptr;
    std::vector<plat::GameObject*> sparks;
    plat::Ref<plat::GameObject> holder;

    explicit Shorts(std::uint64_t seed, int n = 3) : t(seed) {
        for (int i = 0; i < n; ++i) sparks.push_back(&t.world->createObject("Spark " + std::to_string(i)));
        plat::GameObject& o = t.object("ELECTRICS-SHORT");
        holder = o;
        re = &o.addComponent<RandomEnable>();
        for (auto* s : sparks) re->objectsToEnable.emplace_back(s);
        o.setActive(true);
    }
    /// Frames until the next spark comes on (or `limit` seconds pass); the game time then.
    double nextOn(std::size_t alreadyOn, double limit = 20) {
        const double end = t.now() + limit;
        while (t.now() < end) {
            t.frames(1, test::EffectsWorld::kFrame);
            // Returns on the first frame with more sparks on than the caller knew of; -1 means the
            // limit passed, which the caller's check for a time above 0 catches.
            if (onCount() > alreadyOn) return t.now();
        }
        return -1;
    }
    std::size_t onCount() const {
        return static_cast<std::size_t>(
            std::count_if(sparks.begin(), sparks.end(), [](auto* s) { return s->activeSelf(); }));
    }
};

} // namespace

TEST(RandomEnable, SwitchesTheShortsOnTwoToEightSecondsApartInRandomOrderThenGoes) {
    std::vector<std::vector<int>> orders;
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        Shorts s(seed);
        EXPECT_EQ(s.onCount(), 0u) << "switched off when created";
        s.re->startSequence(s.re->RandomEnableRoutine());
        double last = s.t.now();
        std::vector<int> order;
        for (std::size_t k = 0; k < 3; ++k) {
            const double at = s.nextOn(k);
            ASSERT_GT(at, 0) << seed;
            // The slack of 0.021 is one 0.02 s frame and a little rounding, as a spark can only be
            // seen to come on at the end of a frame.
            EXPECT_GE(at - last, 2.0 - 0.021) << seed;
            EXPECT_LE(at - last, 8.0 + 0.021) << seed;
            // Adds the spark that is on but not yet listed, so `order` holds the indices in the
            // order they came on.
            for (int i = 0; i < 3; ++i)
                if (s.sparks[static_cast<std::size_t>(i)]->activeSelf() &&
                    std::find(order.begin(), order.end(), i) == order.end())
                    order.push_back(i);
            last = at;
        }
        orders.push_back(order);
        s.t.seconds(3.9);
        EXPECT_TRUE(s.holder) << "not yet 4 s after the last";
        s.t.seconds(0.2);
        EXPECT_FALSE(s.holder);
        EXPECT_EQ(s.onCount(), 3u) << "the shorts stay when their holder goes";
    }
    // One seed proves nothing about order, so six are compared: at least one must differ from the
    // first.
    EXPECT_GT(std::count_if(orders.begin(), orders.end(), [&](auto& o) { return o != orders[0]; }), 0)
        << "the order is random";
}

TEST(RandomEnable, AnEmptyListGoesAfter4SecondsAndTwoRunsShareTheList) {
    Shorts none(1, 0);
    none.re->StartElectrics();
    none.t.seconds(3.9);
    EXPECT_TRUE(none.holder);
    none.t.seconds(0.2);
    EXPECT_FALSE(none.holder);

    Shorts twice(2);
    twice.re->StartElectrics();
    twice.re->StartElectrics();
    // One run takes at most 3 × 8 + 4 = 28 s, so 30 s is enough for the quicker of the two to
    // finish.
    twice.t.seconds(30);
    EXPECT_EQ(twice.onCount(), 3u);
    EXPECT_FALSE(twice.holder) << "removed after the quicker run";
}

TEST(RandomEnable, AbsentShortsStillTakeTheirWait) {
    Shorts s(3);
    s.t.world->createObject("x"); // keep the scene non-empty
    s.t.world->destroy(s.sparks[1]);
    // Lets the destruction take effect first, so the routine starts with an entry whose spark is
    // already gone.
    s.t.frames(1, test::EffectsWorld::kFrame);
    s.re->StartElectrics();
    // Stops at 5.9 s. If the missing spark's wait were skipped, the holder could go after two
    // waits and the final 4 s, which is from 8 s on; the upper limit below is three waits of 8 s
    // plus those 4 s.
    s.t.seconds(2.0 * 3 - 0.1);
    EXPECT_TRUE(s.holder) << "three waits of at least 2 s each";
    s.t.seconds(24 + 4.2);
    EXPECT_FALSE(s.holder);
}
