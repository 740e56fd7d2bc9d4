// The null renderer: no pixels, the same notifications.
#pragma once

#include "platform/Render.h"

namespace plat {

/// Draws nothing; keeps the frame count, notifies before each camera that would draw, and counts
/// single-camera renders, so that headless runs and tests behave as a window would.
class NullRenderer final : public Renderer {
public:
    /// Counts the frame, takes the submitted quads and notifies before each camera that would draw.
    void render(World& world) override;
    /// Counts the request; true when the camera has a target texture.
    bool renderCamera(World& world, Camera& camera) override;
};

} // namespace plat
