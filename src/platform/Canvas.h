// Canvases: the roots of the user interface, laid out on the 1280x720 reference screen and scaled to the window.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflection.h"

namespace plat {

class Camera;

/// Overlay canvases draw over every camera; camera-space canvases draw on a plane `planeDistance` in front of
/// their camera, hidden by what is nearer (not at all while that camera is off; without a camera they draw
/// as an overlay). World-space canvases stand in the scene like any other object.
enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
public:
    static constexpr const char* kTypeName = "Canvas";

    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100.f;
    /// Canvases draw in this order, lowest first (ties in scene order); later ones take touches first.
    int sortingOrder = 0;
    /// The layout's screen size; the canvas stretches it to the real screen.
    Vec2 referenceResolution{1280.f, 720.f};

    static void describe(ClassBuilder<Canvas>& c);

    /// Whether the canvas shows: enabled on an active object and, in camera space, its camera (when it has
    /// one) enabled on an active object.
    bool showing() const;
    /// The camera it draws after, or nullptr for an overlay.
    Camera* drawCamera() const;

protected:
    void onCreate() override;
};

} // namespace plat
