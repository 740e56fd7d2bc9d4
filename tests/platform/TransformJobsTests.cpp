// Parallel jobs over transform lists: every item once, the same result whatever the worker count, destroyed
// transforms skipped and dropped.
#include "platform/GameObject.h"
#include "platform/Jobs.h"
#include "platform/TransformJobs.h"
#include "platform/backend/tbb/JobsTbb.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <vector>

namespace {

// Installs a job service for one test and puts the serial one back afterwards.
struct UseJobs {
    // The service is handed to plat::jobs() callers everywhere, so it stays in force for as long
    // as this object lives.
    explicit UseJobs(int workers) { plat::installJobs(std::make_unique<plat::JobsTbb>(workers)); }
    // Null brings back the serial fallback, which reports one worker.
    ~UseJobs() { plat::installJobs(nullptr); }
};

std::vector<plat::Vec3> runSpiral(int workers) {
    // Declared before the world, so it is destroyed after it: the chosen service stays installed
    // until the world and the job list are gone.
    UseJobs use(workers);
    test::TestWorld t;
    std::vector<plat::Transform*> list;
    for (int i = 0; i < 3000; ++i) {
        plat::GameObject& o = t.world->createObject("Item");
        // Start positions all differ, so a pose written back to the wrong item changes the result.
        o.transform().setPosition({0.1f * static_cast<float>(i), 0.f, 0.f});
        o.transform().setRotation(plat::angleAxis(static_cast<float>(i) * 7.f, plat::kUp));
        list.push_back(&o.transform());
    }
    plat::TransformJobList jobs(list);
    for (int step = 0; step < 200; ++step)
        jobs.run([](std::size_t i, plat::Pose& p) {
            // The step reads only the item's own index and pose, never a neighbour's, so the way
            // the range is split cannot matter. It moves along the rotation as it was before this
            // step's turn; item 0 stays put because sin(0) is 0.
            p.position += plat::rotate(p.rotation, plat::kForward) * (0.02f * std::sin(static_cast<float>(i)));
            p.rotation = plat::nlerp(p.rotation, plat::angleAxis(33.f, plat::kRight), 0.01f);
        });
    std::vector<plat::Vec3> out;
    for (plat::Transform* tr : list) out.push_back(tr->position());
    return out;
}

} // namespace

TEST(Jobs, EveryItemIsHandledOnceWithEightWorkersAndWithTheSerialFallback) {
    // With 0 nothing is installed and the loop runs on the serial fallback.
    for (int workers : {0, 8}) {
        std::unique_ptr<UseJobs> use;
        if (workers) use = std::make_unique<UseJobs>(workers);
        // Atomic, because a faulty split could let two workers count the same index at the same
        // time.
        std::vector<std::atomic<int>> hits(10000);
        plat::jobs().parallelFor(hits.size(), [&](std::size_t b, std::size_t e) {
            for (std::size_t i = b; i < e; ++i) hits[i].fetch_add(1);
        });
        for (auto& h : hits) ASSERT_EQ(h.load(), 1) << workers;
        plat::jobs().parallelFor(0, [](std::size_t, std::size_t) { FAIL() << "an empty range runs nothing"; });
    }
    EXPECT_EQ(plat::jobs().workerCount(), 1);
}

TEST(TransformJobList, OneAndEightWorkersGiveTheSamePosesBitForBit) {
    const auto one = runSpiral(1);
    const auto eight = runSpiral(8);
    ASSERT_EQ(one.size(), eight.size());
    // Only positions are compared, but each step moves along the rotation left by the step before,
    // so earlier differences in rotation show up here too.
    for (std::size_t i = 0; i < one.size(); ++i) EXPECT_EQ(one[i], eight[i]) << i;
}

TEST(TransformJobList, DestroyedTransformsAreSkippedAndThenDropped) {
    test::TestWorld t;
    plat::GameObject& a = t.world->createObject("A");
    plat::GameObject& b = t.world->createObject("B");
    plat::TransformJobList list({&a.transform(), &b.transform()});
    t.world->destroy(&a);
    t.frames(1);
    int seen = 0;
    list.run([&](std::size_t i, plat::Pose& p) {
        ++seen;
        // The index is the place in the list, not a count of live items: B keeps 1 although A is
        // skipped.
        EXPECT_EQ(i, 1u);
        p.position.y = 2.f;
    });
    EXPECT_EQ(seen, 1);
    EXPECT_FLOAT_EQ(b.transform().position().y, 2.f);
    // Running leaves the dead entry in place. Only dropDestroyed closes the gap, and B then moves
    // from index 1 to 0.
    EXPECT_EQ(list.size(), 2u);
    list.dropDestroyed();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.at(0), &b.transform());
}
