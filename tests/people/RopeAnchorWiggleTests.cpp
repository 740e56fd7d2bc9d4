// The snapping cable: tension, the one snap, the flight of its loose end, the fade, the splash and removal.
#include "people/RopeAnchorWiggle.h"
#include "people/RopeVerletLine.h"
#include "platform/AudioClip.h"
#include "platform/GameObject.h"
#include "platform/LineRenderer.h"
#include "platform/Material.h"
#include "platform/World.h"
#include "support/GameWorld.h"
#include "support/RecordingAudio.h"

#include <gtest/gtest.h>

using plat::GameObject;
using plat::Vec3;

namespace {

constexpr double kFrame = 0.02;

std::shared_ptr<plat::AudioClip> clip(const char* name) {
    auto c = plat::AudioClip::silent(0.5f);
    c->name = name;
    return c;
}

struct Cable {
    test::GameWorld t;
    test::RecordingAudio* audio = nullptr;
    GameObject* line = nullptr;
    GameObject* loose = nullptr;
    GameObject* anchor = nullptr;
    GameObject* splash = nullptr;
    RopeVerletLine* rope = nullptr;
    RopeAnchorWiggle* wiggle = nullptr;
    std::shared_ptr<plat::Material> paint = std::make_shared<plat::Material>("Unlit");

    /// `draws` scripts the random source when given; otherwise the world's seed decides.
    explicit Cable(std::vector<double> draws = {}, bool start = true) {
        auto a = std::make_unique<test::RecordingAudio>();
        a->clock = &t.world->time();
        audio = a.get();
        t.world->setAudio(std::move(a));
        if (!draws.empty()) t.world->setRandom(std::make_unique<test::ScriptedRandom>(std::move(draws)));
        plat::World& w = *t.world;
        paint->setColor("_BaseColor", plat::Color(0.2f, 0.2f, 0.2f, 1.f));
        loose = &w.createObject("Loose end");
        loose->transform().setPosition(Vec3(0.f, 0.3f, 0.f));
        anchor = &w.createObject("Deck anchor");
        anchor->transform().setPosition(Vec3(1.f, 0.1f, 0.f));
        splash = &w.createObject("Splash");
        line = &w.createObject("Cable");
        line->setActive(false);
        line->addComponent<plat::LineRenderer>().setSharedMaterial(paint);
        rope = &line->addComponent<RopeVerletLine>();
        rope->start = loose->transform();
        rope->end = &w.createObject("Mast top").transform();
        GameObject& marker = w.createObject("Cable.Snap", &line->transform());
        wiggle = &marker.addComponent<RopeAnchorWiggle>();
        wiggle->movingAnchor = loose->transform();
        wiggle->targetAnchor = anchor->transform();
        wiggle->RopeWaterEffect = splash;
        wiggle->SNAP = {clip("snap")};
        wiggle->SNAPwire = {clip("wire")};
        wiggle->TenstionSounds = {clip("creak")};
        if (start) {
            line->setActive(true);
            t.frames(1, kFrame);
        }
    }
    void run(double seconds) { t.frames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }
    int played(const std::string& name) const {
        int n = 0;
        for (auto& p : audio->plays) n += p.clip->name == name;
        return n;
    }
    float ropeAlpha() const {
        auto* l = line->getComponent<plat::LineRenderer>();
        return l->material()->getColor("_BaseColor").a;
    }
    int splashes() const {
        int n = 0;
        for (GameObject* o : t.world->sceneObjects()) n += o->name() == "Splash";
        return n - 1; // the original
    }
};

} // namespace

TEST(RopeAnchorWiggle, SetUpDrawsTheFlightAndFindsTheRopeAbove) {
    Cable c;
    EXPECT_EQ(c.wiggle->rope.get(), c.line->getComponent<plat::LineRenderer>());
    EXPECT_FLOAT_EQ(c.wiggle->SnapDelay, 3.f); // 0 reads as 3
    EXPECT_GE(c.wiggle->moveDuration, 0.7f);
    EXPECT_LE(c.wiggle->moveDuration, 0.9f);
    EXPECT_NE(c.wiggle->ropeMat, c.paint); // its own copy, so the fade touches no other cable

    Cable m({}, false);
    m.wiggle->MoveMinMax = true;
    m.wiggle->moveDurationMin = 2.f;
    m.wiggle->moveDurationMAX = 2.5f;
    m.line->setActive(true);
    m.run(0.02);
    EXPECT_GE(m.wiggle->moveDuration, 2.f);
    EXPECT_LE(m.wiggle->moveDuration, 2.5f);
}

TEST(RopeAnchorWiggle, SnapsOnceAndFliesItsEndToWhereTheAnchorWas) {
    // Draws: moveDuration 0.8; snap clip and volume, wait 1 s (of SnapDelay 3); wire clip and volume.
    Cable c({0.8, 0, 0.5, 1.0, 0, 0.7});
    c.run(5.5);
    ASSERT_TRUE(c.rope->frozen());
    c.wiggle->StartWiggleMove();
    EXPECT_FALSE(c.rope->frozen()); // the snap sets the rope free
    EXPECT_EQ(c.played("snap"), 1);
    c.wiggle->StartWiggleMove(); // the second call (funnel after an ocean snap) does nothing
    EXPECT_EQ(c.played("snap"), 1);
    c.run(0.98);
    EXPECT_EQ(c.played("wire"), 0);
    EXPECT_EQ(c.loose->transform().position(), Vec3(0.f, 0.3f, 0.f));
    c.run(0.04);
    EXPECT_EQ(c.played("wire"), 1);
    ASSERT_TRUE(c.wiggle->flying());
    c.anchor->transform().setPosition(Vec3(5.f, 5.f, 5.f)); // the anchor moves: the end still lands on the old place
    c.run(0.4);
    const Vec3 mid = c.loose->transform().position();
    EXPECT_GT(mid.x, 0.3f); // half way there
    EXPECT_LT(mid.x, 0.8f);
    EXPECT_FLOAT_EQ(c.ropeAlpha(), 1.f);
    c.run(0.3); // past 0.8 of the flight: fading
    EXPECT_LT(c.ropeAlpha(), 1.f);
    c.run(0.1); // landed (0.78 s after the wire), the rope not yet gone
    EXPECT_FALSE(c.wiggle->flying());
    EXPECT_EQ(c.loose->transform().position(), Vec3(1.f, 0.1f, 0.f));
    EXPECT_FLOAT_EQ(c.ropeAlpha(), 0.f);
    c.run(0.12);
    EXPECT_EQ(c.t.world->find("Cable"), nullptr);     // the rope (with this marker) goes 0.1 s after the flight
    EXPECT_NE(c.t.world->find("Loose end"), nullptr); // the loose end stays without DesOneSide
}

TEST(RopeAnchorWiggle, TheSplashComesAFifthOfASecondAfterTheWireAtTheAnchorOnTheSea) {
    Cable c({0.8, 0, 0.5, 0.0, 0, 0.7});
    c.wiggle->StartWiggleMove();
    c.run(0.16);
    EXPECT_EQ(c.splashes(), 0);
    c.run(0.08);
    ASSERT_EQ(c.splashes(), 1);
    for (GameObject* o : c.t.world->sceneObjects())
        if (o->name() == "Splash" && o != c.splash) { EXPECT_EQ(o->transform().position(), Vec3(1.f, -0.06f, 0.f)); }
}

TEST(RopeAnchorWiggle, TheWigglePushesTheEndSidewaysAcrossItsPath) {
    Cable c;
    c.wiggle->SnapDelay = 0.f;
    c.wiggle->moveDuration = 2.f;
    c.wiggle->StartWiggleMove();
    float most = 0.f;
    for (int i = 0; i < 90; ++i) {
        c.run(0.02);
        most = std::max(most, std::abs(c.loose->transform().position().z)); // the path runs along x and down
    }
    EXPECT_GT(most, 0.05f);
    EXPECT_LE(most, 0.3f + 1e-4f);
}

TEST(RopeAnchorWiggle, NoBreakHoldsWholeSecondsLonger) {
    // Draws: moveDuration 0.8; snap clip and volume; NoBreak wait 3 s; the random wait 0.5 s; wire.
    Cable c({0.8, 0, 0.5, 3.0, 0.5, 0, 0.7});
    c.wiggle->NoBreak = true;
    c.wiggle->StartWiggleMove();
    c.run(3.46);
    EXPECT_EQ(c.played("wire"), 0);
    c.run(0.06);
    EXPECT_EQ(c.played("wire"), 1);
}

TEST(RopeAnchorWiggle, TheSeaSetsTheRopeFreeCreaksAndSnapsTwelveToFourteenSecondsLater) {
    // Draws: moveDuration 0.8; the snap delay 13 s; the creak clip and volume.
    Cable c({0.8, 13.0, 0, 0.9});
    c.run(5.5);
    c.wiggle->OceanWiggleMove();
    EXPECT_FALSE(c.rope->frozen());
    EXPECT_EQ(c.played("creak"), 1);
    c.run(12.9);
    EXPECT_EQ(c.played("snap"), 0);
    EXPECT_FALSE(c.rope->frozen()); // the free rope keeps simulating meanwhile
    c.run(0.2);
    EXPECT_EQ(c.played("snap"), 1);
}

TEST(RopeAnchorWiggle, AFlightOfNoLengthLandsAtOnceAndMissingPartsAreSkipped) {
    Cable c({0.8, 0, 0.5, 0.0, 0, 0.7});
    c.wiggle->moveDuration = 0.f;
    c.wiggle->StartWiggleMove();
    c.run(0.02);
    EXPECT_EQ(c.loose->transform().position(), Vec3(1.f, 0.1f, 0.f));

    // Before its first frame and without a rope, a snap only plays its sounds.
    test::GameWorld t;
    GameObject& lone = t.world->createObject("Lone marker");
    auto& w = lone.addComponent<RopeAnchorWiggle>();
    w.StartWiggleMove();
    t.frames(200, kFrame);
    EXPECT_FALSE(w.Once);
    EXPECT_FALSE(w.flying());
    w.OceanWiggleMove();
    w.RopeSplash();
}

TEST(RopeAnchorWiggle, ASnapBeforeTheFirstFrameStillFreesTheRopeAbove) {
    Cable c({}, false);
    c.line->setActive(true); // created, not yet started
    c.wiggle->StartWiggleMove();
    EXPECT_EQ(c.wiggle->rope.get(), c.line->getComponent<plat::LineRenderer>());
    EXPECT_TRUE(c.rope->simulateRope);
}
