// Side switch and fade of the low reflection, and its height ceiling.
#include "world/CheckRot.h"

#include "gameflow/SceneNames.h"
#include "gameflow/SettingsKeys.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Settings.h"
#include "platform/Time.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace plat;

// Creation reads the reflection level and, for levels 0 and 1, finds the camera and the material
// to fade. Each frame the height ceiling is applied at any level, while the timed side check runs
// only at level 1. That check uses one sideways value for the camera pose, the mesh and the alpha,
// so the three stay in step.
void CheckRot::onCreate() {
    (void)switchYaw;
    RL = settings().getInt(keys::ReflectionLevel);
    if (RL != 0 && RL != 1) return;
    GameObject* cam = find(CathSettings ? std::string(names::kReflectionRender) + ".Cath" : names::kReflectionRender);
    RefecCam = cam ? &cam->transform() : nullptr;
    MeshFilter* filter = RefecMESH.get();
    MeshRenderer* r = filter ? filter->gameObject().getComponent<MeshRenderer>() : nullptr;
    // Falls back to the renderer on this object when the mesh filter is unset or its object has
    // none.
    if (!r) r = gameObject().getComponent<MeshRenderer>();
    if (r) mat = r->material();
}

void CheckRot::onFrame() {
    keepUnderCeiling();
    if (RL != 1 || time().time() < nextSwitchTime) return;
    nextSwitchTime = time().time() + switchInterval;
    checkSide();
}

void CheckRot::keepUnderCeiling() {
    Transform& t = transform();
    Vec3 p = t.position();
    const float e = p.y - maxHeightY;
    if (e <= 0.f) return;
    // The pull grows with the square of the excess: at 2.5 with a ceiling of 2, speed 4 and 0.02
    // s, it drops 0.02 to 2.48. The max keeps a long frame from pushing it below the ceiling.
    p.y = std::max(maxHeightY, p.y - e * e * returnSpeed * time().deltaTime());
    t.setPosition(p);
}

void CheckRot::checkSide() {
    Transform* reference = referenceObject.get();
    Transform* cam = RefecCam.get();
    if (!reference || !cam) return; // no frame to judge the side by, or no camera to move
    Vec3 v = reference->inverseTransformDirection(transform().forward());
    // The 10 degree turn shifts the view angle at which the sides swap.
    v = angleAxis(10.f, kUp) * v;
    const bool side1 = v.x > 0.01f;
    if (Transform* spot = (side1 ? RefecCamPOS1 : RefecCamPOS2).get())
        cam->setPositionAndRotation(spot->position(), spot->rotation());
    if (MeshFilter* filter = RefecMESH.get()) filter->mesh = side1 ? SIDE1 : SIDE2;
    if (!mat) return;
    // A fade zone of 0 (or less) has no width to fade over: full strength.
    const float k = fadeZone > 0.f ? std::clamp(std::abs(v.x) / fadeZone, 0.f, 1.f) : 1.f;
    Color c = mat->color();
    // Eases the fade and scales it to the full alpha: an offset of 0.085 in a zone of 0.17 gives k
    // = 0.5, an eased 0.5, then about 0.66 of the maximum. Near zero offset the alpha is almost
    // nothing, which hides the swap.
    c.a = std::pow(3.f * k * k - 2.f * k * k * k, 0.6f) * maxAlpha;
    mat->setColor(c);
}
