// A reflection probe's cube map shows on smooth metal, by smoothness and metallic; without a custom map
// the probe reflects the sky.
#include "support/GlWorld.h"

#include "platform/ReflectionProbe.h"
#include "platform/RenderSettings.h"

using plat::Color;

namespace {

class ProbePicture : public test::GlWorld {};

} // namespace

TEST_F(ProbePicture, ARedCubeMapTintsASmoothMetalSphereAndBarelyARoughOne) {
    sun();
    auto& metal = thing("Metal", plat::Mesh::sphere(), {-0.8f, 1, 0}, Color::white);
    metal.sharedMaterial()->setFloat("_Metallic", 1.f);
    metal.sharedMaterial()->setFloat("_Smoothness", 1.f);
    auto& rough = thing("Rough", plat::Mesh::sphere(), {0.8f, 1, 0}, Color::white);
    rough.sharedMaterial()->setFloat("_Smoothness", 0.f);
    auto [mx, my] = onScreen({-0.8f, 1, -0.45f});
    auto [rx, ry] = onScreen({0.8f, 1, -0.45f});
    plat::Pixels plain = shoot();
    auto& probe = t.world->createObject("Reflection Probe").addComponent<plat::ReflectionProbe>();
    std::vector<std::shared_ptr<plat::Texture>> red(6, plat::Texture::solid(Color::red));
    probe.customBakedTexture = plat::Texture::cube(red);
    plat::Pixels tinted = shoot();
    Color m = tinted.pixel(mx, my), r = tinted.pixel(rx, ry);
    EXPECT_GT(m.r, m.g + 0.4f) << "smooth metal mirrors the red surroundings";
    EXPECT_NEAR(r.r, plain.pixel(rx, ry).r, 0.05f) << "a rough sphere keeps its look";
    EXPECT_NEAR(r.g, plain.pixel(rx, ry).g, 0.05f);
    // Without a custom map the sky is reflected: blue sky, no red.
    probe.customBakedTexture = nullptr;
    auto sky = std::make_shared<plat::Material>("Skybox");
    sky->setColor("_Color", Color::blue);
    sky->setColor("_HorizonColor", Color::blue);
    sky->setColor("_GroundColor", Color::blue);
    t.world->renderer().settings().skybox = sky;
    Color blue = shoot().pixel(mx, my);
    EXPECT_GT(blue.b, blue.r + 0.3f);
}
