// Cameras: rays through screen points, projections both ways, the oblique near plane, and which cameras
// count as main, all and drawn, in what order.
#include "support/TestWorld.h"

#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/PlatformTypes.h"
#include "platform/Texture.h"

#include <gtest/gtest.h>

using plat::Camera;
using plat::Vec2;
using plat::Vec3;
using plat::Vec4;

namespace {

// Each test places cameras in a test world, sets a few public fields and compares what the camera
// returns with numbers worked out by hand. The first half covers geometry: rays, conversions
// between screen and world, and projection matrices. The second half covers the static queries
// that walk a whole world, where the order in which the test creates its cameras is part of the
// input. Screen points assume a 1280 by 720 window, so {640, 360} is its middle. The fixture is
// built anew for each test, so cameras from one test never turn up in another's lists.
class Cameras : public ::testing::Test {
protected:
    void SetUp() override { plat::registerRenderTypes(t.types, t.world->sceneLibrary().decoders()); }
    Camera& camera(const char* name, Vec3 at = Vec3(0.f), Vec3 euler = Vec3(0.f)) {
        auto& o = t.world->createObject(name);
        o.transform().setPosition(at);
        o.transform().setEulerAngles(euler);
        return o.addComponent<Camera>();
    }
    test::TestWorld t;
};

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace

TEST_F(Cameras, RaysLeaveTheNearPlaneThroughThePixel) {
    Camera& c = camera("Cam", {1, 2, 3});
    c.fieldOfView = 90.f;
    c.nearClipPlane = 0.5f;
    // The ray starts on the near plane, not at the camera: z is 3 + 0.5 = 3.5.
    plat::Ray mid = c.screenPointToRay({640, 360});
    expectNear(mid.origin, {1, 2, 3.5f});
    expectNear(mid.direction, {0, 0, 1});
    // At 90 degrees the top edge of the screen is 45 degrees up; the right edge further by the aspect.
    plat::Ray top = c.screenPointToRay({640, 720});
    expectNear(top.direction, plat::normalizedOrZero({0, 1, 1}));
    plat::Ray right = c.screenPointToRay({1280, 360});
    // Half the view's height at distance 1 is tan(45 degrees) = 1, and half its width is that
    // times the aspect, 1280 / 720, about 1.78.
    expectNear(right.direction, plat::normalizedOrZero({1280.f / 720.f, 0, 1}));
}

TEST_F(Cameras, RaysTurnWithTheCameraAndRespectItsViewport) {
    Camera& c = camera("Cam", {0, 0, 0}, {0, 90, 0}); // looking along +x
    expectNear(c.screenPointToRay({640, 360}).direction, {1, 0, 0});
    c.rect = {0.5f, 0.f, 0.5f, 1.f}; // right half of the screen
    // The viewport now covers x from 640 to 1280, so its middle is 960. Screen points stay in
    // whole-window pixels and are not counted from the viewport's corner.
    expectNear(c.screenPointToRay({960, 360}).direction, {1, 0, 0});
    EXPECT_EQ(c.pixelWidth(), 640);
    EXPECT_FLOAT_EQ(c.pixelRect().x, 640.f);
}

TEST_F(Cameras, ScreenAndWorldPointsConvertBothWays) {
    for (bool ortho : {false, true}) {
        Camera& c = camera("Cam", {2, 1, -4}, {10, 20, 0});
        c.orthographic = ortho;
        Vec3 p{3, 1.5f, 6};
        // The z of a screen point carries the depth that screenToWorldPoint needs to find the same
        // point again; it is positive for a point in front of the camera, in both projections.
        Vec3 s = c.worldToScreenPoint(p);
        expectNear(c.screenToWorldPoint(s), p, 1e-3f);
        EXPECT_GT(s.z, 0.f);
    }
}

TEST_F(Cameras, ObliqueNearPlaneClipsAtThePlaneAndKeepsTheFarPlane) {
    Camera& c = camera("Cam");
    c.nearClipPlane = 0.3f;
    c.farClipPlane = 100.f;
    Vec4 plane{0.f, 0.6f, 0.8f, -2.f}; // camera space: points where 0.6y + 0.8z > 2 are kept
    plat::Mat4 p = c.calculateObliqueMatrix(plane);
    // All three lie on the plane: 0.8 * 2.5 = 2, 0.6 + 0.8 * 1.75 = 2, and 0.6 * 2 + 0.8 = 2. Each
    // must therefore land on the near side of clip space, z / w = -1.
    for (Vec3 on : {Vec3(0, 0, 2.5f), Vec3(1, 1, 1.75f), Vec3(-2, 2, 1.f)}) {
        Vec4 clip = p * Vec4(on, 1.f);
        EXPECT_NEAR(clip.z / clip.w, -1.f, 1e-4f);
    }
    // On the axis the plane is crossed at z = 2.5. At z = 10 the sum is 8, which is kept; at z = 1
    // it is 0.8, which is cut.
    Vec4 kept = p * Vec4(0, 0, 10, 1), cut = p * Vec4(0, 0, 1, 1);
    EXPECT_GT(kept.z / kept.w, -1.f);
    EXPECT_LT(cut.z / cut.w, -1.f);
    // x, y and w are those of the plain projection.
    plat::Mat4 plain = c.projectionMatrix();
    Vec4 a = plain * Vec4(1, 2, 5, 1), b = p * Vec4(1, 2, 5, 1);
    EXPECT_FLOAT_EQ(a.x, b.x);
    EXPECT_FLOAT_EQ(a.w, b.w);
    c.setProjectionMatrix(p);
    EXPECT_TRUE(c.hasCustomProjection());
    c.resetProjectionMatrix();
    EXPECT_FALSE(c.hasCustomProjection());
}

TEST_F(Cameras, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
    // The two tagged cameras that must not count are created before the right one, so a search
    // that forgot to check the object's active state or the camera's enabled flag would return one
    // of them.
    Camera& hidden = camera("Hidden");
    hidden.gameObject().setTag("MainCamera");
    hidden.gameObject().setActive(false);
    Camera& off = camera("Off");
    off.gameObject().setTag("MainCamera");
    off.setEnabled(false);
    Camera& other = camera("Other");
    Camera& main = camera("Main");
    main.gameObject().setTag("MainCamera");
    EXPECT_EQ(Camera::main(*t.world), &main);
    // An untagged camera still counts here; only the inactive and the disabled ones drop out, and
    // passing true brings both back.
    EXPECT_EQ(Camera::allCameras(*t.world), (std::vector<Camera*>{&other, &main}));
    EXPECT_EQ(Camera::allCameras(*t.world, true).size(), 4u);
    // With the last usable tagged camera gone the answer is null; the untagged one does not step
    // in.
    main.gameObject().setActive(false);
    EXPECT_EQ(Camera::main(*t.world), nullptr);
}

TEST_F(Cameras, TextureCamerasDrawFirstThenByDepthThenInSceneOrder) {
    Camera& a = camera("A");
    a.depth = 1;
    Camera& b = camera("B");
    b.depth = -1;
    Camera& c = camera("C");
    c.depth = 1;
    Camera& mirror = camera("Mirror");
    mirror.depth = 5;
    mirror.targetTexture = plat::Texture::renderTarget(64, 32);
    // The mirror has the highest depth yet comes first because it draws into a texture. A and C
    // tie at depth 1 and keep the order in which they were created.
    EXPECT_EQ(Camera::renderOrder(*t.world), (std::vector<Camera*>{&mirror, &b, &a, &c}));
    // A camera with a target takes its size from the texture: 64 / 32 = 2.
    EXPECT_FLOAT_EQ(mirror.aspect(), 2.f);
    EXPECT_EQ(mirror.pixelHeight(), 32);
}

TEST_F(Cameras, CopyTakesSettingsNotThePose) {
    Camera& a = camera("A", {5, 0, 0});
    a.fieldOfView = 33, a.clearFlags = plat::CameraClear::SolidColor, a.depth = 4;
    a.setProjectionMatrix(plat::Mat4(2.f));
    Camera& b = camera("B");
    b.copyFrom(a);
    EXPECT_FLOAT_EQ(b.fieldOfView, 33);
    EXPECT_EQ(b.clearFlags, plat::CameraClear::SolidColor);
    EXPECT_TRUE(b.hasCustomProjection());
    EXPECT_EQ(b.transform().position(), Vec3(0.f));
}
