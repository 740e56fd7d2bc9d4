// The free sinking's look as the player sets it: the reflection level picks the low or the planar
// reflection, the stored time of day gives three looks, and blob shadows lie under walkers only at night.
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/RenderSettings.h"
#include "platform/Settings.h"
#include "platform/World.h"
#include "platform/backend/bullet/PhysicsBullet.h"
#include "support/GameWorld.h"
#include "world/DynamicShaddow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The fixture stores the player's choices for reflection, time of day and shadows, then loads the
// sinking scene, so the scene starts up with those choices already made. Each test runs the scene
// for some seconds and reads what it chose: which objects are active, the global mirror texture,
// the fog colour or the blob shadow pool. A fresh world is built for each setting, so nothing
// carries over between cases.
struct Sink {
    test::GameWorld t;
    Sink(int reflection, const std::string& timeOfDay, int shadows = 2) {
        plat::SettingsStore& s = t.world->settings();
        s.setInt("ReflectionLevel#", reflection);
        s.setString("TimeOfDay", timeOfDay);
        s.setInt("ShadowLevel#", shadows);
        t.world->setPhysics(std::make_unique<plat::PhysicsBullet>());
        t.world->random().setSeed(1);
        std::string err;
        EXPECT_TRUE(t.world->loadScene("NorvessaSINK", &err)) << err;
    }
    // Sixty frames make a second, and adding 0.5 before the cast rounds to the nearest whole
    // frame: 12 s gives 720.
    void seconds(double s) { t.frames(static_cast<int>(s * 60 + 0.5)); }
    // The first object of that name decides, and its parents must be active too. A name that is
    // not found counts as inactive.
    bool active(const char* name) const {
        for (plat::GameObject* o : t.world->sceneObjects())
            if (o->name() == name) return o->activeInHierarchy();
        return false;
    }
    // The texture is null unless the planar reflection has published one, so its presence tells
    // that reflection apart from the low one.
    std::shared_ptr<plat::Texture> mirror() const {
        return t.world->renderer().globalTexture("_PlanarReflectionsTex1");
    }
};

TEST(LookScene, TheReflectionLevelPicksTheLowOrThePlanarReflection) {
    struct Case {
        int level;
        bool low, planar;
    };
    // The two reflections exclude each other: level 0 has neither, 1 the low one and 2 the planar
    // one.
    for (Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}}) {
        SCOPED_TRACE(c.level);
        Sink s(c.level, "DaySet#2");
        s.seconds(1);
        EXPECT_EQ(s.active("HullNorvess.Reflection.Control"), c.low);
        EXPECT_EQ(s.active("Reflection Render"), c.low);
        EXPECT_EQ(s.active("REFLECTION.MAX"), c.planar);
        EXPECT_EQ(s.mirror() != nullptr, c.planar);
    }
}

TEST(LookScene, DaySunsetAndNightLookDifferent) {
    std::vector<plat::Color> fogs;
    for (const char* tod : {"DaySet#2", "SunSet#1", "NightSet#3"}) {
        // Reflection level 0 is used for each look, so the time of day is the one setting that
        // differs.
        Sink s(0, tod);
        s.seconds(12);
        fogs.push_back(s.t.world->renderer().settings().fogColor);
        EXPECT_EQ(s.t.world->find("Text (Scene Intro)") != nullptr, true);
    }
    // All three pairs are compared, because two unequal neighbours do not rule out that the first
    // and last are the same.
    EXPECT_NE(fogs[0], fogs[1]);
    EXPECT_NE(fogs[1], fogs[2]);
    EXPECT_NE(fogs[0], fogs[2]);
}

TEST(LookScene, BlobShadowsLieUnderWalkersNearLitPortLightsAtNightOnly) {
    auto shownShadows = [](const char* tod) {
        // Shadow level 1 is set for both runs, so a count of 0 by day comes from the time of day
        // and not from the player's preference.
        Sink s(0, tod, 1);
        s.seconds(8);
        auto* blobs = s.t.world->findComponent<DynamicShaddow>();
        EXPECT_NE(blobs, nullptr);
        int n = 0;
        for (auto& b : blobs->Pool()) n += b && b->activeSelf();
        return n;
    };
    EXPECT_GT(shownShadows("NightSet#3"), 0);
    EXPECT_EQ(shownShadows("DaySet#2"), 0);
}

} // namespace
