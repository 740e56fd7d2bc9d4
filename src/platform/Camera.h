// Cameras: where the scene is seen from, how the picture is cleared, and the rays from screen points.
#pragma once

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Material.h"
#include "platform/Math.h"
#include "platform/Reflection.h"

#include <memory>
#include <optional>
#include <vector>

namespace plat {

class World;

/// What a camera's picture starts from.
enum class CameraClear { Sky, SolidColor, DepthOnly, Nothing };

/// What a camera is for: the game's own views, or a mirror image drawn for others to sample.
enum class CameraType { Game, Reflection };

/// A base camera draws a picture of its own; an overlay camera only adds to a base camera's picture.
enum class CameraRenderType { Base, Overlay };

/// A half line; `direction` is unit length.
struct Ray {
    Vec3 origin{0.f};
    Vec3 direction{0.f, 0.f, 1.f};
    /// The point `distance` along the ray.
    Vec3 pointAt(float distance) const { return origin + direction * distance; }
};

/// A rectangle in pixels with the origin at the bottom left.
struct PixelRect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
};

/// Looks along its object's forward (+z) axis with x right and y up. Cameras draw every frame while enabled
/// on an active object, lowest `depth` first; those with a target texture draw before the screen's.
class Camera : public Component {
public:
    static constexpr const char* kTypeName = "Camera";

    float fieldOfView = 60.f; ///< vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    CameraClear clearFlags = CameraClear::Sky;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.f};
    float depth = 0.f;
    /// Viewport as fractions of the target: x, y (from the bottom left), width, height.
    Vec4 rect{0.f, 0.f, 1.f, 1.f};
    /// Draws into this texture (a render target) instead of the screen.
    std::shared_ptr<Texture> targetTexture;
    bool orthographic = false;
    float orthographicSize = 5.f; ///< half the view's height in world units
    /// Layers drawn (bit n for layer n).
    int cullingMask = -1;
    /// The camera's own sky, drawn instead of the scene's when it clears to the sky.
    std::shared_ptr<Material> skyMaterial;
    /// Mirrors winding for drawing (a mirror camera); not scene data.
    bool invertCulling = false;
    /// Components that serve other cameras (mirrors) skip reflection and overlay cameras; not scene data.
    CameraType cameraType = CameraType::Game;
    CameraRenderType renderType = CameraRenderType::Base;
    /// What the camera asks of its target: a wide colour range and several samples a pixel. The GL backend
    /// draws targets in 8-bit colour with one sample, whatever is asked.
    bool allowHDR = false;
    bool allowMSAA = false;

    static void describe(ClassBuilder<Camera>& c);

    // ---- finding cameras -------------------------------------------------------------------------------
    /// The first enabled camera tagged "MainCamera" on an object active in the hierarchy, in scene order.
    static Camera* main(const World& world);
    /// Enabled cameras on active objects in scene order; with `includeInactive`, every camera of the scene.
    static std::vector<Camera*> allCameras(const World& world, bool includeInactive = false);
    /// The same, from game code: the scene of `from`.
    static Camera* main(const Component& from);
    static std::vector<Camera*> allCameras(const Component& from, bool includeInactive = false);
    /// The cameras a frame draws, in drawing order (target textures first, then by depth, ties in scene order).
    static std::vector<Camera*> renderOrder(const World& world);

    // ---- geometry --------------------------------------------------------------------------------------
    /// The size of what the camera draws into: its target texture, else the screen.
    Vec2 targetSize() const;
    /// The viewport in pixels of the target.
    PixelRect pixelRect() const;
    /// The viewport's size in whole pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    /// Viewport width over height.
    float aspect() const;
    /// World to camera space (+z forward, y up, x right; scale ignored).
    Mat4 worldToCameraMatrix() const;
    /// Camera space to clip space (depth -1 at the near plane, 1 at the far plane); a custom matrix when set.
    Mat4 projectionMatrix() const;
    /// The projection from the camera's fields alone.
    Mat4 defaultProjectionMatrix() const;
    /// Replaces the projection (an oblique one for a mirror) until reset.
    void setProjectionMatrix(const Mat4& m) { customProjection_ = m; }
    /// Back to the projection from the fields.
    void resetProjectionMatrix() { customProjection_.reset(); }
    /// Whether a projection was set.
    bool hasCustomProjection() const { return customProjection_.has_value(); }
    /// The current projection with its near plane replaced by `plane` (camera space, a·x + b·y + c·z + d;
    /// points where it is positive are kept).
    Mat4 calculateObliqueMatrix(Vec4 plane) const;
    /// The ray from the near plane through a pixel of the target (origin at the bottom left).
    Ray screenPointToRay(Vec2 screenPixel) const;
    /// Pixel x and y of a world point, and its distance in front of the camera as z.
    Vec3 worldToScreenPoint(Vec3 world) const;
    /// The world point at pixel (x, y) and distance z in front of the camera.
    Vec3 screenToWorldPoint(Vec3 screen) const;

    /// Takes every setting of `other` (not the object's pose or the enabled flag).
    void copyFrom(const Camera& other);
    /// Draws this camera once now into its target texture; false when the renderer drew nothing.
    bool render();

private:
    std::optional<Mat4> customProjection_;
};

} // namespace plat
