// Drawing the scene behind one interface: a window, off-screen, or nothing at all.
//
// The renderer also keeps what is global to drawing: the scene's look (RenderSettings), the quality levels,
// global shader textures, the camera-facing quads other systems submit each frame (particles), the
// notifications before each camera draws, and the user interface's input state.
#pragma once

#include "platform/Color.h"
#include "platform/Math.h"
#include "platform/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

class World;
class Camera;
class Material;
class Texture;
class RenderSettings;
class UiSystem;

/// A camera-facing quad, drawn for one frame (particles, sparks, glows).
struct Billboard {
    Vec3 position{0.f};                 ///< world centre
    Vec2 size{1.f};                     ///< world units
    float rotation = 0.f;               ///< degrees about the view direction
    Color color = Color::white;         ///< multiplies the material's colour and texture
    std::shared_ptr<Material> material; ///< main texture and blend; none: a soft round dot, alpha blended
};

/// Shadow casting for the whole game ("off", "hard only", "all").
enum class ShadowQuality { Disable, HardOnly, All };

/// Texels of the sun's shadow map: low 1024, high 2048 a side.
enum class ShadowResolution { Low, High };

/// Smoothing of edges: off; low, a cheap filter over the finished picture; high, four samples a pixel.
enum class AntiAliasing { Off, Low, High };

/// Quality levels that hold across scenes.
struct QualitySettings {
    ShadowQuality shadows = ShadowQuality::All;
    ShadowResolution shadowResolution = ShadowResolution::High;
    float shadowDistance = 60.f; ///< world units from the camera
    float renderScale = 1.f;     ///< resolution of the 3D image relative to the screen (0.25 to 2), filtered to fit
    AntiAliasing antiAliasing = AntiAliasing::Off;
};

/// Pixels read back from a renderer, RGBA8, rows from the top.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    /// The pixel at (x, y) counted from the top left; transparent black outside.
    Color pixel(int x, int y) const;
};

/// Keyboard text for a focused input field, written by the window's input source.
struct KeyboardText {
    std::string typed;      ///< UTF-8 typed since the user interface last read it
    int backspaces = 0;     ///< characters to delete before `typed` is added
    bool submitted = false; ///< return was pressed
    bool wanted = false;    ///< an input field is focused (the window turns text input on)
};

class Renderer {
public:
    Renderer();
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws the frame (the null renderer draws nothing but still notifies before each camera).
    virtual void render(World& world) = 0;
    /// Writes what the screen shows as a PNG; false when this renderer cannot.
    virtual bool screenshot(World&, const std::string&) { return false; }
    /// Reads back what the screen shows now; false when this renderer cannot.
    virtual bool capture(World&, Pixels&) { return false; }
    /// Draws one camera now into its target texture (a mirror camera inside a notification); false when
    /// nothing was drawn. Does not notify and is not re-entered for the same camera.
    virtual bool renderCamera(World& world, Camera& camera);
    /// "null" or "gl".
    virtual const char* backendName() const { return "null"; }

    // ---- the scene's look and the quality levels -------------------------------------------------------
    /// The look of the scene: the enabled RenderSettings component added last, else the renderer's own.
    RenderSettings& settings();
    /// A RenderSettings component that becomes the scene's look while enabled (platform internal).
    void pushSettings(RenderSettings& s);
    void popSettings(RenderSettings& s);
    /// Shadow quality, shadow distance and render scale (they hold across scenes).
    QualitySettings& quality() { return quality_; }
    /// A texture every material can sample by name (reflections); nullptr clears it.
    void setGlobalTexture(std::string_view name, std::shared_ptr<Texture> texture);
    /// The global texture of that name, or nullptr.
    std::shared_ptr<Texture> globalTexture(std::string_view name) const;
    /// Every global texture (backends).
    const std::vector<std::pair<std::string, std::shared_ptr<Texture>>>& globalTextures() const { return globals_; }

    // ---- camera-facing quads ---------------------------------------------------------------------------
    /// Adds quads to this frame's drawing; submit every frame (before rendering) what should show.
    void submitBillboards(const std::vector<Billboard>& quads);
    /// Adds one quad to this frame's drawing.
    void submitBillboard(const Billboard& quad) { pending_.push_back(quad); }
    /// The quads of the frame drawn last (kept until the next frame is drawn, so screenshots see them).
    const std::vector<Billboard>& billboards() const { return drawn_; }
    /// Whether anyone reads the quads; a headless run without pictures says no, and nothing builds them.
    bool wantsBillboards() const { return wantsBillboards_; }
    void setWantsBillboards(bool on) { wantsBillboards_ = on; }

    // ---- notifications ---------------------------------------------------------------------------------
    using CameraCallback = std::function<void(Camera&)>;
    /// Calls `fn` before each camera of a frame draws; returns an id for removal.
    int addBeforeCameraRender(CameraCallback fn);
    /// Removes a callback; an unknown id is ignored.
    void removeBeforeCameraRender(int id);

    // ---- user interface --------------------------------------------------------------------------------
    /// The user interface's input state (pressed buttons, held joysticks, the focused field).
    UiSystem& ui();
    /// Text typed in the window for the focused input field.
    KeyboardText& keyboard() { return keyboard_; }

    /// Frames drawn (or, for the null renderer, passed through) so far.
    std::int64_t framesRendered() const { return frames_; }
    /// Single-camera renders asked for so far.
    std::int64_t cameraRenders() const { return cameraRenders_; }

protected:
    /// Starts a frame: the submitted quads become the frame's, the frame count goes up.
    void beginFrame();
    /// Runs the before-render callbacks for `camera` (a callback may remove itself or others).
    void notifyBeforeCamera(Camera& camera);
    /// Whether anyone listens before cameras draw (else listing the cameras can be skipped).
    bool hasCameraCallbacks() const { return !callbacks_.empty(); }
    std::int64_t cameraRenders_ = 0;

private:
    std::unique_ptr<RenderSettings> own_;
    std::vector<Ref<RenderSettings>> stack_;
    QualitySettings quality_;
    std::vector<std::pair<std::string, std::shared_ptr<Texture>>> globals_;
    std::vector<Billboard> pending_, drawn_;
    bool wantsBillboards_ = true;
    std::vector<std::pair<int, CameraCallback>> callbacks_;
    int nextCallback_ = 1;
    std::unique_ptr<UiSystem> ui_;
    KeyboardText keyboard_;
    std::int64_t frames_ = 0;
};

} // namespace plat
