// A lifeboat's rope line after the release: the run of one end to the other, the sway, the fade and removal.
#include "people/RopeControl.h"
#include "platform/GameObject.h"
#include "platform/LineRenderer.h"
#include "platform/Material.h"
#include "platform/World.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using plat::GameObject;
using plat::Vec3;

namespace {

// Drives a rope control in fixed steps and checks travel, sway, fade and removal against
// hand-worked times. The fixture builds two free ends and a line object whose control starts
// disabled. Each test adjusts the fields first, then releases the control and advances the frames.
// The ends are separate objects, so their positions can be read independently of the line.
constexpr double kFrame = 0.02;

struct DavitRope {
    test::GameWorld t;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    GameObject* line = nullptr;
    RopeControl* control = nullptr;
    plat::LineRenderer* renderer = nullptr;

    // The fixed seed comes first so that the random draws repeat from run to run. Without a line
    // the renderer stays null, and alpha() must not be called. The paint starts at alpha 0.8, the
    // level the fade is measured against.
    explicit DavitRope(Vec3 from, Vec3 to, bool withLine = true) {
        t.world->random().setSeed(3);
        plat::World& w = *t.world;
        a = &w.createObject("Rope end A");
        a->transform().setPosition(from);
        b = &w.createObject("Rope end B");
        b->transform().setPosition(to);
        line = &w.createObject("Davit rope");
        if (withLine) {
            renderer = &line->addComponent<plat::LineRenderer>();
            auto paint = std::make_shared<plat::Material>("Unlit");
            paint->setColor(plat::Color(0.9f, 0.8f, 0.6f, 0.8f));
            renderer->setSharedMaterial(paint);
        }
        control = &line->addComponent<RopeControl>();
        control->setEnabled(false); // off in the scene until the boat is released
        control->objectA = a->transform();
        control->objectB = b->transform();
    }
    void release() { control->setEnabled(true); }
    // Adding 0.5 rounds to the nearest frame, so a quotient just under a whole number does not
    // lose one: 0.7 s gives 35 frames.
    void run(double seconds) { t.frames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }
    float alpha() const { return renderer->material()->color().a; }
};

} // namespace

TEST(RopeControl, RunsItsEndToTheOtherSwayingThenFadesAndGoes) {
    DavitRope r(Vec3(0.f, 0.3f, 0.f), Vec3(0.f, -0.05f, 1.f));
    r.control->moveSpeed = 0.5f;
    r.control->maxWiggleAmplitude = 0.002f;
    r.run(0.5);
    EXPECT_EQ(r.a->transform().position(), Vec3(0.f, 0.3f, 0.f)); // nothing before the release
    r.release();
    r.run(0.02);
    EXPECT_NEAR(r.control->runLength(), std::sqrt(0.35f * 0.35f + 1.f), 1e-5f);
    EXPECT_GE(r.control->stopDistance, 0.11f - 1e-6f);
    EXPECT_LE(r.control->stopDistance, 0.13f + 1e-6f);
    float sway = 0.f;
    for (int i = 0; i < 60; ++i) {
        r.run(0.02);
        sway = std::max(sway, std::abs(r.a->transform().position().x)); // the run is in the y-z plane
    }
    EXPECT_GT(sway, 0.f);
    // After 61 frames, 1.22 s, the end has covered about 0.61 of 1.06, so some 0.45 remains, well
    // over the stop distance.
    EXPECT_FALSE(r.control->fading());
    // The cap of 200 frames, 4 s, ends the loop if the fade never starts, and the assertion after
    // it then fails.
    int frames = 0;
    while (!r.control->fading() && frames++ < 200) r.run(0.02);
    ASSERT_TRUE(r.control->fading());
    // With a stop distance near 0.12, (1.06 - 0.12) / 0.5 gives about 1.88 s.
    EXPECT_NEAR(1.22 + frames * 0.02, 1.9, 0.15); // 1.06 at 0.5 a second, less the stop distance
    EXPECT_LE(plat::distance(r.a->transform().position(), r.b->transform().position()), r.control->stopDistance);
    EXPECT_EQ(r.b->transform().position(), Vec3(0.f, -0.05f, 1.f)); // only A moves
    r.run(0.7);
    EXPECT_LT(r.alpha(), 0.8f);
    EXPECT_GT(r.alpha(), 0.f);
    // This brings the fade to 1.46 s, just short of its 1.5 s, so the line must still exist; the
    // next 0.1 s passes the end.
    r.run(0.76);
    EXPECT_NE(r.t.world->find("Davit rope"), nullptr);
    r.run(0.1);
    EXPECT_EQ(r.t.world->find("Davit rope"), nullptr); // gone after its 1.5 s fade
}

TEST(RopeControl, EndsThatStartCloseFadeAtOnceAndGoAfterTheFadeTime) {
    // The gap of 0.05 is below the smallest stop distance of 0.11, so the first frame already
    // counts as arrival.
    DavitRope r(Vec3(0.f), Vec3(0.f, 0.05f, 0.f));
    r.control->moveAtoB = false;
    r.release();
    r.run(0.02);
    EXPECT_TRUE(r.control->fading());
    r.run(1.4);
    EXPECT_NE(r.t.world->find("Davit rope"), nullptr);
    r.run(0.2);
    EXPECT_EQ(r.t.world->find("Davit rope"), nullptr);
}

TEST(RopeControl, EndsThatStartTogetherAndPartLaterRunWithoutSway) {
    DavitRope r(Vec3(0.f), Vec3(0.f));
    r.release();
    r.run(0.02); // no run length: it would fade, so move the goal away first
    r.b->transform().setPosition(Vec3(0.f, 0.f, 1.f));
    // A rope without a line does not fade, so it is still able to travel once its goal moves away.
    DavitRope s(Vec3(0.f), Vec3(0.f), false);
    s.release();
    s.run(0.02);
    // Moved only after the first frame, when the run length has already been taken as zero.
    s.b->transform().setPosition(Vec3(0.f, 0.f, 1.f));
    s.run(0.2);
    const Vec3 p = s.a->transform().position();
    // Dividing by a zero run length would give a position that is not finite.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
    EXPECT_FLOAT_EQ(p.x, 0.f); // no sway without a run length
    EXPECT_GT(p.z, 0.3f);      // but it travels
}

TEST(RopeControl, WithoutALineItTravelsButNeverFades) {
    DavitRope r(Vec3(0.f), Vec3(0.f, 0.f, 0.3f), false);
    r.release();
    r.run(3.0);
    EXPECT_LE(plat::distance(r.a->transform().position(), r.b->transform().position()), r.control->stopDistance);
    EXPECT_FALSE(r.control->fading());
    EXPECT_NE(r.t.world->find("Davit rope"), nullptr);
}

TEST(RopeControl, AMissingEndIsAnErrorAndItStaysOff) {
    DavitRope r(Vec3(0.f), Vec3(0.f, 0.f, 1.f));
    r.t.watch.allow("Please assign both ObjectA and ObjectB.");
    // The end is cleared while the control is still disabled, so the release itself meets the
    // missing reference.
    r.control->objectB = nullptr;
    r.release();
    r.run(0.1);
    EXPECT_TRUE(r.t.log.contains("Please assign both ObjectA and ObjectB."));
    EXPECT_FALSE(r.control->enabled());
    EXPECT_EQ(r.a->transform().position(), Vec3(0.f));
}
