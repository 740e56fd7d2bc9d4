// The ambient manager: cloud spread, fade and turn by the reference point, birds and sea creatures shown near
// the viewer and moved by the jobs, the smoke turn, and the guards for missing references.
#include "platform/GameObject.h"
#include "platform/Jobs.h"
#include "platform/MeshRenderer.h"
#include "platform/backend/tbb/JobsTbb.h"
#include "support/EffectsWorld.h"
#include "world/BirdFly.h"
#include "world/ParticalLookAt.h"
#include "world/SmokeFaceCAM.h"

#include <gtest/gtest.h>

#include <cmath>

using plat::Vec3;

namespace {

// Exercises the ambient manager on small hand-built worlds where the distances can be worked out.
// Objects mostly get their tag and place first; the manager is activated afterwards and picks them
// up by tag. From then on a test moves the viewer, which decides which animals are shown, or the
// reference point, which decides cloud colour and turn, and steps frames. The last test repeats a
// large seeded run with different worker counts. The world passed in must outlive the fixture,
// which keeps a reference to it.
struct Ambient {
    explicit Ambient(test::EffectsWorld& w) : t(w) {
        viewer = &t.world->createObject("Viewer");
        reference = &t.world->createObject("Reference");
        manager = &t.object("PARTICALcontrol");
        lookAt = &manager->addComponent<ParticalLookAt>();
        lookAt->Player = viewer->transform();
        lookAt->MainTransform = reference->transform();
        lookAt->mySpeed = 1.f;
        lookAt->MaxDistanceFromPlayer = 10.f;
        lookAt->DAY = true;
    }
    plat::GameObject& add(const std::string& name, const std::string& tag, Vec3 at) {
        plat::GameObject& o = t.world->createObject(name);
        o.setTag(tag);
        o.transform().setPosition(at);
        return o;
    }
    plat::GameObject& cloud(const std::string& name, Vec3 at) {
        plat::GameObject& c = add(name, "Clouds", at);
        c.addComponent<plat::MeshRenderer>();
        return c;
    }
    // A cloud that has no colour yet reads as Color::clear, so tests for a missing colour ask the
    // property block directly.
    static plat::Color tint(const plat::GameObject& o) {
        return o.getComponent<plat::MeshRenderer>()->propertyBlock().color("_Color").value_or(plat::Color::clear);
    }
    test::EffectsWorld& t;
    plat::GameObject* viewer;
    plat::GameObject* reference;
    plat::GameObject* manager;
    ParticalLookAt* lookAt;
};

} // namespace

TEST(ParticalLookAt, CloudAlphaByDistanceToTheReferencePoint) {
    struct Case {
        float d, threshold, alpha;
    };
    // The cases hold alpha at 0 up to a distance of 6 and at 1 from 12 or from the threshold on.
    // At 9 it is 7/12, not the 1/2 that a straight line from 6 to 12 would give, so this case pins
    // the curve.
    for (Case c : {Case{0.f, 15.f, 0.f}, Case{3.f, 15.f, 0.f}, Case{6.f, 15.f, 0.f}, Case{9.f, 15.f, 7.f / 12.f},
                   Case{12.f, 15.f, 1.f}, Case{14.9f, 15.f, 1.f}, Case{15.f, 15.f, 1.f}, Case{40.f, 15.f, 1.f},
                   Case{10.f, 10.f, 1.f}})
        EXPECT_NEAR(ParticalLookAt::cloudAlpha(c.d, c.threshold), c.alpha, 1e-6f) << c.d << " / " << c.threshold;
    // With the threshold below 12, just inside it fades and just outside it does not.
    EXPECT_LT(ParticalLookAt::cloudAlpha(9.9f, 10.f), 0.75f);
}

TEST(ParticalLookAt, CloudsAreSpreadAtHeightFourThenTintedAndTurnedOnlyWhileTheReferenceMoves) {
    test::EffectsWorld t;
    Ambient a(t);
    a.lookAt->PosChangeAmount = 2.f;
    plat::GameObject& nearCloud = a.cloud("Near", {0, 9, 0});
    plat::GameObject& farCloud = a.cloud("Far", {30, -3, 0});
    a.manager->setActive(true);
    t.frames(1, test::EffectsWorld::kFrame);
    for (auto* c : {&nearCloud, &farCloud}) EXPECT_FLOAT_EQ(c->transform().position().y, 4.f);
    EXPECT_LE(std::abs(nearCloud.transform().position().x), 2.f);
    EXPECT_LE(std::abs(farCloud.transform().position().x - 30.f), 2.f);
    // The reference has not moved from where the viewer stood: nothing is tinted yet.
    EXPECT_FALSE(nearCloud.getComponent<plat::MeshRenderer>()->propertyBlock().color("_Color"));

    // Places the reference 4 below and 1 in front of the near cloud: √(16 + 1) ≈ 4.12, inside the
    // 6 where alpha is still 0. The far cloud stays at least 26 away along x.
    a.reference->transform().setPosition(nearCloud.transform().position() + Vec3(0, -4, 1));
    t.frames(1, test::EffectsWorld::kFrame);
    EXPECT_EQ(Ambient::tint(nearCloud), plat::Color(1, 1, 1, 0));
    EXPECT_EQ(Ambient::tint(farCloud).a, 1.f);
    EXPECT_NEAR(a.lookAt->cloudDistances()[0], std::sqrt(17.f), 1e-4f);
    // The near cloud looks toward the reference along the ground: forward is +z.
    EXPECT_NEAR(nearCloud.transform().forward().z, 1.f, 1e-4f);

    // Standing still: no colour upload, no turn.
    nearCloud.getComponent<plat::MeshRenderer>()->setPropertyBlock({});
    const plat::Quat before = nearCloud.transform().rotation();
    // A turn away from the facing just saved. If the manager still turned clouds while the
    // reference stands, the near one would be back at that facing after the five frames.
    nearCloud.transform().setRotation(plat::angleAxis(45.f, plat::kUp));
    t.frames(5, test::EffectsWorld::kFrame);
    EXPECT_FALSE(nearCloud.getComponent<plat::MeshRenderer>()->propertyBlock().color("_Color"));
    EXPECT_NE(nearCloud.transform().rotation(), before);

    a.lookAt->DAY = false;
    // About 100 away from the near cloud, so alpha is 1 and the night grey of 0.1 shows in the
    // other channels.
    a.reference->transform().setPosition({100, 0, 0});
    t.frames(1, test::EffectsWorld::kFrame);
    EXPECT_EQ(Ambient::tint(nearCloud), plat::Color(0.1f, 0.1f, 0.1f, 1.f));
}

TEST(ParticalLookAt, BirdsAndSeaCreaturesNearTheViewerFlyOnAndFarOnesAreHiddenAndLeftOut) {
    test::EffectsWorld t;
    Ambient a(t);
    plat::GameObject& bird = a.add("Gull", "Animal", {0, 1, 0});
    plat::GameObject& farBird = a.add("Far gull", "Animal", {0, 1, 50});
    plat::GameObject& fish = a.add("Dolphin", "SeaCre", {2, 0, 0});
    a.manager->setActive(true);
    t.frames(1, test::EffectsWorld::kFrame); // first step re-aims at once
    EXPECT_FALSE(farBird.activeSelf());
    EXPECT_TRUE(bird.activeSelf());
    EXPECT_EQ(a.lookAt->birdJobs().size(), 1u);
    EXPECT_EQ(a.lookAt->seaJobs().size(), 1u);
    EXPECT_GE(a.lookAt->TU, 1.f);
    EXPECT_LT(a.lookAt->TU, 9.f);
    const float speed = a.lookAt->mySpeed;
    EXPECT_GE(speed, 1.f);
    EXPECT_LE(speed, 1.2f);
    const float z0 = bird.transform().position().z, f0 = fish.transform().position().z;
    t.frames(10, test::EffectsWorld::kFrame);
    // Ten frames are 0.2 s. At a speed of 1.1 the gull covers 0.2 × 1.1 × 1.2 = 0.264 and the
    // dolphin 0.2 × 1.1 / 5 = 0.044.
    EXPECT_NEAR(bird.transform().position().z - z0, 0.2f * speed * 1.2f, 1e-4f);
    EXPECT_NEAR(fish.transform().position().z - f0, 0.2f * speed / 5.f, 1e-4f);
    EXPECT_FLOAT_EQ(farBird.transform().position().z, 50.f);

    // A bird destroyed between re-aims is skipped by the job; the others go on.
    t.world->destroy(&bird);
    t.frames(2, test::EffectsWorld::kFrame);
    // More than the ten-frame distance, so the dolphin must have moved on in the two frames after
    // the gull was destroyed.
    EXPECT_GT(fish.transform().position().z - f0, 0.2f * speed / 5.f);
}

TEST(ParticalLookAt, TheVisibilityCheckShowsByDistanceAndTurnsSmokeTowardTheViewer) {
    test::EffectsWorld t;
    Ambient a(t);
    plat::GameObject& bird = a.add("Gull", "Animal", {0, 0, 5});
    // Filled by hand, because the manager is not activated in this test and so collects nothing by
    // tag.
    a.lookAt->Animals = {bird.ref()};
    plat::GameObject& smoke = t.object("Puff");
    smoke.transform().setPosition({0, 3, 10});
    smoke.addComponent<SmokeFaceCAM>();
    smoke.setActive(true);
    t.frames(1, test::EffectsWorld::kFrame);
    // 15 from the gull, over the limit of 10. The smoke has to turn along the ground: tilting down
    // the 3 units of height would give a forward z of about 0.96, not 1.
    a.viewer->transform().setPosition({0, 0, 20});
    a.lookAt->CheckCloudPos(); // works before the manager has ever run
    EXPECT_FALSE(bird.activeSelf());
    EXPECT_FLOAT_EQ(a.lookAt->dfp, 15.f);
    EXPECT_NEAR(smoke.transform().forward().z, 1.f, 1e-4f);
    a.lookAt->MaxDistanceFromPlayer = 15.f; // exactly at the limit shows
    a.lookAt->CheckCloudPos();
    EXPECT_TRUE(bird.activeSelf());

    // Straight below the viewer the smoke keeps its rotation.
    const plat::Quat held = plat::angleAxis(30.f, plat::kUp);
    smoke.transform().setRotation(held);
    // Directly above the smoke, so the direction along the ground has zero length and gives
    // nothing to turn toward.
    a.viewer->transform().setPosition({0, 50, 10});
    a.lookAt->CheckCloudPos();
    EXPECT_EQ(smoke.transform().rotation(), held);
}

TEST(ParticalLookAt, MissingViewerOrReferenceWarnsOnceAndSkipsACloudWithoutARenderer) {
    test::EffectsWorld t;
    t.watch.allow("no Player assigned");
    t.watch.allow("no MainTransform assigned");
    Ambient a(t);
    a.lookAt->Player = nullptr;
    a.lookAt->MainTransform = nullptr;
    a.add("Bare cloud", "Clouds", {0, 0, 0});
    plat::GameObject& drawn = a.cloud("Drawn cloud", {0, 0, 30});
    a.manager->setActive(true);
    // About 150 frames with both references missing, yet one warning for each.
    t.seconds(3);
    EXPECT_EQ(t.lines("ParticalLookAt on \"PARTICALcontrol\": no Player").size(), 1u);
    EXPECT_EQ(t.lines("ParticalLookAt on \"PARTICALcontrol\": no MainTransform").size(), 1u);

    a.lookAt->MainTransform = a.reference->transform();
    a.reference->transform().setPosition({5, 0, 0});
    t.frames(1, test::EffectsWorld::kFrame); // the bare cloud is skipped, the drawn one is tinted
    // Two colours for two clouds: the one without a renderer still takes a slot.
    ASSERT_EQ(a.lookAt->cloudColors().size(), 2u);
    EXPECT_EQ(Ambient::tint(drawn).a, 1.f);
}

namespace {
// Returns 1300 bird positions followed by 80 cloud colours, with red and alpha packed into a
// vector. An index of 1300 or more in a failed comparison therefore means a cloud. The inner block
// ends the world before the job system is removed.
std::vector<Vec3> flock(int workers) {
    plat::installJobs(std::make_unique<plat::JobsTbb>(workers));
    std::vector<Vec3> out;
    {
        test::EffectsWorld t(7);
        Ambient a(t);
        a.lookAt->MaxDistanceFromPlayer = 40.f;
        for (int i = 0; i < 12; ++i) a.add("FLY", "FLY", {std::sin(i * 1.f) * 10.f, 1.f, std::cos(i * 1.f) * 10.f});
        std::vector<plat::GameObject*> birds;
        for (int i = 0; i < 1300; ++i) {
            // At most about 11.4 from the origin, where the viewer stands, and so well inside the
            // limit of 40: the birds start out shown and take part in the jobs.
            plat::GameObject& b = a.add("Gull", "Animal", {std::sin(i * 0.3f) * 8.f, 1.f, std::cos(i * 0.7f) * 8.f});
            b.addComponent<BirdFly>().FlowOfset = 1.f;
            birds.push_back(&b);
        }
        for (int i = 0; i < 80; ++i) a.cloud("Cloud", {i * 1.f, 4, 20});
        a.manager->setActive(true);
        for (int i = 0; i < 600; ++i) {
            // Moves 0.01 a frame, since clouds are recoloured only while the reference moves; the
            // 600 frames make 12 s.
            a.reference->transform().setPosition({0, 0, i * 0.01f});
            t.frames(1, test::EffectsWorld::kFrame);
        }
        for (auto* b : birds) out.push_back(b->transform().position());
        for (auto& c : a.lookAt->cloudColors()) out.push_back({c.r, c.a, 0});
    }
    plat::installJobs(nullptr);
    return out;
}
} // namespace

TEST(ParticalLookAt, TheSameSeedGivesTheSameFlockWithOneAndEightWorkers) {
    const auto one = flock(1);
    const auto eight = flock(8);
    ASSERT_EQ(one.size(), eight.size());
    for (std::size_t i = 0; i < one.size(); ++i) ASSERT_EQ(one[i], eight[i]) << i;
}
