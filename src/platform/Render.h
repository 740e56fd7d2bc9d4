// Drawing the scene behind one interface: a window, off-screen, or nothing at all.
#pragma once

#include <string>

namespace plat {

class World;

class Renderer {
public:
    virtual ~Renderer() = default;
    /// Draws the frame (the null renderer draws nothing).
    virtual void render(World& world) = 0;
    /// Writes what the screen shows as a PNG; false when this renderer cannot.
    virtual bool screenshot(World&, const std::string&) { return false; }
};

class NullRenderer final : public Renderer {
public:
    void render(World&) override {}
};

} // namespace plat
