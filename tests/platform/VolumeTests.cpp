// Blending the post-processing volumes' overrides, and profiles read from scene data.
#include "support/TestWorld.h"

#include "platform/PlatformTypes.h"
#include "platform/Volume.h"

#include <gtest/gtest.h>

using plat::Volume;
using plat::VolumeProfile;

namespace {

// The profile overrides nothing but saturation. With `on` false the value is still stored, yet the
// blend has to pass over it.
std::shared_ptr<VolumeProfile> grading(float saturation, bool on = true) {
    auto p = std::make_shared<VolumeProfile>();
    p->colorAdjustments = std::make_unique<plat::ColorAdjustments>();
    p->colorAdjustments->saturation = {on, saturation};
    return p;
}

} // namespace

TEST(Volume, OverridesBlendByWeightInRisingPriorityAndSwitchedOffValuesStay) {
    Volume low, high;
    // The volumes are handed over as {&high, &low}, so the result shows that priority decides the
    // order, not the place in the list. The low one sets -100, then weight 0.5 moves it half of
    // the 150 toward 50: -100 + 75 = -25.
    low.profile = grading(-100.f), high.profile = grading(50.f);
    low.priority = 0, high.priority = 1, high.weight = 0.5f;
    // -100, then halfway toward 50.
    EXPECT_FLOAT_EQ(Volume::blend({&high, &low}).saturation, -25.f);
    high.profile->colorAdjustments->saturation.Override(false);
    EXPECT_FLOAT_EQ(Volume::blend({&high, &low}).saturation, -100.f);
    // The high volume's only override is already off, and a volume that is not global adds nothing
    // here, so no effect is left to report.
    low.isGlobal = false;
    EXPECT_FALSE(Volume::blend({&high, &low}).any());
    // Below -100 the picture is simply grey.
    low.isGlobal = true;
    // The value is held to the lower limit in the blend, not in the profile: -120 goes in and -100
    // comes out.
    low.profile->colorAdjustments->saturation.value = -120.f;
    EXPECT_FLOAT_EQ(Volume::blend({&low}).saturation, -100.f);
    EXPECT_FALSE(Volume::blend({nullptr}).any());
}

TEST(Volume, SceneDataDeclaresProfilesWithOverrideSwitches) {
    test::TestWorld t;
    t.watch.allow("unknown key 'glow'");
    plat::registerRenderTypes(t.types, t.world->sceneLibrary().decoders());
    std::string err;
    ASSERT_TRUE(t.loadText(R"({"assets": [{"name": "Look", "type": "volumeProfile",
        "bloom": {"threshold": {"value": 0.7, "override": false}, "intensity": 1.5},
        "colorAdjustments": {"saturation": -20, "postExposure": 0.36}}],
      "objects": [{"name": "Global Volume", "components": [{"type": "Volume", "fields": {"profile": "Look", "weight": 1}}]}]})",
                           &err))
        << err;
    auto* v = t.world->find("Global Volume")->getComponent<Volume>();
    ASSERT_TRUE(v && v->profile);
    plat::Bloom* b = v->profile->tryGetBloom();
    ASSERT_TRUE(b);
    // The object form carries its own switch, while a bare number such as the intensity's 1.5
    // switches the override on.
    EXPECT_FALSE(b->threshold.overrideState);
    EXPECT_FLOAT_EQ(b->threshold.value, 0.7f);
    EXPECT_TRUE(b->intensity.overrideState);
    plat::PostEffects fx = Volume::blend({v});
    // The profile holds 0.7, but its switch is off, so the blend keeps the default 0.9.
    EXPECT_FLOAT_EQ(fx.bloomThreshold, 0.9f);
    EXPECT_FLOAT_EQ(fx.bloomIntensity, 1.5f);
    EXPECT_FLOAT_EQ(fx.saturation, -20.f);
    EXPECT_FLOAT_EQ(fx.postExposure, 0.36f);
    EXPECT_FLOAT_EQ(fx.hueShift, 0.f);

    EXPECT_FALSE(t.loadText(R"({"assets": [{"name": "Bad", "type": "volumeProfile", "bloom": {"glow": 1}}]})", &err));
    EXPECT_NE(err.find("unknown key 'glow'"), std::string::npos) << err;
}
