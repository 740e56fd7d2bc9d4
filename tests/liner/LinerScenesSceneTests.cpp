// The liner scenes as shipped: each bow collision finds both camera marks, so the push of an iceberg
// measures real distances to the two sides.
#include "liner/ICEhit.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class LinerScenes : public ::testing::TestWithParam<const char*> {};

TEST_P(LinerScenes, BowCollisionFindsBothCameraMarksBesideTheBow) {
    test::GameWorld t;
    std::string err;
    ASSERT_TRUE(t.world->loadScene(GetParam(), &err)) << err;
    t.frames(1);
    std::vector<ICEhit*> hits = t.world->findComponents<ICEhit>();
    ASSERT_FALSE(hits.empty());
    for (ICEhit* hit : hits) {
        ASSERT_TRUE(hit->RIGHTPOS && hit->LEFTPOS) << "\"Rcam.POS1\" or \"Rcam.POS2\" is missing";
        EXPECT_EQ(hit->RIGHTPOS->gameObject().name(), "Rcam.POS1");
        EXPECT_EQ(hit->LEFTPOS->gameObject().name(), "Rcam.POS2");
        // Either side of the bow, a little behind it.
        plat::Vec3 bow = hit->transform().position();
        plat::Vec3 right = hit->RIGHTPOS->position(), left = hit->LEFTPOS->position();
        EXPECT_GT(right.x - bow.x, 0.3f);
        EXPECT_LT(left.x - bow.x, -0.3f);
        EXPECT_LT(std::fabs(right.z - bow.z), 0.5f);
        EXPECT_LT(std::fabs(left.z - bow.z), 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, LinerScenes, ::testing::Values("NorvessaSINK", "NorvessaICE1", "NorvessaICE2pack"),
                         [](const auto& caseInfo) { return std::string(caseInfo.param); });

} // namespace
