// Canvases drawn in the picture: a world-space canvas stands in the scene (nearer things hide it), a
// camera-space canvas lies at its plane distance in front of its camera.
#include "support/GlWorld.h"

#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"

using plat::Color;

namespace {

// Each test builds a canvas covered by one plain-coloured panel, adds unlit boxes nearer and
// farther than it, takes a picture and compares single pixels. The canvas helper makes the canvas
// and its panel; the test then places the canvas before shooting. World points are turned into
// pixels with onScreen, so the checks follow the fixture's camera instead of fixed coordinates.
class CanvasPicture : public test::GlWorld {
protected:
    plat::Canvas& canvas(plat::CanvasRenderMode mode, Color fill) {
        auto& o = t.world->createObject("Canvas");
        auto& c = o.addComponent<plat::Canvas>();
        c.renderMode = mode;
        auto& panel = t.world->createObject("Panel", &o.transform());
        auto& rt = panel.addComponent<plat::RectTransform>();
        // Anchors at opposite corners with no extra size stretch the panel over the whole canvas,
        // so any pixel of the canvas shows the fill.
        rt.anchorMin = {0, 0}, rt.anchorMax = {1, 1}, rt.sizeDelta = {0, 0};
        panel.addComponent<plat::Image>().color = fill;
        return c;
    }
};

// Adds up the differences of red, green and blue and ignores alpha; the slack absorbs small
// rounding in the picture.
bool near(Color a, Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.1f; }

} // namespace

TEST_F(CanvasPicture, AWorldSpaceCanvasStandsInTheSceneBehindNearerThings) {
    auto& c = canvas(plat::CanvasRenderMode::WorldSpace, Color::blue);
    c.referenceResolution = {200, 200};
    c.transform().setPosition({0, 1, 2});
    // 200 * 0.01 = 2, so around (0, 1) the canvas covers x from -1 to 1 and y from 0 to 2. The
    // points at x = -1.4 and y = 2.4 below are just outside it.
    c.transform().setLocalScale(plat::Vec3(0.01f)); // 2 by 2 units
    thing("Box", plat::Mesh::box(), {0.6f, 1, 0}, Color::red, "Unlit").transform().setLocalScale(plat::Vec3(0.5f));
    plat::Pixels px = shoot();
    auto at = [&](plat::Vec3 p) {
        auto [x, y] = onScreen(p);
        return px.pixel(x, y);
    };
    EXPECT_TRUE(near(at({-0.6f, 1, 2}), Color::blue)) << "the canvas";
    EXPECT_TRUE(near(at({0.6f, 1, 0}), Color::red)) << "the box in front of it";
    EXPECT_TRUE(near(at({-1.4f, 1, 2}), camera->backgroundColor)) << "beside the canvas";
    EXPECT_TRUE(near(at({0, 2.4f, 2}), camera->backgroundColor)) << "above the canvas";
}

TEST_F(CanvasPicture, ACameraSpaceCanvasLiesAtItsPlaneDistance) {
    auto& c = canvas(plat::CanvasRenderMode::ScreenSpaceCamera, Color::green);
    c.worldCamera = camera;
    // The plane falls between the boxes, which are 2 and 5 units away, so one picture shows both
    // outcomes.
    c.planeDistance = 3;
    thing("Near Box", plat::Mesh::box(), {-0.6f, 1, -3}, Color::red, "Unlit")
        .transform()
        .setLocalScale(plat::Vec3(0.3f));                                   // 2 units away
    thing("Far Box", plat::Mesh::box(), {1.5f, 1, 0}, Color::red, "Unlit"); // 5 units away
    plat::Pixels px = shoot();
    auto [nx, ny] = onScreen({-0.6f, 1, -3});
    auto [fx, fy] = onScreen({1.5f, 1, 0});
    EXPECT_TRUE(near(px.pixel(nx, ny), Color::red)) << "nearer than the plane: in front of the canvas";
    EXPECT_TRUE(near(px.pixel(fx, fy), Color::green)) << "beyond the plane: hidden";
    // No box is near this pixel, so green here shows that the canvas fills the view beyond the
    // places the boxes occupy.
    EXPECT_TRUE(near(px.pixel(100, 100), Color::green));
}
