// Texture scrolling, the clear ball trail and the late vapour trails.
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/TrailRenderer.h"
#include "support/EffectsWorld.h"
#include "world/BallTrails.h"
#include "world/ScrollSpec.h"
#include "world/ScrollTexture.h"
#include "world/VaperSpawn.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs four small visual components in a simulated world and checks what they change on materials
// and trail renderers. Each test adds the component to an object, activates it, advances time and
// reads the result back from the renderer. This helper supplies a renderer with one material that
// has the named texture property; the texture is null because the tests look only at the offset.
plat::MeshRenderer& textured(plat::GameObject& o, const char* property) {
    auto& r = o.addComponent<plat::MeshRenderer>();
    auto m = std::make_shared<plat::Material>();
    m->setTexture(property, nullptr);
    r.materials = {m};
    return r;
}

} // namespace

TEST(ScrollSpec, SlidesTheBaseMapAtItsOwnSpeedWhateverTheSceneSays) {
    test::EffectsWorld t;
    plat::GameObject& o = t.object("Sheen");
    auto& r = textured(o, "_BaseMap");
    // Taken before activation, so it still points to the original material once the renderer has
    // its own copy.
    auto shared = r.sharedMaterial();
    o.addComponent<ScrollSpec>().speed = 5.f;
    o.setActive(true);
    t.seconds(10);
    // The speed of 5 set above has no effect: 10 s at 0.0002 per second gives 0.002.
    EXPECT_NEAR(r.material()->getTextureOffset("_BaseMap").y, 0.0002f * 10, 1e-5f);
    EXPECT_EQ(shared->getTextureOffset("_BaseMap"), plat::Vec2(0.f)) << "its own material copy only";
}

TEST(ScrollTexture, SlidesTheMainTextureWithGameTime) {
    test::EffectsWorld t;
    plat::GameObject& o = t.object("River");
    auto& r = textured(o, "_MainTex");
    o.addComponent<ScrollTexture>().ss = 1.f;
    o.setActive(true);
    t.seconds(5);
    // With ss at 1 the rate is 0.004 per second, about 0.02 after 5 s.
    EXPECT_NEAR(r.material()->getTextureOffset("_MainTex").y, 0.004f * static_cast<float>(t.now()), 1e-4f);
}

TEST(BallTrails, TheTrailIsClearFromTheFirstStep) {
    test::EffectsWorld t;
    plat::GameObject& o = t.object("Lava ball");
    auto& trail = o.addComponent<plat::TrailRenderer>();
    o.addComponent<BallTrails>();
    o.setActive(true);
    t.frames(1, test::EffectsWorld::kFrame);
    EXPECT_LE(trail.startColor.a, 0.f);
    EXPECT_LE(trail.endColor.a, 0.f);
    EXPECT_EQ(trail.startColor.r, 1.f);
}

TEST(VaperSpawn, SwitchesItsTrailsOn40SecondsAfterStart) {
    test::EffectsWorld t;
    plat::GameObject& v1 = t.world->createObject("Vapour 1");
    auto& t1 = v1.addComponent<plat::TrailRenderer>();
    t1.setEnabled(false);
    plat::GameObject& o = t.object("Wing");
    auto& spawn = o.addComponent<VaperSpawn>();
    spawn.Vap1 = v1; // Vap2 left unset: skipped
    o.setActive(true);
    // The two checks, at 39.9 and 40.1 s, bracket the switch.
    t.seconds(39.9);
    EXPECT_FALSE(t1.enabled());
    t.seconds(0.2);
    EXPECT_TRUE(t1.enabled());
}
