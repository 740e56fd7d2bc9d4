// The null renderer: no pixels, but the same notifications a drawing renderer gives.
#include "platform/backend/null/RendererNull.h"

#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/World.h"

namespace plat {

void NullRenderer::render(World& world) {
    beginFrame();
    // Listing the cameras costs a walk of the scene, so it is done only when someone listens.
    if (!hasCameraCallbacks()) return;
    std::vector<Ref<Camera>> order;
    for (Camera* c : Camera::renderOrder(world)) order.emplace_back(c);
    for (auto& c : order)
        if (Camera* cam = c.get(); cam && cam->isActiveAndEnabled()) notifyBeforeCamera(*cam);
}

bool NullRenderer::renderCamera(World&, Camera& camera) {
    ++cameraRenders_;
    return camera.targetTexture != nullptr;
}

} // namespace plat
