// The liner's mirror image in the sea at the highest reflection level: before each viewing camera draws,
// a hidden mirror camera below the probe's plane draws the scene once into a texture of that camera's own,
// which the water material samples as a global shader texture.
#pragma once

#include "platform/Component.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class Camera;
class Texture;
} // namespace plat

namespace PR {

class PlanarReflectionsProbe : public plat::Component {
public:
    static constexpr const char* kTypeName = "PR.PlanarReflectionsProbe";

    /// The global texture slot; `ID1` is slot 1 ("_PlanarReflectionsTex1") and so on.
    NV_MEMBER_ENUM(TextureSlot, ID1, ID2, ID3, ID4)
    /// The reflection's resolution: a quarter, half, three quarters or all of the viewing camera's.
    NV_MEMBER_ENUM(QualityLevel, VeryLow, Low, Medium, Max)

    TextureSlot textureSlot = TextureSlot::ID1;
    QualityLevel quality = QualityLevel::Max;
    bool HDR = false;
    bool MSAA = false;
    float farClipPlane = 1000.f;
    bool renderBackground = true; ///< the reflection shows the sky
    bool renderInEditor = true;   ///< kept for the scene data; runs ignore it
    int _legacyTargetId = 0;      ///< an older layout's slot number (1 to 4), folded into textureSlot
    float _legacyQuality = -1.f;  ///< an older layout's quality fraction (0 to 1), folded into quality

    NV_FIELDS(textureSlot, quality, HDR, MSAA, farClipPlane, renderBackground, renderInEditor, _legacyTargetId,
              _legacyQuality)

    void IgnoreCamera(plat::Camera* camera);
    void UnignoreCamera(plat::Camera* camera);
    void ClearIgnoredList();
    bool IsIgnoring(plat::Camera* camera) const;
    /// 0.25, 0.5 or 0.75 for the three lower levels, else 1.
    static float QualityToScale(QualityLevel level);
    /// A side of the reflection texture: the scaled pixel count, halves to even, never below 8.
    static int TextureSide(float scale, int pixels);
    /// Folds the older layout's stored values into the current fields (run when the values are read in).
    void ValidateStoredValues();
    /// Serves one viewing camera before it draws.
    void PreRender(plat::Camera& camera);

    /// "_PlanarReflectionsTex" and the slot's number.
    std::string GlobalTextureName() const;
    /// The hidden mirror camera, once a camera has been served.
    plat::Camera* MirrorCamera() const;
    /// The texture kept for a viewing camera, or nullptr.
    std::shared_ptr<plat::Texture> TextureFor(const plat::Camera& camera) const;
    std::size_t TextureCount() const { return _camTextureMap.size(); }

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    struct CameraTexture {
        plat::Ref<plat::Camera> camera;
        std::shared_ptr<plat::Texture> texture;
    };

    bool skips(plat::Camera& camera) const;
    void createMirror();
    void copySettings(const plat::Camera& viewer, plat::Camera& mirror);
    std::shared_ptr<plat::Texture> textureFor(plat::Camera& viewer);
    void placeMirror(const plat::Camera& viewer, plat::Camera& mirror, plat::Vec3 n, float d);
    void releaseTexture(std::shared_ptr<plat::Texture>& texture);
    void dropDeadCameras();
    void cleanUp();

    plat::Ref<plat::GameObject> _probeRef; ///< the hidden mirror object
    plat::Ref<plat::Camera> _probe0;       ///< its camera; the camera's own sky material is the mirror's sky
    std::vector<CameraTexture> _camTextureMap;
    std::vector<plat::Ref<plat::Camera>> _ignoredCameras;
    int listener_ = 0;
};

} // namespace PR
