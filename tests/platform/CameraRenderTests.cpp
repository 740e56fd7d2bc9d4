// A mirror camera drawn inside the notification before the main camera, with an oblique near plane at the
// water, into a texture published as a global shader texture that the water samples in screen space.
#include "support/GlWorld.h"

#include "platform/GameObject.h"

using plat::Color;
using plat::Vec3;

namespace {

class Mirror : public test::GlWorld {
protected:
    void SetUp() override {
        GlWorld::SetUp();
        camera->transform().setEulerAngles({12, 0, 0});
        sun();
        auto& water = thing("Water", plat::Mesh::plane(), {0, 0, 0}, {0.1f, 0.2f, 0.3f, 1.f}, "Unlit");
        water.transform().setLocalScale({3, 1, 3});
        water.sharedMaterial()->setFloat("_ReflectionSlot", 1.f);
        water.sharedMaterial()->setFloat("_ReflectionStrength", 1.f);
        thing("Red Box", plat::Mesh::box(), {0, 0.7f, 2}, {0.9f, 0.1f, 0.1f, 1.f}, "Unlit");
        target = plat::Texture::renderTarget(1280, 720);
        auto& o = t.world->createObject("Mirror Camera");
        mirror = &o.addComponent<plat::Camera>();
        mirror->setEnabled(false);
    }
    /// Before the main camera draws: the mirror below the water renders once and is published.
    void listen(bool oblique) {
        t.world->renderer().addBeforeCameraRender([this, oblique](plat::Camera& c) {
            if (&c == mirror) return;
            mirror->copyFrom(c);
            mirror->targetTexture = target;
            mirror->invertCulling = true;
            Vec3 p = c.transform().position(), f = c.transform().forward(), u = c.transform().up();
            auto reflect = [](Vec3 v) { return Vec3(v.x, -v.y, v.z); };
            mirror->transform().setPosition(reflect(p));
            mirror->transform().setRotation(plat::lookRotation(reflect(f), reflect(u)));
            mirror->resetProjectionMatrix();
            if (oblique) {
                plat::Mat4 m = mirror->worldToCameraMatrix();
                Vec3 n = plat::normalizedOrZero(Vec3(m * plat::Vec4(0, 1, 0, 0)));
                Vec3 q = Vec3(m * plat::Vec4(0, 0, 0, 1));
                mirror->setProjectionMatrix(mirror->calculateObliqueMatrix({n.x, n.y, n.z, -glm::dot(q, n)}));
            }
            mirror->render();
            t.world->renderer().setGlobalTexture("_PlanarReflectionsTex1", target);
        });
    }
    std::shared_ptr<plat::Texture> target;
    plat::Camera* mirror = nullptr;
};

bool reddish(Color c) { return c.r > 0.6f && c.g < 0.3f; }

} // namespace

TEST_F(Mirror, TheWaterShowsTheBoxMirroredBelowItsPlane) {
    auto [x, y] = onScreen({0, -0.7f, 2});
    EXPECT_FALSE(reddish(shoot().pixel(x, y))) << "no reflection before anyone renders one";
    listen(true);
    plat::Pixels px = shoot();
    EXPECT_TRUE(reddish(px.pixel(x, y))) << "the box's mirror image";
    auto [bx, by] = onScreen({0, 0.7f, 2});
    EXPECT_TRUE(reddish(px.pixel(bx, by))) << "the box itself";
    auto [wx, wy] = onScreen({2.f, -0.7f, 2}); // water beside the image
    EXPECT_FALSE(reddish(px.pixel(wx, wy)));
}

TEST_F(Mirror, TheObliqueNearPlaneLeavesWhatIsUnderTheWaterOutOfTheReflection) {
    // Under the water, between the mirror camera and the plane, on the line of sight to the box's image.
    auto& sunk = thing("Sunken Crate", plat::Mesh::box(), {0, -0.3f, -2.1f}, {0.1f, 0.9f, 0.1f, 1.f}, "Unlit");
    sunk.transform().setLocalScale(Vec3(0.6f));
    auto [x, y] = onScreen({0, -0.7f, 2});
    listen(false);
    Color plainMirror = shoot().pixel(x, y);
    EXPECT_GT(plainMirror.g, 0.6f) << "without the oblique plane the crate hides the image";
    t.world->renderer().removeBeforeCameraRender(1);
    listen(true);
    EXPECT_TRUE(reddish(shoot().pixel(x, y)));
}

TEST_F(Mirror, ARenderTextureIsFreedWithItsOwnerAndRemadeAtItsNewSize) {
    listen(true);
    shoot();
    auto* gl = static_cast<plat::RendererGL*>(&t.world->renderer());
    EXPECT_EQ(gl->renderTargetCount(), 1u);
    target->resize(640, 360); // a viewport change: the same texture, smaller
    auto [x, y] = onScreen({0, -0.7f, 2});
    EXPECT_TRUE(reddish(shoot().pixel(x, y)));
    EXPECT_EQ(gl->renderTargetCount(), 1u);
    t.world->renderer().removeBeforeCameraRender(1);
    t.world->renderer().setGlobalTexture("_PlanarReflectionsTex1", nullptr);
    mirror->targetTexture = nullptr;
    target.reset();
    shoot();
    EXPECT_EQ(gl->renderTargetCount(), 0u);
}
