// A game world for the effect components: sounds written down, whole frames of 0.02 s (one physics step
// each), and objects built switched off so that their fields are set before their hooks run.
#pragma once

#include "platform/GameObject.h"
#include "platform/World.h"
#include "support/GameWorld.h"
#include "support/RecordingAudio.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace test {

class EffectsWorld : public GameWorld {
public:
    static constexpr double kFrame = 0.02;

    explicit EffectsWorld(std::uint64_t seed = 1) {
        auto a = std::make_unique<RecordingAudio>();
        a->clock = &world->time();
        audio = a.get();
        world->setAudio(std::move(a));
        world->random().setSeed(seed);
    }
    /// A new object, switched off until `on` (or the test) switches it on.
    plat::GameObject& object(const std::string& name, plat::Transform* parent = nullptr) {
        plat::GameObject& o = world->createObject(name, parent);
        o.setActive(false);
        return o;
    }
    /// Runs whole frames for `s` game seconds.
    void seconds(double s) { frames(static_cast<int>(std::lround(s / kFrame)), kFrame); }
    double now() const { return world->time().time(); }
    /// Live scene objects with this name.
    int count(const std::string& name) const {
        int n = 0;
        for (plat::GameObject* o : world->sceneObjects())
            if (o->name() == name) ++n;
        return n;
    }
    /// Uses scripted draws from here on.
    void script(std::vector<double> values) { world->setRandom(std::make_unique<ScriptedRandom>(std::move(values))); }

    RecordingAudio* audio = nullptr;
};

} // namespace test
