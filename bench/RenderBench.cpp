// Frames per second of the OpenGL renderer off screen at 1280x720: 2,000 lit boxes under a sun and 16
// lamps, with 500 sprites and a text in front, without and with the sun's shadows.
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Light.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/PlatformTypes.h"
#include "platform/RenderSettings.h"
#include "platform/SceneLibrary.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "platform/backend/gl/RendererGL.h"
#include "platform/backend/sdl/SdlWindow.h"

#include <benchmark/benchmark.h>

namespace {

// Builds its whole scene inside the one function, draws an untimed frame, then times frames in
// which the benchmark itself changes nothing. The argument touches only the sun's shadow mode, so
// the gap between the two runs is what the shadows cost. Each frame is a World::frame followed by
// finish on the renderer, which the world owns by then.
void BM_BoxesAndSprites(benchmark::State& state) {
    plat::Log log;
    log.setEcho(false);
    plat::TypeRegistry types;
    plat::World world(types, log);
    plat::registerRenderTypes(types, world.sceneLibrary().decoders());
    std::string err;
    auto surface = plat::SdlWindow::open("bench", 1280, 720, false, err);
    auto gl = surface ? plat::RendererGL::create(surface, log, true, err) : nullptr;
    if (!gl) {
        state.SkipWithError(("no off-screen GL: " + err).c_str());
        return;
    }
    // Kept for the finish calls, as the move on the next line empties gl.
    plat::RendererGL* renderer = gl.get();
    world.setRenderer(std::move(gl));

    auto& look = world.createObject("Look").addComponent<plat::RenderSettings>();
    look.fog = true;
    auto& cam = world.createObject("Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 12, -30});
    cam.transform().setEulerAngles({20, 0, 0});
    cam.addComponent<plat::Camera>().farClipPlane = 200;
    auto& sun = world.createObject("Sun");
    sun.transform().setEulerAngles({50, -30, 0});
    auto& sunLight = sun.addComponent<plat::Light>();
    sunLight.type = plat::LightType::Directional;
    sunLight.shadows = state.range(0) ? plat::LightShadows::Hard : plat::LightShadows::None;
    for (int i = 0; i < 16; ++i) {
        auto& lamp = world.createObject("Lamp");
        // A 4 by 4 grid with 10 between lamps, x from -15 to 15 and z from 0 to 30. With a range
        // of 8, neighbouring lamps overlap.
        lamp.transform().setPosition({float(i % 4) * 10 - 15, 2, float(i / 4) * 10});
        auto& l = lamp.addComponent<plat::Light>();
        l.color = {1.f, 0.8f, 0.5f, 1.f};
        l.range = 8;
    }
    auto box = plat::Mesh::box();
    std::vector<std::shared_ptr<plat::Material>> mats;
    for (int i = 0; i < 4; ++i) {
        auto m = std::make_shared<plat::Material>();
        m->setColor(plat::Color(0.3f + 0.2f * i, 0.5f, 0.8f - 0.2f * i, 1.f));
        mats.push_back(m);
    }
    for (int i = 0; i < 2000; ++i) {
        auto& o = world.createObject("Box");
        // Rows of 50, stacked four high at 1.5 apart, then 3 further back for every 200. Box 1234
        // is column 34, level 0 of layer 6, so it sits at (9, 0, 18).
        o.transform().setPosition({float(i % 50) - 25, float((i / 50) % 4) * 1.5f, float(i / 200) * 3});
        o.transform().setEulerAngles({0, float(i * 7 % 360), 0});
        o.transform().setLocalScale(plat::Vec3(0.8f));
        auto& r = o.addComponent<plat::MeshRenderer>();
        r.mesh = box;
        // The four materials take turns, so neighbours in a row differ in colour.
        r.setSharedMaterial(mats[std::size_t(i % 4)]);
    }
    auto sprite = std::make_shared<plat::Sprite>();
    sprite->texture = plat::Texture::solid(plat::Color::white);
    sprite->pixelSize = {50, 50};
    for (int i = 0; i < 500; ++i) {
        auto& o = world.createObject("Sprite");
        // Twenty rows of 25 at z -10, between the camera at z -30 and the nearest boxes at z 0.
        o.transform().setPosition({float(i % 25) - 12, 6 + float(i / 25) * 0.6f, -10});
        auto& s = o.addComponent<plat::SpriteRenderer>();
        s.sprite = sprite;
        // Half transparent, so what lies behind the sprites shows through.
        s.color = {1.f, 1.f, 1.f, 0.5f};
    }
    auto& canvas = world.createObject("Canvas");
    canvas.addComponent<plat::Canvas>();
    auto& caption = world.createObject("Caption", &canvas.transform());
    caption.addComponent<plat::Text>().text = "14th April 1912, <color=yellow>7:10 PM</color>";

    // Untimed, so first-frame work stays out of the rate.
    world.frame(1.0 / 60.0);
    renderer->finish();
    for (auto _ : state) {
        world.frame(1.0 / 60.0);
        renderer->finish();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
// Argument: the sun casts shadows (1) or not (0).
BENCHMARK(BM_BoxesAndSprites)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
