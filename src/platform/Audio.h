// Positional audio behind one interface.
#pragma once

namespace plat {

class World;

class Audio {
public:
    virtual ~Audio() = default;
    /// Advances playback by one frame of `dt` game seconds.
    virtual void update(World& world, double dt) = 0;
};

class NullAudio final : public Audio {
public:
    void update(World&, double) override {}
};

} // namespace plat
