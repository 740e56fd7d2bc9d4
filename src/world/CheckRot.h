// The low hull reflection: every 0.3 s it moves the reflection camera and swaps the reflection mesh to the
// side from which the hull is seen, fading the reflection out near the edge-on view, and it keeps its own
// object under a height ceiling.
#pragma once

#include "platform/Component.h"

#include <memory>

namespace plat {
class Material;
class Mesh;
class MeshFilter;
} // namespace plat

class CheckRot : public plat::Component {
public:
    static constexpr const char* kTypeName = "CheckRot";
    static constexpr double switchInterval = 0.3; ///< seconds between side checks

    plat::Ref<plat::Transform> RefecCam; ///< the low reflection camera, found when created
    plat::Ref<plat::MeshFilter> RefecMESH;
    std::shared_ptr<plat::Mesh> SIDE1;
    std::shared_ptr<plat::Mesh> SIDE2;
    plat::Ref<plat::Transform> RefecCamPOS1;
    plat::Ref<plat::Transform> RefecCamPOS2;
    plat::Ref<plat::Transform> referenceObject; ///< whose frame decides the side
    float maxHeightY = 2.f;
    float returnSpeed = 4.f;
    float fadeZone = 0.17f;    ///< the side offset over which the alpha fades in
    bool CathSettings = false; ///< the rescue ship's copy, with its own camera object
    int RL = 0;                ///< the stored reflection level

    NV_FIELDS(RefecCam, RefecMESH, SIDE1, SIDE2, RefecCamPOS1, RefecCamPOS2, referenceObject, maxHeightY, returnSpeed,
              fadeZone, CathSettings, RL)

    /// The material whose alpha fades (the reflection renderer's own copy).
    const std::shared_ptr<plat::Material>& FadedMaterial() const { return mat; }

protected:
    void onCreate() override;
    void onFrame() override;

private:
    void keepUnderCeiling();
    void checkSide();

    float switchYaw = 214.79185f;        // kept with the scene data's layout; nothing reads it
    float maxAlpha = 20.f / 255.f;       // the alpha at full strength
    std::shared_ptr<plat::Material> mat; // the reflection renderer's own material
    double nextSwitchTime = 0.0;
};
