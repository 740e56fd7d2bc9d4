// Decals on the mountain: one downward ray a second or so after the spawner appears, gated by the nearest
// marker and the pressure; decals where a body first touches the mountain.
#include "volcano/MountainDecalSpawner.h"

#include "volcano/CheckDirection.h"
#include "volcano/DebrisFixture.h"
#include "volcano/VolcanoControl.h"

#include <gtest/gtest.h>

using plat::GameObject;
using plat::Vec3;
using volcano_test::at;
using volcano_test::Debris;

namespace {

// Sets up a mountain, a fixed ray hit and a decal template, then watches when a spawner leaves a
// decal. The spawner waits out a random delay and tries once; the hit object's tag, the nearest
// "DirPoint" marker and the controller's pressure decide the outcome. The last test uses the
// contact-driven spawner instead, which needs neither a ray nor a delay. The ray's answer is set
// by hand, so the spawner's own position does not change the hit point.
struct Slope : Debris {
    GameObject* mountain = nullptr;
    VolcanoControl* vc = nullptr;
    GameObject* decal = nullptr;

    explicit Slope(bool controller = true, const char* tag = "Mountain") {
        mountain = &object("Mountain", {}, tag);
        if (controller) {
            vc = &mountain->addComponent<VolcanoControl>();
            // Disabled so that the controller does not run its own updates and the pressure a test
            // writes to `Delayer` stays put.
            vc->setEnabled(false);
        }
        GameObject& face = object("Face");
        face.transform().setParent(&mountain->transform());
        t.rays->target = &face; // the ray hits a child collider of the mountain
        t.rays->point = {0.f, 1.f, 0.f};
        // The face carries the mountain's tag as well, since it is the object the ray reports.
        face.setTag(tag);
        decal = &makeTemplate("Decal");
        GameObject& aim = t.world->createObject("Aim");
        // This child is part of the template, so each copied decal brings its own CheckDirection
        // for the spawner to aim.
        aim.transform().setParent(&decal->transform());
        aim.addComponent<CheckDirection>();
    }
    /// Starts a spawner at `where` and runs until it has tried.
    MountainDecalSpawner& spawner(Vec3 where, bool shortTime = false) {
        // No frame is stepped in here, so the template and `ShortTime` are in place before the
        // spawner's first frame; the caller then runs the delay.
        GameObject& o = object("Spawner", where);
        auto& s = o.addComponent<MountainDecalSpawner>();
        s.decalTemplate = {decal};
        s.ShortTime = shortTime;
        return s;
    }
};

} // namespace

TEST(MountainDecalSpawner, TheNearestMarkerAndThePressureGateTheDecal) {
    struct Case {
        const char* marker;
        float pressure;
        Vec3 markerAt;
        bool decal;
    };
    // The hit point is (0, 1, 0). "Center" takes a decal at pressure 100 but not at 330.
    // "DirPoint1" is the reverse: it needs 330, since 329 fails, and some distance from the hit,
    // since 0.3 passes while 0.2 fails even at 400. "DirPoint7" takes one at zero pressure.
    for (Case c : {Case{"Center", 100.f, {0.f, 1.f, 0.f}, true}, Case{"Center", 330.f, {0.f, 1.f, 0.f}, false},
                   Case{"DirPoint1", 330.f, {0.3f, 1.f, 0.f}, true}, Case{"DirPoint1", 329.f, {0.3f, 1.f, 0.f}, false},
                   Case{"DirPoint1", 400.f, {0.2f, 1.f, 0.f}, false}, Case{"DirPoint7", 0.f, {0.f, 1.f, 0.f}, true}}) {
        Slope s;
        s.vc->Delayer = c.pressure;
        s.object(c.marker, c.markerAt, "DirPoint");
        s.object("Far", {50.f, 0.f, 0.f}, "DirPoint");
        // The draw is the delay in seconds. In whole frames the checks come at about 1.46 s and
        // 1.56 s, on either side of 1.5.
        s.script({1.5});
        auto& sp = s.spawner({0.f, 5.f, 0.f});
        s.runFor(1.45);
        EXPECT_EQ(s.count("Decal"), 0);
        s.runFor(0.1);
        EXPECT_EQ(s.count("Decal"), c.decal ? 1 : 0) << c.marker << " " << c.pressure;
        // The single try is used up even when the gate refuses the decal.
        EXPECT_FALSE(sp.Once);
        EXPECT_EQ(sp.closest->name(), c.marker);
        if (c.decal) {
            GameObject* d = s.first("Decal");
            EXPECT_EQ(d->transform().position(), Vec3(0.f, 1.f, 0.f));
            EXPECT_NEAR(d->transform().forward().y, -1.f, 1e-5f); // into the ground
            // The copy's aim must point at the marker that was nearest to this spawner.
            EXPECT_EQ(d->getComponentInChildren<CheckDirection>()->target.get(), &sp.closest->transform());
        }
    }
}

TEST(MountainDecalSpawner, WithoutMarkersAnySpotTakesADecalAndWithoutAControllerTheUpperMarkerNone) {
    {
        Slope s;
        s.spawner({0.f, 5.f, 0.f});
        // No draw is scripted here, so the run is long enough for the spawner's longest wait.
        s.runFor(5.1);
        EXPECT_EQ(s.count("Decal"), 1);
    }
    {
        Slope s(false);
        // At 2 units the marker is well beyond the 0.3 that passes above, so the missing pressure
        // is what refuses the decal.
        s.object("DirPoint1", {2.f, 1.f, 0.f}, "DirPoint");
        s.spawner({0.f, 5.f, 0.f});
        s.runFor(5.1);
        EXPECT_EQ(s.count("Decal"), 0);
    }
    {
        Slope s(true, "Untagged"); // not the mountain
        s.spawner({0.f, 5.f, 0.f});
        s.runFor(5.1);
        EXPECT_EQ(s.count("Decal"), 0);
    }
}

TEST(MountainDecalSpawner, AShortTimeSpawnerTriesWithinFourSeconds) {
    Slope s;
    // A draw far above the range stands for the longest wait, which is 4 s with `ShortTime`; the
    // checks fall at about 3.96 s and 4.06 s.
    s.script({1000});
    s.spawner({0.f, 5.f, 0.f}, true);
    s.runFor(3.95);
    EXPECT_EQ(s.count("Decal"), 0);
    s.runFor(0.1);
    EXPECT_EQ(s.count("Decal"), 1);
}

TEST(DecalSpawner, MarksEachPointOfItsFirstMountainContactOnly) {
    Debris d;
    GameObject& mountain = d.object("Mountain", {}, "Mountain");
    GameObject& ground = d.object("Ground");
    GameObject& decal = d.makeTemplate("Decal");
    GameObject& rock = d.object("Rock");
    auto& ds = rock.addComponent<DecalSpawner>();
    ds.decalTemplate = {&decal};
    d.touch(rock, ground, {at({1.f, 0.f, 0.f})});
    // Touching something other than the mountain must not use up the one chance.
    EXPECT_TRUE(ds.Once);
    d.touch(rock, mountain, {at({1.f, 0.f, 0.f}), at({2.f, 0.f, 0.f}, {1.f, 0.f, 0.f})});
    d.touch(rock, mountain, {at({3.f, 0.f, 0.f})});
    // The two points of the first mountain contact give two decals; the ground before it and the
    // later contact add none. No frame has run, so they are made during the contact itself.
    ASSERT_EQ(d.count("Decal"), 2);
    EXPECT_FALSE(ds.Once);
}
