// The mirror camera: skip rules, settings copied from the viewer, one texture per viewer, the mirrored pose
// and the oblique near plane at the water, and the clean-up that gives everything back.
#include "world/PlanarReflectionsProbe.h"

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/RenderSettings.h"
#include "platform/Texture.h"

#include <algorithm>
#include <cmath>

using namespace plat;

namespace PR {

namespace {

// A vector too short to have a direction gives zero instead of a division by almost nothing. In
// PreRender a zero normal makes the height 0, so the camera is skipped.
Vec3 unitOrZero(Vec3 v) {
    const float len = glm::length(v);
    return len <= 1e-5f ? Vec3(0.f) : v / len;
}

// `n` must have unit length. With n = (0, 1, 0), the vector (1, -1, 0) becomes (1, 1, 0).
Vec3 reflectIn(Vec3 v, Vec3 n) { return v - 2.f * glm::dot(v, n) * n; }

} // namespace

// ---- public operations ---------------------------------------------------------------------------------

void PlanarReflectionsProbe::IgnoreCamera(Camera* camera) {
    if (camera && !IsIgnoring(camera)) _ignoredCameras.emplace_back(camera);
}

void PlanarReflectionsProbe::UnignoreCamera(Camera* camera) {
    if (!camera) return;
    std::erase_if(_ignoredCameras, [camera](const Ref<Camera>& c) { return c.get() == camera; });
}

void PlanarReflectionsProbe::ClearIgnoredList() { _ignoredCameras.clear(); }

bool PlanarReflectionsProbe::IsIgnoring(Camera* camera) const {
    // Without this test a null camera would match any entry whose camera has been destroyed, since
    // such a reference also reads as null.
    if (!camera) return false;
    return std::any_of(_ignoredCameras.begin(), _ignoredCameras.end(),
                       [camera](const Ref<Camera>& c) { return c.get() == camera; });
}

float PlanarReflectionsProbe::QualityToScale(QualityLevel level) {
    switch (level) {
    case QualityLevel::VeryLow: return 0.25f;
    case QualityLevel::Low: return 0.5f;
    case QualityLevel::Medium: return 0.75f;
    default: return 1.f;
    }
}

// A quarter of 1366 pixels is 341.5 and gives 342; a quarter of 1370 is 342.5 and gives 342 as
// well. The floor of 8 keeps a tiny or zero-sized view from asking for an empty texture.
int PlanarReflectionsProbe::TextureSide(float scale, int pixels) {
    // nearbyint in the default rounding mode sends halves to the even neighbour.
    return std::max(8, static_cast<int>(std::nearbyint(scale * static_cast<float>(pixels))));
}

void PlanarReflectionsProbe::ValidateStoredValues() {
    if (_legacyTargetId >= 1 && _legacyTargetId <= 4) {
        textureSlot = static_cast<TextureSlot>(_legacyTargetId - 1);
        _legacyTargetId = 0;
    }
    if (_legacyQuality >= 0.f) {
        quality = _legacyQuality < 0.375f   ? QualityLevel::VeryLow
                  : _legacyQuality < 0.625f ? QualityLevel::Low
                  : _legacyQuality < 0.875f ? QualityLevel::Medium
                                            : QualityLevel::Max;
        _legacyQuality = -1.f;
    }
}

std::string PlanarReflectionsProbe::GlobalTextureName() const {
    return "_PlanarReflectionsTex" + std::to_string(static_cast<int>(textureSlot) + 1);
}

Camera* PlanarReflectionsProbe::MirrorCamera() const { return _probe0.get(); }

// Only looks up: a camera not served yet gives nullptr. The private textureFor is the one that
// creates.
std::shared_ptr<Texture> PlanarReflectionsProbe::TextureFor(const Camera& camera) const {
    for (const CameraTexture& e : _camTextureMap)
        if (e.camera.get() == &camera) return e.texture;
    return nullptr;
}

// ---- life cycle ----------------------------------------------------------------------------------------

void PlanarReflectionsProbe::onCreate() { ValidateStoredValues(); }

void PlanarReflectionsProbe::onEnable() {
    // A handle of 0 means not registered; this test keeps a repeated enable from adding a second
    // listener.
    if (listener_) return;
    listener_ = renderer().addBeforeCameraRender([this](Camera& c) { PreRender(c); });
}

void PlanarReflectionsProbe::onDisable() { cleanUp(); }

void PlanarReflectionsProbe::onDestroy() { cleanUp(); }

// Runs on disable and again on destroy. Every handle is reset after its release, so the second run
// finds nothing to give back. A later enable starts afresh, with the mirror rebuilt at the first
// camera served.
void PlanarReflectionsProbe::cleanUp() {
    if (GameObject* mirror = _probeRef.get()) releaseHiddenObject(mirror);
    _probeRef = nullptr;
    _probe0 = nullptr;
    if (listener_) renderer().removeBeforeCameraRender(listener_);
    listener_ = 0;
    for (CameraTexture& e : _camTextureMap) releaseTexture(e.texture);
    _camTextureMap.clear();
}

void PlanarReflectionsProbe::releaseTexture(std::shared_ptr<Texture>& texture) {
    // Materials must not go on sampling a texture that is being given back.
    if (texture && renderer().globalTexture(GlobalTextureName()) == texture)
        renderer().setGlobalTexture(GlobalTextureName(), nullptr);
    // The global slot is cleared above only if it still holds this very texture, so one published
    // there by another probe stays. The reset drops just this reference; the texture lives on
    // while someone else holds it.
    texture.reset();
}

// ---- serving a camera ----------------------------------------------------------------------------------

bool PlanarReflectionsProbe::skips(Camera& camera) const {
    // The mirror must not be served itself, or drawing it could start another reflection from
    // within. The Reflection type also rules out the mirrors of other probes, since copySettings
    // gives them that type.
    return &camera == _probe0.get() || camera.cameraType == CameraType::Reflection ||
           camera.renderType == CameraRenderType::Overlay || IsIgnoring(&camera);
}

void PlanarReflectionsProbe::PreRender(Camera& camera) {
    if (skips(camera)) return;
    dropDeadCameras();
    if (!_probe0) createMirror();
    Camera* mirror = _probe0.get();
    if (!mirror) return;
    const Vec3 n = unitOrZero(transform().up());
    // The signed height of the viewer over the plane, positive on the side the object's up axis
    // points to. placeMirror needs the same value.
    const float d = glm::dot(n, camera.transform().position() - transform().position());
    if (d <= 0.02f) return; // below, on or just above the plane
    copySettings(camera, *mirror);
    mirror->targetTexture = textureFor(camera);
    placeMirror(camera, *mirror, n, d);
    const std::shared_ptr<Texture>& target = mirror->targetTexture;
    // Without a usable target nothing is drawn or published, and the global slot keeps what it
    // had.
    if (!target || target->width() <= 0) return;
    mirror->render();
    // Published after the mirror is drawn and before the viewer is. The slot is shared by all
    // viewers, so it is set again for each one, even when its texture is reused.
    renderer().setGlobalTexture(GlobalTextureName(), target);
}

void PlanarReflectionsProbe::createMirror() {
    GameObject* o = createHiddenObject("PlanarReflectionProbe_" + std::to_string(instanceId()));
    Camera& cam = o->addComponent<Camera>();
    // A disabled camera is not drawn by itself; PreRender calls render() when a picture is needed.
    cam.setEnabled(false);
    cam.skyMaterial = nullptr;
    _probeRef = o;
    _probe0 = &cam;
}

void PlanarReflectionsProbe::copySettings(const Camera& viewer, Camera& mirror) {
    // The copy has to come first, because it would overwrite the mirror's own values set below.
    mirror.copyFrom(viewer);
    mirror.setEnabled(false); // drawn only when asked, inside the viewer's notification
    mirror.cameraType = CameraType::Reflection;
    mirror.farClipPlane = farClipPlane;
    mirror.allowMSAA = MSAA;
    mirror.allowHDR = HDR;
    // The mirror's pose is a plain rotation (its picture comes out mirrored left to right, which the water
    // undoes when it samples), so faces keep the viewer's winding.
    mirror.invertCulling = viewer.invertCulling;
    if (renderBackground) {
        mirror.clearFlags = CameraClear::Sky;
        mirror.skyMaterial = viewer.skyMaterial ? viewer.skyMaterial : renderer().settings().skybox;
    } else {
        mirror.clearFlags = CameraClear::SolidColor;
        // Zero alpha marks the pixels where nothing was drawn.
        mirror.backgroundColor = Color{0.f, 0.f, 0.f, 0.f};
        mirror.skyMaterial = nullptr;
    }
}

std::shared_ptr<Texture> PlanarReflectionsProbe::textureFor(Camera& viewer) {
    const float s = QualityToScale(quality);
    const int w = TextureSide(s, viewer.pixelWidth());
    const int h = TextureSide(s, viewer.pixelHeight());
    auto it = std::find_if(_camTextureMap.begin(), _camTextureMap.end(),
                           [&](const CameraTexture& e) { return e.camera.get() == &viewer; });
    if (it != _camTextureMap.end()) {
        // Reused only while the size fits, so resizing the viewer or changing `quality` leads to a
        // new texture.
        if (it->texture && it->texture->width() == w && it->texture->height() == h) return it->texture;
        // Releasing before the erase clears the global slot if it still points at the old texture.
        // The iterator is invalid after the erase and must not be used below.
        releaseTexture(it->texture);
        _camTextureMap.erase(it);
    }
    auto tex = Texture::renderTarget(w, h);
    tex->name = "PlanarReflection_" + viewer.gameObject().name() + "_" + std::to_string(instanceId());
    tex->wrap = TextureWrap::Clamp;
    _camTextureMap.push_back({Ref<Camera>(&viewer), tex});
    return tex;
}

void PlanarReflectionsProbe::placeMirror(const Camera& viewer, Camera& mirror, Vec3 n, float d) {
    const Transform& view = viewer.transform();
    Transform& t = mirror.transform();
    // Twice the height along the normal lands on the far side: a viewer 3 units above the plane
    // puts the mirror 3 units below it. The view and up directions are reflected to match.
    t.setPosition(view.position() - 2.f * d * n);
    t.setRotation(lookRotation(reflectIn(view.forward(), n), reflectIn(view.up(), n)));
    // Read only after the pose is set, as the plane below must be expressed in the mirror's new
    // camera space.
    const Mat4 m = mirror.worldToCameraMatrix();
    // A w of 0 lets the matrix rotate the normal without moving it; the plane point below takes w
    // = 1 because it must be moved as well.
    const Vec3 nc = unitOrZero(Vec3(m * Vec4(n, 0.f)));
    Vec4 pc4 = m * Vec4(transform().position(), 1.f);
    const Vec3 pc = Vec3(pc4) / pc4.w;
    // The fourth component makes the plane equation zero on the water. For a mirror 3 units below,
    // the dot product is 3 and the component -3, so the mirror's own side is negative and what
    // lies between it and the water is cut away.
    mirror.setProjectionMatrix(mirror.calculateObliqueMatrix({nc.x, nc.y, nc.z, -glm::dot(pc, nc)}));
}

void PlanarReflectionsProbe::dropDeadCameras() {
    // A viewing camera that was destroyed leaves its texture behind; give it back.
    for (auto it = _camTextureMap.begin(); it != _camTextureMap.end();) {
        if (it->camera) {
            ++it;
            continue;
        }
        releaseTexture(it->texture);
        // The erase returns the next entry, so the loop advances only in the branch that keeps
        // one.
        it = _camTextureMap.erase(it);
    }
}

} // namespace PR
