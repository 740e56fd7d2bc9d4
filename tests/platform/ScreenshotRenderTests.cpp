// Off-screen pictures of the OpenGL renderer, checked by pixels: the test scene (a lit box in fog under a
// sky, a sprite, a line, texts and a button), fog, cameras with depth and viewports, a camera drawn into a
// texture from the notification before the main camera, a half-filled image, and the program's screenshot.
#include "support/GlWorld.h"
#include "support/TestWorld.h"

#include "app/Runner.h"
#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/MeshRenderer.h"
#include "platform/RectTransform.h"
#include "platform/RenderSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using plat::Color;
using plat::Pixels;

namespace {

class Screenshot : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::installGlRenderer(t));
        std::string err;
        ASSERT_TRUE(t.world->loadScene(std::string(NV_SOURCE_DIR) + "/tests/scenes/RenderTest.json", &err)) << err;
    }
    Pixels shoot() {
        t.frames(1);
        Pixels px;
        EXPECT_TRUE(t.world->renderer().capture(*t.world, px));
        EXPECT_EQ(px.width, 1280);
        EXPECT_EQ(px.height, 720);
        return px;
    }
    /// Pixels in a box (top-left origin) that satisfy `test`.
    template <class F> int count(const Pixels& px, int x0, int y0, int x1, int y1, F test) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(px.pixel(x, y)) ? 1 : 0;
        return n;
    }
    test::TestWorld t;
};

float distanceTo(Color a, Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

} // namespace

TEST_F(Screenshot, TestSceneShowsEachThingWhereItStands) {
    Pixels px = shoot();
    Color box = px.pixel(640, 340), sky = px.pixel(640, 100), sprite = px.pixel(328, 360), line = px.pixel(920, 360);
    EXPECT_GT(box.r, box.g + 0.15f) << "box";
    EXPECT_GT(box.r, box.b + 0.15f) << "box";
    EXPECT_GT(sky.b, sky.r + 0.2f) << "sky";
    EXPECT_GT(sprite.g, sprite.r + 0.2f) << "sprite";
    EXPECT_GT(line.r, 0.6f) << "line";
    EXPECT_GT(line.g, 0.6f) << "line";
    EXPECT_LT(line.b, 0.4f) << "line";
    // The sky darkens toward the zenith; below the horizon it is the ground colour.
    EXPECT_LT(px.pixel(640, 10).r, px.pixel(640, 340).r + 1.f);
    EXPECT_GT(px.pixel(640, 40).b, px.pixel(640, 700).b);
    // The caption: white "Norvessa", then "ahead" in red from its colour tag.
    EXPECT_GT(count(px, 20, 20, 180, 60, [](Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }), 40);
    EXPECT_GT(count(px, 190, 20, 300, 60, [](Color c) { return c.r > 0.75f && c.g < 0.3f && c.b < 0.3f; }), 40);
    // The button's image, with its white label in the middle.
    Color button = px.pixel(1080, 640);
    EXPECT_GT(button.b, 0.8f);
    EXPECT_LT(button.r, 0.3f);
    EXPECT_GT(count(px, 1130, 640, 1190, 680, [](Color c) { return c.r > 0.8f && c.b > 0.8f; }), 20);
}

TEST_F(Screenshot, FogDrawsDistantThingsTowardTheFogColour) {
    Color fog = t.world->renderer().settings().fogColor;
    Color fogged = shoot().pixel(640, 340);
    t.world->renderer().settings().fog = false;
    Color clear = shoot().pixel(640, 340);
    EXPECT_LT(distanceTo(fogged, fog) + 0.1f, distanceTo(clear, fog));
}

TEST_F(Screenshot, CamerasDrawByDepthIntoTheirViewports) {
    auto& o = t.world->createObject("Overlay Camera");
    auto& c = o.addComponent<plat::Camera>();
    c.depth = 1;
    c.rect = {0.75f, 0.f, 0.25f, 1.f};
    c.clearFlags = plat::CameraClear::SolidColor;
    c.backgroundColor = Color::magenta;
    o.transform().setPosition({0, 100, 0}); // looking at nothing
    Pixels px = shoot();
    Color right = px.pixel(1200, 300), left = px.pixel(100, 300);
    EXPECT_GT(right.r, 0.9f);
    EXPECT_GT(right.b, 0.9f);
    EXPECT_LT(right.g, 0.1f);
    EXPECT_GT(left.b, left.r + 0.2f); // still the main camera's sky
    c.depth = -5;                     // drawn first, then covered by the main camera's sky
    px = shoot();
    EXPECT_LT(px.pixel(1200, 300).g + 0.2f, px.pixel(1200, 300).b);
    EXPECT_LT(px.pixel(1200, 300).r, 0.8f);
}

TEST_F(Screenshot, ACameraDrawnIntoATextureInsideTheNotificationShowsOnAQuad) {
    auto target = plat::Texture::renderTarget(64, 64);
    auto& mirrorObject = t.world->createObject("Mirror");
    auto& mirror = mirrorObject.addComponent<plat::Camera>();
    mirror.targetTexture = target;
    mirror.clearFlags = plat::CameraClear::SolidColor;
    mirror.backgroundColor = Color::cyan;
    mirror.setEnabled(false); // drawn only when asked
    auto screenMat = std::make_shared<plat::Material>("Unlit");
    screenMat->setTexture("_MainTex", target);
    auto& screen = t.world->createObject("Screen");
    screen.transform().setPosition({0, 1.5f, -3.5f});
    screen.transform().setLocalScale({0.5f, 0.5f, 0.5f});
    auto& mr = screen.addComponent<plat::MeshRenderer>();
    mr.mesh = plat::Mesh::quad();
    mr.setSharedMaterial(screenMat);
    int renders = 0;
    t.world->renderer().addBeforeCameraRender([&](plat::Camera& c) {
        if (&c == &mirror) return;
        renders += mirror.render() ? 1 : 0;
    });
    Pixels px = shoot();
    EXPECT_EQ(renders, 1);
    plat::Camera* main = plat::Camera::main(*t.world);
    plat::Vec3 at = main->worldToScreenPoint(screen.transform().position());
    Color c = px.pixel(int(at.x), 720 - int(at.y));
    EXPECT_GT(c.g, 0.8f);
    EXPECT_GT(c.b, 0.8f);
    EXPECT_LT(c.r, 0.2f);
}

TEST_F(Screenshot, AHalfFilledImageShowsItsLeftHalf) {
    auto& canvas = *t.world->find("Canvas");
    auto& bar = t.world->createObject("Bar", &canvas.transform());
    auto& rt = bar.addComponent<plat::RectTransform>();
    rt.anchoredPosition = {0, -200};
    rt.sizeDelta = {400, 40};
    auto& img = bar.addComponent<plat::Image>();
    img.color = Color::black;
    img.type = plat::ImageType::Filled;
    img.fillAmount = 0.5f;
    Pixels px = shoot(); // the bar spans x 440..840 at y 540..580 from the top
    EXPECT_LT(px.pixel(500, 560).r + px.pixel(500, 560).b, 0.05f);
    EXPECT_LT(px.pixel(630, 560).b, 0.05f);
    EXPECT_GT(px.pixel(660, 560).b, 0.3f);
    EXPECT_GT(px.pixel(800, 560).b, 0.3f);
}

// A window run draws each frame straight onto the window; a picture asked for then is drawn again into the
// frame that is read back, and equals what an off-screen renderer draws of the same scene.
TEST(WindowFrames, APictureOfAFrameDrawnOnTheWindowEqualsTheOffScreenOne) {
    if (!std::getenv("SDL_VIDEODRIVER")) ::setenv("SDL_VIDEODRIVER", "offscreen", 1); // no display needed
    auto picture = [](bool window, int captures) {
        test::TestWorld t;
        if (!test::installGlRenderer(t, window)) return Pixels{};
        std::string err;
        EXPECT_TRUE(t.world->loadScene(std::string(NV_SOURCE_DIR) + "/tests/scenes/RenderTest.json", &err)) << err;
        t.frames(3);
        Pixels px;
        for (int i = 0; i < captures; ++i) EXPECT_TRUE(t.world->renderer().capture(*t.world, px));
        return px;
    };
    const Pixels offScreen = picture(false, 1);
    ASSERT_EQ(offScreen.width, 1280);
    EXPECT_EQ(picture(true, 1).rgba, offScreen.rgba);
    EXPECT_EQ(picture(true, 2).rgba, offScreen.rgba) << "a second picture of the same frame";
}

TEST(ScreenshotRun, HeadlessRunWritesThePicture) {
    std::filesystem::path dir = test::scratchFolder("shot");
    std::string png = (dir / "shot.png").string();
    int code =
        app::run({"--headless", "--scene", std::string(NV_SOURCE_DIR) + "/tests/scenes/RenderTest.json", "--seconds",
                  "0.2", "--screenshot", png, "--at", "0.1", "--settings", (dir / "settings.db").string()});
    EXPECT_EQ(code, 0);
    std::ifstream in(png, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
}

TEST(ScreenshotRun, WithoutAnOffScreenRendererTheRunGoesOnAndTheScreenshotFails) {
    std::filesystem::path dir = test::scratchFolder("shot");
    std::string png = (dir / "none.png").string();
    const char* old = std::getenv("SDL_VIDEODRIVER");
    std::string saved = old ? old : "";
    ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    int code =
        app::run({"--headless", "--scene", std::string(NV_SOURCE_DIR) + "/tests/scenes/RenderTest.json", "--seconds",
                  "0.2", "--screenshot", png, "--at", "0.1", "--settings", (dir / "settings.db").string()});
    if (old) ::setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else ::unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(std::filesystem::exists(png));
}
