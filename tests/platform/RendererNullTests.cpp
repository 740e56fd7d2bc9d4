// The null renderer and what every renderer keeps: the scene's look, quality levels, global textures,
// submitted quads, and the notifications before each camera.
#include "support/TestWorld.h"

#include "platform/Camera.h"
#include "platform/Dump.h"
#include "platform/PlatformTypes.h"
#include "platform/Render.h"
#include "platform/RenderSettings.h"
#include "platform/detail/SceneFormat.h"

#include <gtest/gtest.h>

using plat::Camera;
using plat::Color;
using plat::RenderSettings;

namespace {
// Checks the state, order and counts that a renderer keeps even when it draws no picture. Tests
// reach it through the world, change its settings, listeners, textures or quads, and often run a
// frame to see what that frame did with them. The fixture registers the render types first,
// because a scene loaded from text names its components by type. Cameras come from a small helper
// that gives each one its own named object, so listeners can tell them apart by name.
class NullRender : public ::testing::Test {
protected:
    void SetUp() override { plat::registerRenderTypes(t.types, t.world->sceneLibrary().decoders()); }
    Camera& camera(const char* name, float depth) {
        auto& c = t.world->createObject(name).addComponent<Camera>();
        c.depth = depth;
        return c;
    }
    test::TestWorld t;
};
} // namespace

TEST_F(NullRender, SceneLookIsTheSceneComponentWhileItIsOn) {
    plat::Renderer& r = t.world->renderer();
    r.settings().fogColor = Color::red; // the renderer's own look, with no component in the scene
    std::string err;
    ASSERT_TRUE(t.loadText(
        R"({"assets": [{"name": "Sky", "type": "material", "shader": "Skybox", "floats": {"_Exposure": 1.3}}],
      "objects": [{"name": "Look", "components": [{"type": "RenderSettings", "fields": {"fog": true, "fogColor": "#6D7B84",
        "ambientLight": "#837B7B", "skybox": "Sky"}}]}]})",
        &err))
        << err;
    auto* look = t.world->find("Look")->getComponent<RenderSettings>();
    // The renderer hands out the component itself and not a copy, so the writes below through
    // settings() show up in the dumped scene.
    EXPECT_EQ(&r.settings(), look);
    EXPECT_EQ(plat::toHtml(r.settings().fogColor), "#6D7B84");
    r.settings().skybox->setFloat("_Exposure", 0.29f);
    r.settings().ambientLight = *plat::parseHtmlColor("#744244");
    auto doc = plat::Json::parse(plat::dumpScene(*t.world));
    const auto& fields = doc["objects"][0]["components"][0]["fields"];
    // The material was changed at run time, yet the dump still refers to it by its asset name.
    EXPECT_EQ(fields["skybox"], "Sky");
    EXPECT_NEAR(fields["ambientLight"][0].get<float>(), 0x74 / 255.f, 1e-6f);
    // Switching the component off brings back the renderer's own look, whose red fog the loaded
    // scene left untouched.
    look->setEnabled(false);
    EXPECT_EQ(r.settings().fogColor, Color::red);
}

TEST_F(NullRender, AmbientFromTheSkyFollowsItsExposure) {
    RenderSettings& s = t.world->renderer().settings();
    s.skybox = std::make_shared<plat::Material>("Skybox");
    // With all three sky colours white, the ambient light equals the exposure however the gradient
    // is weighted.
    s.skybox->setColor("_Color", Color::white);
    s.skybox->setColor("_HorizonColor", Color::white);
    s.skybox->setColor("_GroundColor", Color::white);
    s.skybox->setFloat("_Exposure", 0.5f);
    s.ambientMode = plat::AmbientMode::Sky;
    s.recomputeAmbient();
    EXPECT_NEAR(s.ambient().r, 0.5f, 1e-5f);
    s.skybox->setFloat("_Exposure", 0.015f);
    EXPECT_NEAR(s.ambient().r, 0.5f, 1e-5f); // until recomputed
    s.recomputeAmbient();
    EXPECT_NEAR(s.ambient().g, 0.015f, 1e-6f);
}

TEST_F(NullRender, FogFactorByMode) {
    RenderSettings& s = t.world->renderer().settings();
    EXPECT_FLOAT_EQ(s.fogFactor(100.f), 1.f); // fog off
    s.fog = true;
    s.fogMode = plat::FogMode::Linear;
    s.fogStartDistance = 10, s.fogEndDistance = 20;
    EXPECT_FLOAT_EQ(s.fogFactor(5.f), 1.f);
    // Linear fog gives (20 - 15) / (20 - 10) = 0.5; before the start and past the end the factor
    // stays at 1 and 0.
    EXPECT_FLOAT_EQ(s.fogFactor(15.f), 0.5f);
    EXPECT_FLOAT_EQ(s.fogFactor(25.f), 0.f);
    s.fogMode = plat::FogMode::ExponentialSquared;
    s.fogDensity = 0.1f;
    // Density times distance is 0.1 * 10 = 1, and its square is still 1, hence exp(-1).
    EXPECT_NEAR(s.fogFactor(10.f), std::exp(-1.f), 1e-6f);
}

TEST_F(NullRender, NotifiesBeforeEachCameraInDrawingOrder) {
    // The camera with the greater depth is created first, so the expected order can only come from
    // depth, not from creation.
    Camera& front = camera("Front", 2);
    camera("Back", -1);
    Camera& off = camera("Off", 0);
    off.setEnabled(false);
    std::vector<std::string> seen;
    int id = t.world->renderer().addBeforeCameraRender([&](Camera& c) { seen.push_back(c.gameObject().name()); });
    t.frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"Back", "Front"}));
    // A listener may switch a later camera off or remove itself; the frame goes on safely.
    seen.clear();
    // Declared ahead of the listener, which captures it by reference and reads the id only when
    // called, after the assignment.
    int self = 0;
    self = t.world->renderer().addBeforeCameraRender([&](Camera& c) {
        // Back is notified first, so Front is already off when its turn comes and the recording
        // listener never sees it.
        if (c.gameObject().name() == "Back") front.setEnabled(false);
        t.world->renderer().removeBeforeCameraRender(self);
    });
    t.frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"Back"}));
    t.world->renderer().removeBeforeCameraRender(id);
    t.frames(1);
    // Both listeners are gone by now, so the list still holds the one entry from the frame before.
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(t.world->renderer().framesRendered(), 3);
}

TEST_F(NullRender, SingleCameraRendersAreCountedAndNeedATarget) {
    Camera& mirror = camera("Mirror", 0);
    EXPECT_FALSE(mirror.render());
    mirror.targetTexture = plat::Texture::renderTarget(8, 8);
    EXPECT_TRUE(mirror.render());
    // Both calls count, including the one that returned false for want of a target.
    EXPECT_EQ(t.world->renderer().cameraRenders(), 2);
}

TEST_F(NullRender, SubmittedQuadsBelongToTheFrameThatDrawsThem) {
    plat::Renderer& r = t.world->renderer();
    r.submitBillboard({{1, 2, 3}, {0.5f, 0.5f}, 0.f, Color::red, nullptr});
    // A submitted quad waits for the next frame and is not listed until that frame has run.
    EXPECT_TRUE(r.billboards().empty());
    t.frames(1);
    ASSERT_EQ(r.billboards().size(), 1u);
    EXPECT_EQ(r.billboards()[0].position, plat::Vec3(1, 2, 3));
    t.frames(1); // nothing submitted since: nothing drawn
    EXPECT_TRUE(r.billboards().empty());
}

TEST_F(NullRender, GlobalTexturesAndQualityLevelsLastAcrossScenes) {
    plat::Renderer& r = t.world->renderer();
    auto tex = plat::Texture::renderTarget(16, 16);
    r.setGlobalTexture("_PlanarReflectionsTex1", tex);
    r.quality().shadows = plat::ShadowQuality::Disable;
    ASSERT_TRUE(t.loadText(R"({"objects": []})"));
    // The same texture object must come back after the load, not an equal one.
    EXPECT_EQ(r.globalTexture("_PlanarReflectionsTex1"), tex);
    EXPECT_EQ(r.quality().shadows, plat::ShadowQuality::Disable);
    r.setGlobalTexture("_PlanarReflectionsTex1", nullptr);
    EXPECT_EQ(r.globalTexture("_PlanarReflectionsTex1"), nullptr);
    // With no picture to save, the null renderer reports failure.
    EXPECT_FALSE(r.screenshot(*t.world, t.tempDir() + "/x.png"));
}
