// The OpenGL 3.3 renderer: cameras in order, lit and instanced meshes, sky, fog, shadows of the sun,
// sprites, lines, trails, particles and the user interface, into a window or an off-screen frame.
#pragma once

#include "platform/Camera.h"
#include "platform/Material.h"
#include "platform/Render.h"
#include "platform/backend/gl/GlFont.h"
#include "platform/backend/gl/GlResources.h"
#include "platform/backend/gl/GlSurface.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace plat {

class Log;
class Light;
class Renderable;
class Camera;
class Volume;
class ReflectionProbe;
struct PostEffects;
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
    /// Render textures that hold GL frame buffers now (tests).
    std::size_t renderTargetCount() const { return res_->targetCount(); }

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
        bool mirror = false; // a reflection camera: drawn without shadows
        float far = 1000.f;
        static View of(const Camera& c);
    };
    RendererGL(std::shared_ptr<GlSurface> surface, Log& log, bool drawEveryFrame);
    bool init(std::string& error);

    // What a frame draws, gathered once per frame from the scene: each drawn component with its world
    // matrix and box taken once.
    enum class Kind : std::uint8_t { Mesh, Skinned, Sprite, Line, Trail };
    struct Drawable {
        Renderable* r = nullptr;
        Kind kind = Kind::Mesh;
        const Mesh* mesh = nullptr; // Mesh: the mesh drawn
        GlMesh* gl = nullptr;       // Mesh: its upload
        Mat4 model{1.f};
        Bounds bounds;
    };
    struct Lists {
        std::vector<Light*> lights;
        std::vector<Drawable> drawables;
        std::vector<const Volume*> volumes;
        std::vector<const ReflectionProbe*> probes;
        void clear() { lights.clear(), drawables.clear(), volumes.clear(), probes.clear(); }
    };
    // One opaque mesh range of one drawable, sorted by program, material, texture and mesh, then nearest first.
    struct OpaqueItem {
        unsigned variant;
        const Material* material;
        GLuint texture;
        const GlMesh* gl;
        std::uint32_t first, count;
        float depth;
        std::uint32_t drawable;
        Color color;
    };
    // One skinned mesh range to draw, with its instance at its place in the pass's instances.
    struct SkinnedDraw {
        const Renderable* r;
        const Material* material;
        const GlMesh* gl;
        std::uint32_t first, count;
    };
    // The lights of one camera as the mesh programs take them.
    struct LightSet {
        int dirCount = 0, pointCount = 0;
        float dirDir[12] = {}, dirColor[12] = {};
        std::vector<float> pointPos, pointColor, spotDir;
        std::vector<Light*> dirs, points;
    };
    // What one camera's meshes share: lights, fog, shadow map.
    struct CameraState {
        Vec3 eye{0.f};
        Mat4 viewProj{1.f}, shadowMatrix{1.f};
        Vec4 viewport{0.f};
        bool shadowsOn = false;
        float shadowStrength = 1.f;
        int fogMode = 0;
        GLuint probe = 0;
        float probeIntensity = 1.f;
    };
    // Bits of a mesh program variant.
    enum Variant : unsigned { kLit = 1, kTextured = 2, kShadows = 4, kPoints = 8, kPlanar = 16, kProbe = 32, kFogShift = 6 };

    void gather(World& world, Lists& out);
    /// Draws the whole frame; `notify`: tell the listeners before each camera (else replay what they asked for).
    /// Where a frame goes: straight into the window's back buffer and shown; into `frame_` only, to be read
    /// back; or into `frame_`, then copied onto the window and shown.
    enum class FrameTarget { Window, Frame, FrameShown };
    void drawFrame(World& world, bool notify, FrameTarget target);
    /// Draws one view into `fbo` (the frame or a camera's texture) of targetW x targetH pixels.
    void drawCamera(World& world, const View& cam, const Lists& lists, GLuint fbo, int targetW, int targetH);
    void drawShadowMap(const View& cam, const Lists& lists, Mat4& shadowMatrix, bool& on, float& strength);
    void drawSky(const View& cam, const Mat4& viewProj);
    void drawScreenTriangle();
    /// Draws the shadow casters the light's box sees into the bound shadow map.
    void drawCasters(const Lists& lists, const Mat4& shadowMatrix);
    void drawOpaque(const View& cam, const Lists& lists);
    void drawSkinned(const View& cam, const Lists& lists);
    // Transparent things in drawing order: a drawable's range, or a submitted quad.
    struct TransparentItem {
        int queue, order;
        float depth;
        std::uint32_t drawable;
        std::size_t sub;
        const Billboard* b;
    };
    void collectTransparent(const View& cam, const Lists& lists);
    void drawTransparent(const View& cam, const Lists& lists);
    void drawTransparentMesh(const View& cam, const Drawable& d, std::size_t sub);
    void beginQuads(GLuint texture, BlendMode blend);
    void pushQuad(const Vec3 p[4], const Vec2 uv[4], Color c0, Color c1);
    void pushRibbon(Vec3 eye);
    void flushQuads();
    void drawUi(const UiLayer& layer, int width, int height);
    /// A camera-space canvas at its plane distance, or a world-space canvas, into a camera's target.
    void drawCameraUi(const UiLayer& layer, const View& cam, GLuint fbo, int targetW, int targetH, int screenW, int screenH);
    void drawUiLayer(const UiLayer& layer, const Mat4& toClip, GLuint fbo, glm::ivec4 viewport, bool depthTest);
    void gatherLights(const View& cam, const Lists& lists);
    /// The cube map lit materials reflect in this camera (none: 0).
    void chooseProbe(const View& cam, CameraState& cs);
    void setFogUniforms(GlProgram& p, Vec3 cameraPos, int fogMode);
    void readFrame(Pixels& out);
    bool buildPostPrograms(std::string& error);
    void resizeShadowMap(int size);
    /// Half, quarter and eighth size copies of what is brighter than the threshold.
    void drawBloomChain(const GlTarget& src, float threshold);
    /// Brings `src` into the frame's `rect` (fractions), upscaled, with the effects applied.
    /// With `smooth`, edges are smoothed on the way (the low anti-aliasing level).
    void composite(const GlTarget& src, Vec4 rect, int frameW, int frameH, const PostEffects& fx, bool smooth);
    /// Shows the finished frame on the window, copying it there first unless it was drawn there.
    void present(int width, int height, bool copy);
    /// Where this frame's picture is drawn: the window's framebuffer (0) or `frame_`'s.
    GLuint frameFbo() const { return onWindow_ ? 0 : frame_.fbo; }

    /// The mesh program of a variant, built at its first use (nullptr when it does not compile).
    GlProgram* meshProgram(unsigned variant);
    /// Makes `variant` current with the camera's uniforms; returns it, or nullptr.
    GlProgram* useMeshProgram(unsigned variant);
    /// The variant a material range needs in the current camera, and the texture it samples.
    unsigned variantFor(const Renderable& r, const Material* m, GLuint texture) const;
    /// Sets a material's uniforms and textures on the current mesh program.
    void applyMaterial(GlProgram& p, const Material* m, GLuint texture);
    /// Builds the programs the scene's materials need, so that the first frame does not wait for them.
    void prepareVariants(const Lists& lists);
    /// Uploads the instance data of a frame's pass (one upload per pass).
    void uploadInstances();

    std::shared_ptr<GlSurface> surface_;
    Log& log_;
    bool drawEveryFrame_;
    int frameWidth_ = 1280, frameHeight_ = 720;
    std::unique_ptr<GlResources> res_;
    std::unique_ptr<GlFont> font_;
    GlProgram sky_, quad_, depth_, postBright_, postDown_, postComposite_[8], copy_;
    GlTarget bloom_[3];
    std::unordered_map<unsigned, std::unique_ptr<GlProgram>> meshPrograms_;
    unsigned currentVariant_ = ~0u;
    CameraState camState_;
    LightSet lightSet_;
    // Reused every frame, so that drawing allocates nothing once the scene has been seen.
    Lists frameLists_;
    std::vector<OpaqueItem> opaque_;
    std::vector<float> instances_;
    std::vector<std::pair<const GlMesh*, std::uint32_t>> casters_;
    std::vector<std::pair<float, std::uint32_t>> skinnedOrder_;
    std::vector<SkinnedDraw> skinnedDraws_;
    std::vector<Vec3> skinPos_, skinNrm_;
    std::vector<TransparentItem> transparent_;
    std::vector<QuadVertex> verts_;
    GLuint quadTexture_ = 0;
    BlendMode quadBlend_ = BlendMode::Alpha;
    std::vector<Vec3> ribbonPts_, ribbonSide_;
    std::vector<float> ribbonWidths_;
    std::vector<Color> ribbonColors_;
    std::string preparedScene_, lastSceneName_;
    std::shared_ptr<Texture> skyCube_;
    std::weak_ptr<Material> skyCubeOf_;
    std::uint64_t skyCubeVersion_ = 0;
    std::size_t preparedCount_ = 0;
    GlTarget frame_;
    GlTarget scene_;   // the 3D image at the render scale, when it is not 1 or effects follow
    GlTarget msScene_; // the same with four samples a pixel (high anti-aliasing), resolved into scene_
    GLuint shadowFbo_ = 0, shadowTex_ = 0, skyVao_ = 0;
    int shadowSize_ = 0; // no map until a view casts shadows
    bool drawnThisFrame_ = false;
    bool onWindow_ = false; // the frame being drawn goes straight to the window
    bool frameOnWindowOnly_ = false; // this frame's picture is on the window, not in `frame_`
    bool inFrame_ = false;
    bool recording_ = false;
    std::vector<View> requests_;
    std::vector<Ref<Camera>> cameraOrder_;
    const Lists* currentLists_ = nullptr;
    std::vector<const Camera*> drawing_;
    std::int64_t sweepCounter_ = 0;
};

} // namespace plat
