// Colour grading at the start of the free sinking: saturation eases from -120 to its look's value over
// 10 s with a smooth step, post exposure and the sunset hue shift are set, and other scenes are left alone.
#include "platform/GameObject.h"
#include "platform/Settings.h"
#include "platform/Volume.h"
#include "platform/World.h"
#include "support/GameWorld.h"
#include "world/SaturationLerp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Grade {
    test::GameWorld t;
    plat::ColorAdjustments* ca = nullptr;
    SaturationLerp* lerp = nullptr;
    Grade(const std::string& scene, const std::string& stored, bool withAdjustments = true) {
        t.world->settings().setString("TimeOfDay", stored);
        std::string profile = withAdjustments ? R"("colorAdjustments": {"saturation": 0, "postExposure": 0})"
                                              : R"("bloom": {"intensity": 0.2})";
        std::string json = R"({"assets": [{"name": "G", "type": "volumeProfile", )" + profile + R"(}],
          "objects": [{"name": "Global Volume", "id": "v", "components": [{"type": "Volume", "fields": {"profile": "G"}},
            {"type": "SaturationLerp", "fields": {"volume": "v"}}]}]})";
        std::string err;
        EXPECT_TRUE(t.loadText(json, &err, scene)) << err;
        lerp = t.world->findComponent<SaturationLerp>();
        auto* v = t.world->findComponent<plat::Volume>();
        ca = v->profile->tryGetColorAdjustments();
        t.frames(1, 0.1);
    }
};

TEST(SaturationLerp, TheFreeSinkingAtSunsetEasesToMinusTwentyWithAHueShift) {
    Grade g("NorvessaSINK", "SunSet#1");
    EXPECT_FLOAT_EQ(g.ca->saturation.value, -120.f);
    EXPECT_FLOAT_EQ(g.ca->postExposure.value, 0.36f);
    EXPECT_TRUE(g.ca->hueShift.overrideState);
    EXPECT_FLOAT_EQ(g.ca->hueShift.value, -7.f);
    g.t.frames(50, 0.1);                             // 5 s in: halfway along the smooth step
    EXPECT_NEAR(g.ca->saturation.value, -70.f, 2.f); // within a frame of the middle
    g.t.frames(60, 0.1);
    EXPECT_FLOAT_EQ(g.ca->saturation.value, -20.f);
    EXPECT_FALSE(g.lerp->enabled());
}

TEST(SaturationLerp, EndValuesPerSceneAndNothingElsewhere) {
    {
        Grade g("NorvessaSINK", "NightSet#3");
        g.t.frames(120, 0.1);
        EXPECT_FLOAT_EQ(g.ca->saturation.value, -18.f);
        EXPECT_FALSE(g.ca->hueShift.overrideState);
    }
    {
        Grade g("NorvessaICE2pack", "");
        EXPECT_FLOAT_EQ(g.ca->postExposure.value, 0.15f);
        g.t.frames(120, 0.1);
        EXPECT_FLOAT_EQ(g.ca->saturation.value, -14.f);
    }
    {
        Grade g("NorvessaICE1fenmarra2", "");
        g.t.frames(20, 0.1);
        EXPECT_FLOAT_EQ(g.ca->saturation.value, 0.f);
        EXPECT_FLOAT_EQ(g.ca->postExposure.value, 0.f);
    }
    {
        Grade g("NorvessaSINK", "", false); // a profile without colour adjustments
        EXPECT_EQ(g.ca, nullptr);
        g.t.frames(20, 0.1);
    }
}

} // namespace
