// The post-processing volume on screen: bloom brightens only around what is above its threshold, and
// saturation -100 leaves the picture grey.
#include "support/GlWorld.h"

#include "platform/Volume.h"

using plat::Color;

namespace {

class VolumePicture : public test::GlWorld {
protected:
    plat::VolumeProfile& volume() {
        auto& o = t.world->createObject("Global Volume");
        auto& v = o.addComponent<plat::Volume>();
        v.profile = std::make_shared<plat::VolumeProfile>();
        return *v.profile;
    }
};

} // namespace

TEST_F(VolumePicture, BloomBrightensOnlyAroundWhatIsAboveItsThreshold) {
    auto quad = plat::Mesh::quad();
    thing("Bright", quad, {-1.2f, 1, 0}, Color::white, "Unlit");
    thing("Dim", quad, {1.2f, 1, 0}, {0.5f, 0.5f, 0.5f, 1.f}, "Unlit");
    auto [bx, by] = onScreen({-1.2f, 1, 0});
    auto [dx, dy] = onScreen({1.2f, 1, 0});
    int margin = 0;
    { // just outside each quad's edge (a unit quad is 1 wide: half of it plus a little)
        auto [ex, ey] = onScreen({-1.2f + 0.55f, 1, 0});
        margin = ex - bx;
    }
    plat::Pixels before = shoot();
    auto& p = volume();
    p.bloom = std::make_unique<plat::Bloom>();
    p.bloom->threshold.set(0.8f);
    p.bloom->intensity.set(2.f);
    plat::Pixels after = shoot();
    float glowBright = test::brightness(after.pixel(bx + margin, by)) - test::brightness(before.pixel(bx + margin, by));
    float glowDim = test::brightness(after.pixel(dx - margin, dy)) - test::brightness(before.pixel(dx - margin, dy));
    EXPECT_GT(glowBright, 0.05f);
    EXPECT_LT(std::abs(glowDim), 0.01f);
    // The dim quad itself keeps its grey.
    EXPECT_NEAR(after.pixel(dx, dy).r, before.pixel(dx, dy).r, 0.01f);
}

TEST_F(VolumePicture, SaturationMinusHundredGivesGreyAndHueShiftTurnsColours) {
    thing("Red", plat::Mesh::quad(), {0, 1, 0}, {0.9f, 0.1f, 0.1f, 1.f}, "Unlit");
    auto [x, y] = onScreen({0, 1, 0});
    auto& p = volume();
    p.colorAdjustments = std::make_unique<plat::ColorAdjustments>();
    p.colorAdjustments->saturation.set(-100.f);
    Color grey = shoot().pixel(x, y);
    EXPECT_NEAR(grey.r, grey.g, 0.02f);
    EXPECT_NEAR(grey.g, grey.b, 0.02f);
    EXPECT_GT(grey.r, 0.15f);
    p.colorAdjustments->saturation.Override(false);
    p.colorAdjustments->hueShift.set(120.f); // red turns green
    Color turned = shoot().pixel(x, y);
    EXPECT_GT(turned.g, turned.r + 0.5f);
    p.colorAdjustments->hueShift.Override(false);
    p.colorAdjustments->postExposure.set(-1.f); // one stop darker
    EXPECT_NEAR(shoot().pixel(x, y).r, 0.45f, 0.03f);
}
