// Canvases: visibility and the camera a canvas follows.
#include "platform/Canvas.h"

#include "platform/Camera.h"
#include "platform/UiSystem.h"

namespace plat {

// Decides whether a canvas shows and which camera it follows, with worldCamera counting only in
// ScreenSpaceCamera mode.
void Canvas::describe(ClassBuilder<Canvas>& c) {
    c.enumField("renderMode", &Canvas::renderMode, {"ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace"})
        .field("worldCamera", &Canvas::worldCamera)
        .field("planeDistance", &Canvas::planeDistance)
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("referenceResolution", &Canvas::referenceResolution);
}

bool Canvas::showing() const {
    if (!isActiveAndEnabled()) return false;
    if (renderMode != CanvasRenderMode::ScreenSpaceCamera) return true;
    Camera* cam = worldCamera.get();
    return !cam || cam->isActiveAndEnabled();
}

Camera* Canvas::drawCamera() const {
    // A worldCamera left set in another mode is ignored, so world-space canvases get nullptr here
    // as well.
    return renderMode == CanvasRenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
}

// Runs for each canvas, so several calls reach the same world.
void Canvas::onCreate() { UiSystem::install(world()); }

} // namespace plat
