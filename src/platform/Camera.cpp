// Camera matrices, screen rays and the camera listings.
#include "platform/Camera.h"

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/Texture.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>

namespace plat {

// Lists the scene's cameras in drawing order and converts between world points and pixels. The
// viewport gives the aspect, the aspect shapes the projection, and the projection joined with the
// camera's pose gives rays and point conversions. No matrix is cached here, so a changed field
// counts from the next call. A custom projection takes the place of the one built from the fields
// in all these conversions. It is not registered as scene data, and neither are invertCulling and
// cameraType.
void Camera::describe(ClassBuilder<Camera>& c) {
    c.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .enumField("clearFlags", &Camera::clearFlags, {"Sky", "SolidColor", "DepthOnly", "Nothing"})
        .field("backgroundColor", &Camera::backgroundColor)
        .field("depth", &Camera::depth)
        .field("rect", &Camera::rect)
        .field("targetTexture", &Camera::targetTexture)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("cullingMask", &Camera::cullingMask)
        .field("skyMaterial", &Camera::skyMaterial)
        .enumField("renderType", &Camera::renderType, {"Base", "Overlay"})
        .field("allowHDR", &Camera::allowHDR)
        .field("allowMSAA", &Camera::allowMSAA);
}

// ---- finding cameras ----------------------------------------------------------------------------------

Camera* Camera::main(const Component& from) { return main(*detail::worldOf(from)); }
std::vector<Camera*> Camera::allCameras(const Component& from, bool includeInactive) {
    return allCameras(*detail::worldOf(from), includeInactive);
}

// Both read the world's list of the scene's cameras, kept until the scene's structure changes; tags and
// active and enabled flags are read as they are now.
Camera* Camera::main(const World& world) {
    for (Component* c : world.sceneComponentsOf<Camera>()) {
        const GameObject& o = c->gameObject();
        if (!c->destroyed() && c->enabled() && o.activeInHierarchy() && o.compareTag("MainCamera"))
            return static_cast<Camera*>(c);
    }
    return nullptr;
}

// includeInactive lifts the enabled and active tests, but destroyed cameras are left out either
// way.
std::vector<Camera*> Camera::allCameras(const World& world, bool includeInactive) {
    std::vector<Camera*> out;
    for (Component* c : world.sceneComponentsOf<Camera>())
        if (!c->destroyed() && (includeInactive || (c->enabled() && c->gameObject().activeInHierarchy())))
            out.push_back(static_cast<Camera*>(c));
    return out;
}

std::vector<Camera*> Camera::renderOrder(const World& world) {
    std::vector<Camera*> out = allCameras(world);
    // The sort must be stable: cameras that tie keep the scene order allCameras gave them.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        // The target outranks depth: a texture camera at depth 5 draws before a screen camera at
        // depth -1, so its picture is ready for the screen cameras to show.
        if (ta != tb) return ta;
        return a->depth < b->depth;
    });
    return out;
}

// ---- geometry -----------------------------------------------------------------------------------------

Vec2 Camera::targetSize() const {
    // A texture that has no width yet counts as absent, and the screen's size is used.
    if (targetTexture && targetTexture->width() > 0)
        return {float(targetTexture->width()), float(targetTexture->height())};
    return world().input().screenSize();
}

PixelRect Camera::pixelRect() const {
    Vec2 s = targetSize();
    // Both edges are clamped, not the width, so a viewport hanging over the border is cut instead
    // of shifted: x -0.25 with width 0.5 runs from 0 to 0.25, or 320 pixels of 1280.
    float x0 = clamp01(rect.x), y0 = clamp01(rect.y);
    float x1 = clamp01(rect.x + rect.z), y1 = clamp01(rect.y + rect.w);
    return {x0 * s.x, y0 * s.y, std::max(0.f, x1 - x0) * s.x, std::max(0.f, y1 - y0) * s.y};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    PixelRect r = pixelRect();
    return r.height > 0.f ? r.width / r.height : 1.f;
}

// Built from rotation and position alone, which is what keeps the object's scale out of the view;
// the pose is then inverted to lead from world to camera.
Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    Mat4 camToWorld = glm::mat4_cast(t.rotation());
    camToWorld[3] = Vec4(t.position(), 1.f);
    return glm::inverse(camToWorld);
}

Mat4 Camera::defaultProjectionMatrix() const {
    // Keeps the far plane beyond the near one so that f - n below is never 0: near 0.3 with far
    // 0.1 gives a far plane of about 0.30003.
    float n = std::max(1e-4f, nearClipPlane);
    float f = std::max(n * 1.0001f, farClipPlane);
    float a = aspect();
    Mat4 p(0.f);
    if (orthographic) {
        // The size is half the height, so 5 at an aspect of 16:9 shows about 8.89 units to either
        // side.
        float h = std::max(1e-6f, orthographicSize), w = h * a;
        p[0][0] = 1.f / w;
        p[1][1] = 1.f / h;
        p[2][2] = 2.f / (f - n);
        p[3][2] = -(f + n) / (f - n);
        p[3][3] = 1.f;
    } else {
        // At 60 degrees k is about 1.732, so at distance 10 the top edge lies 10 / 1.732, about
        // 5.77, above the axis. The clamp keeps the tangent away from 0 and from the pole at 180
        // degrees.
        float k = 1.f / std::tan(glm::radians(clamp(fieldOfView, 1e-3f, 179.f)) * 0.5f);
        p[0][0] = k / a;
        p[1][1] = k;
        // Matrices are indexed column first. With n = 1 and f = 3 the two depth terms are 2 and
        // -3: z = 1 gives (2 - 3) / 1 = -1 and z = 3 gives (6 - 3) / 3 = 1.
        p[2][2] = (f + n) / (f - n);
        p[2][3] = 1.f; // w = z: the camera looks along +z
        p[3][2] = -2.f * f * n / (f - n);
    }
    return p;
}

Mat4 Camera::projectionMatrix() const { return customProjection_ ? *customProjection_ : defaultProjectionMatrix(); }

Mat4 Camera::calculateObliqueMatrix(Vec4 plane) const {
    // The near plane in clip space is row2 + row3; make it the given plane while the far corner of the
    // frustum on the plane's side stays on the far plane.
    Mat4 p = projectionMatrix();
    // A row has to be gathered across the columns, since p[i] is a column.
    Vec4 row3{p[0][3], p[1][3], p[2][3], p[3][3]};
    auto sgn = [](float v) { return v > 0.f ? 1.f : (v < 0.f ? -1.f : 0.f); };
    // The far corner on the plane's side, taken back to camera space. It is left undivided by w,
    // as the ratio below does not depend on its scale.
    Vec4 q = glm::inverse(p) * Vec4(sgn(plane.x), sgn(plane.y), 1.f, 1.f);
    float cq = glm::dot(plane, q);
    // The plane passes through that corner and the scale would divide by almost 0, so the
    // projection is returned unchanged.
    if (std::abs(cq) < 1e-12f) return p;
    // With n = 1, f = 3 and the plane z - 2, q is (0, 0, 1, 1/3), cq is 1/3 and the scale is 6, so
    // the row becomes (0, 0, 5, -12). Depth is then (10 - 12) / 2 = -1 at z = 2 and still (15 -
    // 12) / 3 = 1 at z = 3.
    Vec4 row2 = plane * (2.f * glm::dot(row3, q) / cq) - row3;
    // Only the depth row changes, so points keep their place on the screen.
    for (int col = 0; col < 4; ++col) p[col][2] = row2[col];
    return p;
}

Ray Camera::screenPointToRay(Vec2 px) const {
    PixelRect r = pixelRect();
    // Maps the viewport to -1..1: pixel 960 of a 1280 wide viewport starting at 0 gives 0.5. An
    // empty viewport gives the centre instead of dividing by 0.
    Vec2 ndc{r.width > 0 ? (px.x - r.x) / r.width * 2.f - 1.f : 0.f,
             r.height > 0 ? (px.y - r.y) / r.height * 2.f - 1.f : 0.f};
    Mat4 inv = glm::inverse(projectionMatrix() * worldToCameraMatrix());
    Vec4 a = inv * Vec4(ndc, -1.f, 1.f), b = inv * Vec4(ndc, 1.f, 1.f);
    // Unprojected points are homogeneous and mean nothing until divided by their own w.
    Vec3 nearPoint = Vec3(a) / a.w, farPoint = Vec3(b) / b.w;
    Vec3 dir = normalizedOrZero(farPoint - nearPoint);
    return {nearPoint, dir == Vec3(0.f) ? transform().forward() : dir};
}

Vec3 Camera::worldToScreenPoint(Vec3 w) const {
    Vec4 cam = worldToCameraMatrix() * Vec4(w, 1.f);
    Vec4 clip = projectionMatrix() * cam;
    PixelRect r = pixelRect();
    // In perspective w is the distance along +z, so a point level with the camera has no pixel;
    // the viewport's corner stands in for one.
    if (std::abs(clip.w) < 1e-12f) return {r.x, r.y, cam.z};
    Vec2 ndc = Vec2(clip) / clip.w;
    // A point behind the camera still gets a pixel, mirrored by the negative w, so callers need to
    // check that z is positive.
    return {r.x + (ndc.x + 1.f) * 0.5f * r.width, r.y + (ndc.y + 1.f) * 0.5f * r.height, cam.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 s) const {
    PixelRect r = pixelRect();
    Vec2 ndc{r.width > 0 ? (s.x - r.x) / r.width * 2.f - 1.f : 0.f,
             r.height > 0 ? (s.y - r.y) / r.height * 2.f - 1.f : 0.f};
    Mat4 invP = glm::inverse(projectionMatrix());
    // A point of the pixel's ray in camera space, scaled to the asked distance along +z.
    Vec4 v = invP * Vec4(ndc, -1.f, 1.f);
    Vec3 c = Vec3(v) / v.w;
    // In perspective the whole vector is scaled: from a near plane at 0.3 to distance 6 is a
    // factor of 20, for x and y too. Orthographic rays are parallel, so only z is replaced.
    if (!orthographic && std::abs(c.z) > 1e-12f) c *= s.z / c.z;
    else c.z = s.z;
    return Vec3(glm::inverse(worldToCameraMatrix()) * Vec4(c, 1.f));
}

// Includes what describe leaves out: the culling flag, the camera type and the custom projection,
// which is cleared here if the other has none. The texture and the sky material are shared, not
// duplicated. A new field must be added by hand.
void Camera::copyFrom(const Camera& o) {
    fieldOfView = o.fieldOfView, nearClipPlane = o.nearClipPlane, farClipPlane = o.farClipPlane;
    clearFlags = o.clearFlags, backgroundColor = o.backgroundColor, depth = o.depth, rect = o.rect;
    targetTexture = o.targetTexture, orthographic = o.orthographic, orthographicSize = o.orthographicSize;
    cullingMask = o.cullingMask, skyMaterial = o.skyMaterial, invertCulling = o.invertCulling;
    cameraType = o.cameraType, renderType = o.renderType, allowHDR = o.allowHDR, allowMSAA = o.allowMSAA;
    customProjection_ = o.customProjection_;
}

bool Camera::render() { return renderer().renderCamera(world(), *this); }

} // namespace plat
