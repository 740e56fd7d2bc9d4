// What the OpenGL renderer draws on: a window or a hidden one, with a current GL 3.3 core context.
#pragma once

namespace plat {

class GlSurface {
public:
    virtual ~GlSurface() = default;
    /// Makes the surface's context current on this thread.
    virtual void makeCurrent() = 0;
    /// Size of the drawable in pixels.
    virtual void size(int& width, int& height) const = 0;
    /// Shows the finished frame (a no-op off screen).
    virtual void present() = 0;
    /// Whether the frame is shown on a screen (else only read back).
    virtual bool visible() const = 0;
};

} // namespace plat
