// A test world drawing off screen with the OpenGL renderer at 1280x720: an empty scene with a camera at
// (0, 1, -5) looking along +z over a solid dark grey background, for pixel-checked pictures.
#pragma once

#include "support/TestWorld.h"

#include "platform/Camera.h"
#include "platform/Light.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/PlatformTypes.h"
#include "platform/Render.h"
#include "platform/backend/gl/RendererGL.h"
#include "platform/backend/sdl/SdlWindow.h"

#include <gtest/gtest.h>

namespace test {

/// Gives the world of `t` the OpenGL renderer on a 1280x720 surface: hidden, drawing only the pictures asked
/// for, or with `window` a shown window drawing every frame. False (and a failed expectation) when it cannot.
inline bool installGlRenderer(TestWorld& t, bool window = false) {
    plat::registerRenderTypes(t.types, t.world->sceneLibrary().decoders());
    std::string err;
    auto surface = plat::SdlWindow::open("test", 1280, 720, window, err);
    EXPECT_TRUE(surface) << err;
    if (!surface) return false;
    auto gl = plat::RendererGL::create(surface, t.log, window, err);
    EXPECT_TRUE(gl) << err;
    if (!gl) return false;
    t.world->setRenderer(std::move(gl));
    return true;
}

class GlWorld : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(installGlRenderer(t));
        auto& o = t.world->createObject("Main Camera");
        o.setTag("MainCamera");
        o.transform().setPosition({0, 1, -5});
        camera = &o.addComponent<plat::Camera>();
        camera->clearFlags = plat::CameraClear::SolidColor;
        camera->backgroundColor = {0.1f, 0.1f, 0.1f, 1.f};
    }
    plat::Pixels shoot() {
        t.frames(1);
        plat::Pixels px;
        EXPECT_TRUE(t.world->renderer().capture(*t.world, px));
        return px;
    }
    plat::Light& sun(plat::Vec3 euler = {50, -30, 0}) {
        auto& o = t.world->createObject("Sun");
        o.transform().setEulerAngles(euler);
        auto& l = o.addComponent<plat::Light>();
        l.type = plat::LightType::Directional;
        return l;
    }
    plat::MeshRenderer& thing(const char* name, std::shared_ptr<plat::Mesh> mesh, plat::Vec3 at, plat::Color color,
                              const char* shader = "Standard") {
        auto& o = t.world->createObject(name);
        o.transform().setPosition(at);
        auto& r = o.addComponent<plat::MeshRenderer>();
        r.mesh = std::move(mesh);
        auto m = std::make_shared<plat::Material>(shader);
        m->setColor(color);
        r.setSharedMaterial(m);
        return r;
    }
    /// Where a world point shows in the picture (top-left origin).
    std::pair<int, int> onScreen(plat::Vec3 p) {
        plat::Vec3 s = camera->worldToScreenPoint(p);
        return {int(s.x), 720 - int(s.y)};
    }
    TestWorld t;
    plat::Camera* camera = nullptr;
};

inline float brightness(plat::Color c) { return (c.r + c.g + c.b) / 3.f; }

} // namespace test
