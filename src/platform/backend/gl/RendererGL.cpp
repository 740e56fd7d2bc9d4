// The OpenGL renderer's frame: gathering the scene, cameras in order with their notifications, the user
// interface, presenting and reading back. Drawing one camera is in GlScene.cpp, the interface in GlUi.cpp.
#include "platform/backend/gl/RendererGL.h"

#include "platform/Camera.h"
#include "platform/DataPaths.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Light.h"
#include "platform/Log.h"
#include "platform/Renderable.h"
#include "platform/Texture.h"
#include "platform/UiSystem.h"
#include "platform/Volume.h"
#include "platform/World.h"
#include "platform/backend/gl/GlDraw.h"
#include "platform/backend/gl/GlShaders.h"
#include "platform/backend/gl/ImageFiles.h"

#include <algorithm>
#include <cmath>

namespace plat {

using gldraw::onLayer;

std::unique_ptr<RendererGL> RendererGL::create(std::shared_ptr<GlSurface> surface, Log& log, bool drawEveryFrame, std::string& error) {
    std::unique_ptr<RendererGL> r(new RendererGL(std::move(surface), log, drawEveryFrame));
    if (!r->init(error)) return nullptr;
    return r;
}

RendererGL::RendererGL(std::shared_ptr<GlSurface> surface, Log& log, bool drawEveryFrame)
    : surface_(std::move(surface)), log_(log), drawEveryFrame_(drawEveryFrame) {}

RendererGL::~RendererGL() {
    // GL objects go while the context is still current; the surface goes last.
    surface_->makeCurrent();
    frame_.release();
    scene_.release();
    msScene_.release();
    for (GlTarget& t : bloom_) t.release();
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    // The programs, caches and font are members declared after the surface, so they go before it.
}

bool RendererGL::init(std::string& error) {
    surface_->makeCurrent();
    if (epoxy_gl_version() < 33) return error = "OpenGL 3.3 is not available", false;
    std::string e;
    if (!sky_.build(glsl::kSkyVertex, glsl::kSkyFragment, e)) return error = "sky program: " + e, false;
    if (!quad_.build(glsl::kQuadVertex, glsl::kQuadFragment, e)) return error = "quad program: " + e, false;
    if (!depth_.build(glsl::kDepthVertex, glsl::kDepthFragment, e)) return error = "depth program: " + e, false;
    if (!buildPostPrograms(e)) return error = "post-processing program: " + e, false;
    res_ = std::make_unique<GlResources>(log_);
    if (!meshProgram(kLit)) return error = "mesh program does not build", false;
    font_ = std::make_unique<GlFont>();
    std::string font = fontFile();
    if (font.empty()) log_.error("Texts will not show: no DejaVuSans.ttf found (NORVESSA_FONT may name a font file)");
    else if (!font_->load(font, e)) log_.error("Texts will not show: " + e);
    glGenVertexArrays(1, &skyVao_);
    // The shadow map (16 MB at its larger size) is made by the first view that casts shadows.
    return true;
}

void RendererGL::resizeShadowMap(int size) {
    shadowSize_ = size;
    if (!shadowTex_) glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    // Sampled with comparison and linear filtering: one fetch gives the lit share of four texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RendererGL::render(World& world) {
    beginFrame();
    drawnThisFrame_ = false;
    requests_.clear();
    if (drawEveryFrame_) {
        drawFrame(world, true, surface_->visible() ? FrameTarget::Window : FrameTarget::Frame);
        return;
    }
    // Headless: nothing is drawn until a picture is asked for, but listeners still hear each camera, and
    // the single-camera renders they ask for are kept to be replayed then.
    if (!hasCameraCallbacks()) return;
    std::vector<Ref<Camera>> order;
    for (Camera* c : Camera::renderOrder(world)) order.emplace_back(c);
    recording_ = true;
    for (auto& c : order)
        if (Camera* cam = c.get(); cam && cam->isActiveAndEnabled()) notifyBeforeCamera(*cam);
    recording_ = false;
}

void RendererGL::drawFrame(World& world, bool notify, FrameTarget target) {
    surface_->makeCurrent();
    const bool onWindow = target == FrameTarget::Window;
    onWindow_ = onWindow;
    int w = frameWidth_, h = frameHeight_;
    if (surface_->visible()) surface_->size(w, h);
    else {
        Vec2 s = world.input().screenSize();
        w = std::max(1, static_cast<int>(s.x)), h = std::max(1, static_cast<int>(s.y));
    }
    if (!onWindow) frame_.resize(w, h);
    Lists& lists = frameLists_;
    gather(world, lists);
    lastSceneName_ = world.activeSceneName();
    prepareVariants(lists);
    currentLists_ = &lists;
    inFrame_ = true;

    std::vector<Ref<Camera>>& order = cameraOrder_;
    order.clear();
    for (Camera* c : Camera::renderOrder(world)) order.emplace_back(c);
    // The first screen camera paints every pixel when it clears the whole screen itself.
    auto firstScreen = std::find_if(order.begin(), order.end(), [](const Ref<Camera>& c) { return c && !c->targetTexture; });
    bool covered = firstScreen != order.end() && ((*firstScreen)->clearFlags == CameraClear::Sky ||
                                                 (*firstScreen)->clearFlags == CameraClear::SolidColor) &&
                   (*firstScreen)->rect == Vec4(0.f, 0.f, 1.f, 1.f);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo());
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glDepthMask(GL_TRUE);
    if (!covered) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    for (const View& v : requests_) {
        GlTarget& t = res_->target(v.target);
        drawCamera(world, v, lists, t.fbo, t.width, t.height);
    }
    std::vector<UiLayer> layers = UiSystem::collect(world, {float(w), float(h)});
    float scale = std::clamp(quality().renderScale, 0.25f, 2.f);
    PostEffects fx = Volume::blend(lists.volumes);
    AntiAliasing aa = quality().antiAliasing;
    bool direct = !fx.any() && scale > 1.f - 1e-3f && aa == AntiAliasing::Off;
    for (auto& ref : order) {
        Camera* cam = ref.get();
        if (!cam || !cam->isActiveAndEnabled()) continue;
        if (notify) notifyBeforeCamera(*cam);
        cam = ref.get();
        if (!cam || !cam->isActiveAndEnabled()) continue;
        View view = View::of(*cam);
        if (cam->targetTexture) {
            GlTarget& t = res_->target(cam->targetTexture);
            drawCamera(world, view, lists, t.fbo, t.width, t.height);
            continue;
        }
        // Canvases that stand in this camera's picture (at their plane distance, or in the world) go in
        // before the picture reaches the screen.
        auto cameraUi = [&](GLuint fbo, int tw, int th) {
            for (const UiLayer& l : layers)
                if ((l.world && onLayer(view, *l.canvas)) || (!l.world && l.camera == cam)) drawCameraUi(l, view, fbo, tw, th, w, h);
        };
        if (direct) {
            drawCamera(world, view, lists, frameFbo(), w, h);
            cameraUi(frameFbo(), w, h);
        } else {
            int sw = std::max(1, static_cast<int>(std::lround(w * scale))), sh = std::max(1, static_cast<int>(std::lround(h * scale)));
            scene_.resize(sw, sh);
            if (aa == AntiAliasing::High) {
                msScene_.resize(sw, sh, 4);
                drawCamera(world, view, lists, msScene_.fbo, sw, sh);
                cameraUi(msScene_.fbo, sw, sh);
                glBindFramebuffer(GL_READ_FRAMEBUFFER, msScene_.fbo);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene_.fbo);
                glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            } else {
                drawCamera(world, view, lists, scene_.fbo, sw, sh);
                cameraUi(scene_.fbo, sw, sh);
            }
            composite(scene_, cam->rect, w, h, fx, aa == AntiAliasing::Low);
            glBindFramebuffer(GL_FRAMEBUFFER, frameFbo());
        }
    }
    for (const UiLayer& l : layers)
        if (!l.camera && !l.world) drawUi(l, w, h);

    inFrame_ = false;
    currentLists_ = nullptr;
    drawnThisFrame_ = true;
    frameOnWindowOnly_ = onWindow;
    if (target != FrameTarget::Frame) present(w, h, !onWindow);
    onWindow_ = false;
    if (++sweepCounter_ % 300 == 0) res_->sweep();
    else res_->sweepTargets();
}

bool RendererGL::renderCamera(World& world, Camera& camera) {
    ++cameraRenders_;
    if (!camera.targetTexture) {
        log_.warning("Camera '" + camera.gameObject().name() + "' has no target texture to render into");
        return false;
    }
    if (std::find(drawing_.begin(), drawing_.end(), &camera) != drawing_.end()) return false;
    if (recording_) {
        requests_.push_back(View::of(camera));
        return true;
    }
    // Outside a drawn frame (headless, no picture asked for) there is nobody to see it.
    if (!inFrame_ || !currentLists_) return true;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GlTarget& t = res_->target(camera.targetTexture);
    drawing_.push_back(&camera);
    drawCamera(world, View::of(camera), *currentLists_, t.fbo, t.width, t.height);
    drawing_.pop_back();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return true;
}

void RendererGL::finish() {
    surface_->makeCurrent();
    glFinish();
}

void RendererGL::readFrame(Pixels& out) {
    out.width = frame_.width, out.height = frame_.height;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(out.width) * out.height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL rows start at the bottom; pictures start at the top. The screen is opaque.
    out.rgba.resize(px.size());
    std::size_t row = static_cast<std::size_t>(out.width) * 4;
    for (int y = 0; y < out.height; ++y)
        std::copy_n(px.data() + (out.height - 1 - y) * row, row, out.rgba.data() + y * row);
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
}

bool RendererGL::capture(World& world, Pixels& out) {
    surface_->makeCurrent();
    // A frame drawn straight onto the window is drawn again into the frame to be read: the listeners have
    // had their say for this frame, and what they drew stands.
    if (!drawnThisFrame_) drawFrame(world, drawEveryFrame_, surface_->visible() ? FrameTarget::FrameShown : FrameTarget::Frame);
    else if (frameOnWindowOnly_) drawFrame(world, false, FrameTarget::Frame);
    readFrame(out);
    return out.width > 0;
}

bool RendererGL::screenshot(World& world, const std::string& path) {
    Pixels px;
    if (!capture(world, px)) return false;
    std::string why;
    if (!writePngFile(path, px.width, px.height, px.rgba, why)) {
        log_.error("Cannot write the picture " + path + ": " + why);
        return false;
    }
    return true;
}

} // namespace plat
