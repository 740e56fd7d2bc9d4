// The OpenGL 3.3 renderer: cameras in order, lit and instanced meshes, sky, fog, shadows of the sun,
// sprites, lines, trails, particles and the user interface, into a window or an off-screen frame.
#pragma once

#include "platform/Camera.h"
#include "platform/Render.h"
#include "platform/backend/gl/GlFont.h"
#include "platform/backend/gl/GlResources.h"
#include "platform/backend/gl/GlSurface.h"

#include <memory>
#include <string>
#include <vector>

namespace plat {

class Log;
class Light;
class Renderable;
class Camera;
struct UiLayer;

class RendererGL final : public Renderer {
public:
    /// Starts on a surface whose context is current. With `drawEveryFrame` false (headless screenshots) a
    /// frame is drawn only when a capture or screenshot asks. nullptr and a message when a program fails.
    static std::unique_ptr<RendererGL> create(std::shared_ptr<GlSurface> surface, Log& log, bool drawEveryFrame,
                                              std::string& error);
    ~RendererGL() override;

    void render(World& world) override;
    bool screenshot(World& world, const std::string& path) override;
    bool capture(World& world, Pixels& out) override;
    bool renderCamera(World& world, Camera& camera) override;
    const char* backendName() const override { return "gl"; }

    /// Waits until the GL has finished everything asked of it (benchmarks time whole frames with it).
    void finish();
    /// The off-screen frame's size when the surface has none of its own (headless).
    void setFrameSize(int width, int height) { frameWidth_ = width, frameHeight_ = height; }

private:
    /// What drawing a camera needs, taken from it at one moment (a headless frame replays the single-camera
    /// renders asked for during its notifications when a picture is taken).
    struct View {
        Mat4 view{1.f}, proj{1.f};
        Vec3 eye{0.f}, forward{0.f, 0.f, 1.f}, right{1.f, 0.f, 0.f}, up{0.f, 1.f, 0.f};
        Vec4 rect{0.f, 0.f, 1.f, 1.f};
        CameraClear clear = CameraClear::Sky;
        Color background;
        int cullingMask = -1;
        std::shared_ptr<Material> sky;
        std::shared_ptr<Texture> target;
        bool invertCulling = false;
        float far = 1000.f;
        static View of(const Camera& c);
    };
    RendererGL(std::shared_ptr<GlSurface> surface, Log& log, bool drawEveryFrame);
    bool init(std::string& error);

    // What a frame draws, gathered once per frame from the scene.
    struct Lists {
        std::vector<Light*> lights;
        std::vector<Renderable*> renderables;
    };
    void gather(World& world, Lists& out) const;
    /// Draws the whole frame; `notify`: tell the listeners before each camera (else replay what they asked for).
    void drawFrame(World& world, bool notify);
    /// Draws one view into `fbo` (the frame or a camera's texture) of targetW x targetH pixels.
    void drawCamera(World& world, const View& cam, const Lists& lists, GLuint fbo, int targetW, int targetH);
    void drawShadowMap(const View& cam, const Lists& lists, Mat4& shadowMatrix, bool& on, float& strength);
    void drawSky(const View& cam, const Mat4& viewProj);
    void drawOpaque(World& world, const View& cam, const Lists& lists, const Mat4& viewProj);
    void drawTransparent(World& world, const View& cam, const Lists& lists, const Mat4& viewProj);
    void drawUi(const UiLayer& layer, int width, int height);
    void setLightUniforms(const View& cam, const Lists& lists);
    void setFogUniforms(World& world, GlProgram& p, Vec3 cameraPos, bool on);
    void readFrame(Pixels& out);

    std::shared_ptr<GlSurface> surface_;
    Log& log_;
    bool drawEveryFrame_;
    int frameWidth_ = 1280, frameHeight_ = 720;
    std::unique_ptr<GlResources> res_;
    std::unique_ptr<GlFont> font_;
    GlProgram mesh_, sky_, quad_, depth_;
    GlTarget frame_;
    GlTarget scene_; // the 3D image at the render scale, when it is not 1
    GLuint shadowFbo_ = 0, shadowTex_ = 0, skyVao_ = 0;
    int shadowSize_ = 2048;
    bool drawnThisFrame_ = false;
    bool inFrame_ = false;
    bool recording_ = false;
    std::vector<View> requests_;
    const Lists* currentLists_ = nullptr;
    std::vector<const Camera*> drawing_;
    std::int64_t sweepCounter_ = 0;
};

} // namespace plat
