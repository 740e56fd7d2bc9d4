// The OpenGL renderer's looks, checked by pixels: the sun's shadow by quality, the render scale's upscaled
// picture, soft round particle sprites, many instanced boxes in one picture; mipmap levels made on the
// processor equal the GL's own.
#include "support/GlWorld.h"

#include "platform/GameObject.h"
#include "platform/backend/gl/GlResources.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using plat::Color;

namespace {

class Looks : public test::GlWorld {};

} // namespace

TEST_F(Looks, ABoxShadowsTheGroundAtHighQualityAndNotWithShadowsOff) {
    // Seen from straight above; the sun leans 30 degrees toward +z, so the shadow falls beside the box.
    camera->transform().setPosition({0, 6, 0});
    camera->transform().setEulerAngles({90, 0, 0});
    plat::Light& light = sun({60, 0, 0});
    light.shadows = plat::LightShadows::Soft;
    thing("Ground", plat::Mesh::plane(), {0, 0, 0}, Color::white);
    thing("Box", plat::Mesh::box(), {0, 1, 0}, Color::white);
    auto [bx, by] = onScreen({0.f, 0.f, 1.f});   // in the shadow
    auto [lx, ly] = onScreen({0.f, 0.f, -1.5f}); // lit ground
    auto& q = t.world->renderer().quality();
    q.shadows = plat::ShadowQuality::All;
    q.shadowResolution = plat::ShadowResolution::High;
    plat::Pixels high = shoot();
    q.shadows = plat::ShadowQuality::Disable;
    plat::Pixels off = shoot();
    float lit = test::brightness(high.pixel(lx, ly));
    EXPECT_LT(test::brightness(high.pixel(bx, by)), lit * 0.6f) << "shadow beside the box";
    EXPECT_NEAR(test::brightness(off.pixel(bx, by)), test::brightness(off.pixel(lx, ly)), 0.02f)
        << "no shadow when off";
    // At the hard-only level a soft-shadowed light casts none; a hard one does, also on the low map.
    q.shadows = plat::ShadowQuality::HardOnly;
    EXPECT_NEAR(test::brightness(shoot().pixel(bx, by)), test::brightness(off.pixel(bx, by)), 0.02f);
    light.shadows = plat::LightShadows::Hard;
    q.shadowResolution = plat::ShadowResolution::Low;
    EXPECT_LT(test::brightness(shoot().pixel(bx, by)), lit * 0.6f);
    // A renderer that does not receive shadows stays lit.
    t.world->find("Ground")->getComponent<plat::MeshRenderer>()->receiveShadows = false;
    EXPECT_NEAR(test::brightness(shoot().pixel(bx, by)), test::brightness(off.pixel(bx, by)), 0.02f);
}

TEST_F(Looks, HalfRenderScaleGivesTheSamePictureBlurred) {
    sun();
    thing("Box", plat::Mesh::box(), {0, 1, 0}, {0.9f, 0.2f, 0.2f, 1.f});
    thing("Ground", plat::Mesh::plane(), {0, 0, 0}, {0.2f, 0.6f, 0.2f, 1.f});
    plat::Pixels full = shoot();
    t.world->renderer().quality().renderScale = 0.5f;
    plat::Pixels half = shoot();
    t.world->renderer().quality().renderScale = 0.1f; // below the range: drawn at a quarter
    plat::Pixels quarter = shoot();
    ASSERT_EQ(half.width, 1280);
    // Same picture: the mean difference is small, away from edges the colours agree.
    double sum = 0;
    for (int y = 0; y < 720; y += 4)
        for (int x = 0; x < 1280; x += 4) {
            Color a = full.pixel(x, y), b = half.pixel(x, y);
            sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        }
    EXPECT_LT(sum / (320.0 * 180.0), 0.03);
    auto [cx, cy] = onScreen({0, 1, -0.5f});
    EXPECT_NEAR(half.pixel(cx, cy).r, full.pixel(cx, cy).r, 0.05f);
    // Blurred: across the box's silhouette the full picture jumps in one pixel, the scaled one takes more.
    auto edgeWidth = [&](const plat::Pixels& px) {
        int steps = 0;
        for (int x = cx; x < cx + 200; ++x) {
            float d = std::abs(px.pixel(x + 1, cy).r - px.pixel(x, cy).r);
            steps += d > 0.02f ? 1 : 0;
        }
        return steps;
    };
    EXPECT_GT(edgeWidth(half), edgeWidth(full));
    EXPECT_GE(edgeWidth(quarter), edgeWidth(half));
}

TEST_F(Looks, ParticlesWithoutATextureAreSoftRoundSprites) {
    camera->backgroundColor = Color::black;
    auto smoke = std::make_shared<plat::Material>("Particle");
    smoke->blend = plat::BlendMode::Alpha;
    plat::Billboard b{{0, 1, 0}, plat::Vec2(2.f), 0.f, Color::white, smoke};
    auto [cx, cy] = onScreen({0, 1, 0});
    auto [ex, ey] = onScreen({1, 1, 0}); // the sprite's right edge
    int half = ex - cx;
    t.world->renderer().submitBillboard(b);
    plat::Pixels px = shoot();
    EXPECT_GT(px.pixel(cx, cy).r, 0.9f) << "opaque at the centre";
    // The corners of the square are transparent, the edge midpoints nearly so, halfway out partly covered.
    for (auto [dx, dy] : {std::pair{1, 1}, {-1, 1}, {1, -1}, {-1, -1}})
        EXPECT_LT(px.pixel(cx + dx * (half - 3), cy + dy * (half - 3)).r, 0.02f);
    EXPECT_LT(px.pixel(cx + half - 3, cy).r, 0.1f);
    float mid = px.pixel(cx + half / 2, cy).r;
    EXPECT_GT(mid, 0.3f);
    EXPECT_LT(mid, 0.8f);
}

TEST_F(Looks, ManyBoxesOfOneMaterialAllShow) {
    sun();
    auto box = plat::Mesh::box();
    auto paint = std::make_shared<plat::Material>();
    paint->setColor({0.9f, 0.3f, 0.2f, 1.f});
    std::vector<plat::Vec3> at;
    for (int i = 0; i < 300; ++i) {
        auto& o = t.world->createObject("Box");
        plat::Vec3 p{float(i % 20) * 0.3f - 2.85f, float(i / 20) * 0.3f - 1.1f, 3.f};
        o.transform().setPosition(p);
        o.transform().setLocalScale(plat::Vec3(0.15f));
        auto& r = o.addComponent<plat::MeshRenderer>();
        r.mesh = box;
        r.setSharedMaterial(paint);
        at.push_back(p);
    }
    plat::Pixels px = shoot();
    int shown = 0;
    for (plat::Vec3 p : at) {
        auto [x, y] = onScreen(p);
        Color c = px.pixel(x, y);
        shown += c.r > c.g + 0.2f ? 1 : 0;
    }
    EXPECT_EQ(shown, 300);
}

TEST_F(Looks, AntiAliasingBlendsTheEdgesOfATurnedBoxAtLowAndHigh) {
    camera->backgroundColor = Color::black;
    auto& box = thing("Box", plat::Mesh::box(), {0, 1, 0}, Color::white, "Unlit");
    box.transform().setEulerAngles({0, 0, 20});
    auto inBetween = [&](plat::AntiAliasing level) {
        t.world->renderer().quality().antiAliasing = level;
        plat::Pixels px = shoot();
        int n = 0;
        for (int y = 200; y < 520; ++y)
            for (int x = 440; x < 840; ++x) {
                float v = px.pixel(x, y).r;
                n += v > 0.15f && v < 0.85f ? 1 : 0;
            }
        return n;
    };
    int off = inBetween(plat::AntiAliasing::Off);
    EXPECT_LT(off, 20);
    EXPECT_GT(inBetween(plat::AntiAliasing::Low), off + 100);
    EXPECT_GT(inBetween(plat::AntiAliasing::High), off + 100);
}

TEST_F(Looks, MipmapLevelsMadeHereEqualTheGeneratedOnes) {
    // Noise, hard edges and flat runs, square and long pictures, colour and single-channel, down to 1x1.
    struct Case {
        int w, h, channels;
    };
    std::mt19937 rng(7);
    for (Case c : {Case{64, 64, 4}, Case{16, 4, 4}, Case{2, 32, 4}, Case{1, 1, 4}, Case{128, 128, 1}, Case{8, 1, 1}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + "x" + std::to_string(c.channels));
        std::vector<std::uint8_t> px(std::size_t(c.w) * std::size_t(c.h) * std::size_t(c.channels));
        for (std::size_t i = 0; i < px.size(); ++i) px[i] = (i / 7) % 3 == 0 ? std::uint8_t(rng()) : (i % 5 ? 255 : 0);
        const GLint internal = c.channels == 4 ? GL_RGBA8 : GL_R8;
        const GLenum format = c.channels == 4 ? GL_RGBA : GL_RED;
        GLuint tex[2];
        glGenTextures(2, tex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glBindTexture(GL_TEXTURE_2D, tex[0]);
        glTexImage2D(GL_TEXTURE_2D, 0, internal, c.w, c.h, 0, format, GL_UNSIGNED_BYTE, px.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, tex[1]);
        plat::uploadMipmapped(internal, format, c.w, c.h, c.channels, px.data());
        std::vector<std::uint8_t> level = px;
        int w = c.w, h = c.h;
        for (int lv = 1; w > 1 || h > 1; ++lv) {
            level = plat::halveLevel(level.data(), w, h, c.channels);
            w = std::max(1, w / 2), h = std::max(1, h / 2);
            std::vector<std::uint8_t> generated(level.size()), uploaded(level.size());
            glBindTexture(GL_TEXTURE_2D, tex[0]);
            glGetTexImage(GL_TEXTURE_2D, lv, format, GL_UNSIGNED_BYTE, generated.data());
            glBindTexture(GL_TEXTURE_2D, tex[1]);
            glGetTexImage(GL_TEXTURE_2D, lv, format, GL_UNSIGNED_BYTE, uploaded.data());
            EXPECT_EQ(level, generated) << "level " << lv;
            EXPECT_EQ(level, uploaded) << "level " << lv;
        }
        glDeleteTextures(2, tex);
    }
}
