// The renderer against a bare program of the same picture, in one run, off screen at 1280x720: 160 lit
// cubes (1,920 triangles) over a ground plane under a sky. The bare program is what the rasteriser allows:
// one instanced draw with a minimal lit shader, the ground, then a sky triangle behind everything.
// A third case is the stress scene: 2,000 small boxes (walkers) and 5,000 particles over the same ground.
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Light.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/PlatformTypes.h"
#include "platform/Render.h"
#include "platform/RenderSettings.h"
#include "platform/SceneLibrary.h"
#include "platform/World.h"
#include "platform/backend/gl/RendererGL.h"
#include "platform/backend/sdl/SdlWindow.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

// Draws one picture by two routes and compares their cost. BareScene issues its own GL calls into
// its own frame buffer, while RendererScene fills a world with objects and draws it through
// World::frame. Both take cube places from cubePosition but repeat the camera, colours and picture
// size by hand, so a change on one side needs the same on the other or the ratio loses its
// meaning. In either scene open must succeed before anything else is called, and each frame ends
// by finishing the GL work.
constexpr int kCubes = 160;

// Sixteen cubes to a row, 1.6 apart, in ten rows. The row comes from integer division, so it must
// happen before the cast: cube 17 is column 1 of row 1, at (-10.4, 0.5, 3.6).
glm::vec3 cubePosition(int i) { return {float(i % 16) * 1.6f - 12.f, 0.5f, float(i / 16) * 1.6f + 2.f}; }

// ---- the bare program -----------------------------------------------------------------------------------

const char* kVs = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec3 i_offset;
uniform mat4 u_viewProj;
out vec3 v_normal;
void main() { v_normal = a_normal; gl_Position = u_viewProj * vec4(a_pos * 0.8 + i_offset, 1.0); }
)";
// A face turned away from the fixed light direction keeps 0.3 of its colour; one facing it
// squarely gets the full 1.0.
const char* kFs = R"(#version 330 core
in vec3 v_normal;
uniform vec3 u_color;
out vec4 o_color;
void main() { o_color = vec4(u_color * (0.3 + 0.7 * max(dot(normalize(v_normal), normalize(vec3(0.4, 0.8, -0.3))), 0.0)), 1.0); }
)";
// Needs no vertex buffer: the vertex numbers 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), one
// triangle that covers the whole screen. With z equal to w its depth is 1.0, the far end of the
// range.
const char* kSkyVs = R"(#version 330 core
out float v_y;
void main() { vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0); v_y = p.y; gl_Position = vec4(p, 1.0, 1.0); }
)";
// v_y runs from -1 at the bottom of the screen to 1 at the top, so the clamp gives the lower half
// the plain horizon colour and blends only above the middle.
const char* kSkyFs = R"(#version 330 core
in float v_y;
out vec4 o_color;
void main() { o_color = vec4(mix(vec3(0.74, 0.82, 0.9), vec3(0.32, 0.52, 0.86), clamp(v_y, 0.0, 1.0)), 1.0); }
)";

GLuint program(const char* vs, const char* fs) {
    auto stage = [](GLenum kind, const char* src) {
        GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &src, nullptr);
        glCompileShader(s);
        return s;
    };
    GLuint p = glCreateProgram(), v = stage(GL_VERTEX_SHADER, vs), f = stage(GL_FRAGMENT_SHADER, fs);
    glAttachShader(p, v), glAttachShader(p, f), glLinkProgram(p);
    // The shaders are still attached, so GL only marks them here and frees them along with the
    // program.
    glDeleteShader(v), glDeleteShader(f);
    return p;
}

struct BareScene {
    std::shared_ptr<plat::GlSurface> surface;
    std::shared_ptr<plat::Mesh> box = plat::Mesh::box(), plane = plat::Mesh::plane();
    GLuint lit = 0, sky = 0, fbo = 0, color = 0, depth = 0, cubes = 0, ground = 0, skyVao = 0;
    GLint vpLoc = -1, colLoc = -1;
    glm::mat4 viewProj{1.f}, groundProj{1.f};

    // Returns false when no surface comes back. The context must be current before the first GL
    // call, program() included.
    bool open(std::string& err) {
        surface = plat::SdlWindow::open("bench", 1280, 720, false, err);
        if (!surface) return false;
        surface->makeCurrent();
        lit = program(kVs, kFs), sky = program(kSkyVs, kSkyFs);
        // A frame buffer like the renderer's.
        glGenFramebuffers(1, &fbo), glGenTextures(1, &color), glGenRenderbuffers(1, &depth);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1280, 720, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, 1280, 720);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        // Interleaves position and normal as six floats, hence the stride of 24 bytes with the
        // normal at byte 12; the mesh must have a normal for every position. The vertex array
        // remembers the index buffer bound while it is bound itself, so frame() only has to bind
        // the vertex array.
        auto upload = [](const plat::Mesh& m, GLuint& vao, const std::vector<glm::vec3>& offsets) {
            std::vector<float> v;
            for (std::size_t i = 0; i < m.positions.size(); ++i)
                v.insert(v.end(), {m.positions[i].x, m.positions[i].y, m.positions[i].z, m.normals[i].x, m.normals[i].y, m.normals[i].z});
            GLuint b[3];
            glGenVertexArrays(1, &vao), glGenBuffers(3, b);
            glBindVertexArray(vao);
            glBindBuffer(GL_ARRAY_BUFFER, b[0]);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * 4), v.data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(0), glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
            glEnableVertexAttribArray(1), glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b[1]);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * 4), m.indices.data(), GL_STATIC_DRAW);
            glBindBuffer(GL_ARRAY_BUFFER, b[2]);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(offsets.size() * 12), offsets.data(), GL_STATIC_DRAW);
            // Divisor 1 moves this attribute on once per instance, not per vertex, so all corners
            // of a cube share one offset.
            glEnableVertexAttribArray(2), glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 12, nullptr), glVertexAttribDivisor(2, 1);
        };
        std::vector<glm::vec3> offsets;
        for (int i = 0; i < kCubes; ++i) offsets.push_back(cubePosition(i));
        upload(*box, cubes, offsets);
        // The ground goes through the same shader, which adds an offset, so it gets a single zero
        // one.
        upload(*plane, ground, {glm::vec3(0.f)});
        // Left empty, but the core profile still wants a vertex array bound for the sky's draw.
        glGenVertexArrays(1, &skyVao);
        glm::mat4 proj = glm::perspective(glm::radians(60.f), 1280.f / 720.f, 0.3f, 1000.f);
        glm::mat4 view = glm::lookAt(glm::vec3(0, 8, -12), glm::vec3(0, 0, 10), glm::vec3(0, 1, 0));
        // The game's meshes wind clockwise seen from outside, in a left-handed world: mirror x for GL.
        viewProj = proj * glm::scale(glm::mat4(1.f), glm::vec3(-1, 1, 1)) * view;
        groundProj = viewProj * glm::scale(glm::mat4(1.f), glm::vec3(4.f, 1.f, 4.f));
        vpLoc = glGetUniformLocation(lit, "u_viewProj"), colLoc = glGetUniformLocation(lit, "u_color");
        return true;
    }
    void frame() {
        // BM_RendererOverBare runs a second scene with its own surface in the same loop, so the
        // context is claimed again each frame.
        surface->makeCurrent();
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, 1280, 720);
        // The sky draw leaves depth writes off, and glClear obeys that mask, so it must be on
        // again before the clear. LEQUAL lets the sky's depth of 1.0 pass against the cleared
        // value of 1.0.
        glEnable(GL_DEPTH_TEST), glDepthFunc(GL_LEQUAL), glDepthMask(GL_TRUE);
        // The colour needs no clearing, since the sky fills every pixel that the cubes and ground
        // leave.
        glClear(GL_DEPTH_BUFFER_BIT);
        glUseProgram(lit);
        glUniformMatrix4fv(vpLoc, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3f(colLoc, 0.8f, 0.4f, 0.3f);
        glBindVertexArray(cubes);
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(box->indices.size()), GL_UNSIGNED_INT, nullptr, kCubes);
        glUniformMatrix4fv(vpLoc, 1, GL_FALSE, glm::value_ptr(groundProj));
        glUniform3f(colLoc, 0.3f, 0.5f, 0.3f);
        glBindVertexArray(ground);
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(plane->indices.size()), GL_UNSIGNED_INT, nullptr, 1);
        glUseProgram(sky);
        glDepthMask(GL_FALSE);
        glBindVertexArray(skyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        // Waits until the GPU is done, so the time covers the drawing and not just the handing
        // over of commands.
        glFinish();
    }
};

void BM_BareInstancedCubes(benchmark::State& state) {
    BareScene bare;
    std::string err;
    if (!bare.open(err)) return state.SkipWithError(("no off-screen GL: " + err).c_str());
    bare.frame();
    for (auto _ : state) bare.frame();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
// Real time, because waiting for the GPU uses little processor time and a rate based on that would
// come out too high.
BENCHMARK(BM_BareInstancedCubes)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the renderer -------------------------------------------------------------------------------------

struct RendererScene {
    plat::Log log;
    plat::TypeRegistry types;
    std::unique_ptr<plat::World> world;
    plat::RendererGL* renderer = nullptr;

    bool open(std::string& err) {
        log.setEcho(false);
        world = std::make_unique<plat::World>(types, log);
        plat::registerRenderTypes(types, world->sceneLibrary().decoders());
        auto surface = plat::SdlWindow::open("bench", 1280, 720, false, err);
        auto gl = surface ? plat::RendererGL::create(surface, log, true, err) : nullptr;
        if (!gl) return false;
        // Taken before the move below, after which the world owns the renderer; the pointer is
        // good only as long as the world keeps it.
        renderer = gl.get();
        world->setRenderer(std::move(gl));
        auto& cam = world->createObject("Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 8, -12});
        // The direction (0, -8, 22) is the bare program's look-at target (0, 0, 10) less the
        // camera's place (0, 8, -12).
        cam.transform().setRotation(plat::lookRotation(plat::normalizedOrZero(plat::Vec3(0, -8, 22)), plat::kUp));
        cam.addComponent<plat::Camera>();
        auto& sun = world->createObject("Sun");
        sun.transform().setEulerAngles({50, -30, 0});
        sun.addComponent<plat::Light>().type = plat::LightType::Directional;
        auto& ground = world->createObject("Ground");
        ground.transform().setLocalScale({4, 1, 4});
        auto& g = ground.addComponent<plat::MeshRenderer>();
        g.mesh = plat::Mesh::plane();
        auto grass = std::make_shared<plat::Material>();
        grass->setColor({0.3f, 0.5f, 0.3f, 1.f});
        g.setSharedMaterial(grass);
        return true;
    }
    // The count also picks the layout: exactly kCubes boxes take the bare program's places, any
    // other number a grid of 50 to a row, 0.5 apart, raised by half their size. With size 0.05,
    // box 123 stands at (-0.5, 0.025, 2). All share one mesh and one material.
    void boxes(int n, float size) {
        auto box = plat::Mesh::box();
        auto paint = std::make_shared<plat::Material>();
        paint->setColor({0.8f, 0.4f, 0.3f, 1.f});
        for (int i = 0; i < n; ++i) {
            auto& o = world->createObject("Box");
            glm::vec3 p = n == kCubes ? cubePosition(i) : glm::vec3(float(i % 50) * 0.5f - 12.f, size * 0.5f, float(i / 50) * 0.5f + 1.f);
            o.transform().setPosition(p);
            o.transform().setLocalScale(plat::Vec3(size));
            auto& r = o.addComponent<plat::MeshRenderer>();
            r.mesh = box;
            r.setSharedMaterial(paint);
        }
    }
    // The particles are laid out once, 100 to a row, so the timed part only submits and draws
    // them. With 5,000 they form a wall at z 8, from height 2 to 6.9.
    void run(benchmark::State& state, int particles) {
        auto smoke = std::make_shared<plat::Material>("Particle");
        smoke->blend = plat::BlendMode::Alpha;
        std::vector<plat::Billboard> quads(static_cast<std::size_t>(particles));
        for (int i = 0; i < particles; ++i)
            quads[std::size_t(i)] = {{float(i % 100) * 0.25f - 12.f, 2.f + float(i / 100) * 0.1f, 8.f}, plat::Vec2(0.3f), 0.f, {0.6f, 0.6f, 0.6f, 0.4f}, smoke};
        auto frame = [&] {
            // Submitted afresh ahead of each world frame that is to show them.
            if (particles) renderer->submitBillboards(quads);
            world->frame(1.0 / 60.0);
            renderer->finish();
        };
        frame();
        for (auto _ : state) frame();
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    }
};

void BM_RendererInstancedCubes(benchmark::State& state) {
    RendererScene s;
    std::string err;
    if (!s.open(err)) return state.SkipWithError(("no off-screen GL: " + err).c_str());
    s.boxes(kCubes, 0.8f);
    s.run(state, 0);
}
BENCHMARK(BM_RendererInstancedCubes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RendererStress(benchmark::State& state) {
    RendererScene s;
    std::string err;
    if (!s.open(err)) return state.SkipWithError(("no off-screen GL: " + err).c_str());
    s.boxes(2000, 0.05f);
    s.run(state, 5000);
}
BENCHMARK(BM_RendererStress)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both pictures in one loop, frame about frame, so that the machine's load falls on both alike: the
// counters give each one's milliseconds a frame and the renderer's ratio to the bare program.
void BM_RendererOverBare(benchmark::State& state) {
    BareScene bare;
    RendererScene s;
    std::string err;
    // The second open runs only if the first succeeded, so err tells of the one that failed.
    if (!bare.open(err) || !s.open(err)) return state.SkipWithError(("no off-screen GL: " + err).c_str());
    s.boxes(kCubes, 0.8f);
    using Clock = std::chrono::steady_clock;
    double bareSeconds = 0, rendererSeconds = 0;
    // One untimed frame from each, to keep first-use costs out of both sums.
    bare.frame();
    s.world->frame(1.0 / 60.0);
    s.renderer->finish();
    for (auto _ : state) {
        auto t0 = Clock::now();
        bare.frame();
        // Ends the bare frame and starts the renderer's, so no time falls between the two.
        auto t1 = Clock::now();
        s.world->frame(1.0 / 60.0);
        s.renderer->finish();
        auto t2 = Clock::now();
        bareSeconds += std::chrono::duration<double>(t1 - t0).count();
        rendererSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    // At least 1, so that the divisions below never divide by zero.
    double n = double(std::max<std::int64_t>(1, state.iterations()));
    state.counters["bare_ms"] = bareSeconds / n * 1e3;
    state.counters["renderer_ms"] = rendererSeconds / n * 1e3;
    state.counters["ratio"] = bareSeconds > 0 ? rendererSeconds / bareSeconds : 0;
}
BENCHMARK(BM_RendererOverBare)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
