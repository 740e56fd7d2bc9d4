// Particle systems simulated on the CPU: emission, motion, gravity, drag, collisions against the physics
// colliders with per-particle events, and a trigger module with collider slots.
//
// Sections: start values; particles and events; the component.
#pragma once

#include "platform/Collider.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Material.h"
#include "platform/Math.h"

#include <functional>
#include <memory>
#include <vector>

namespace plat {

class Random;

// ---- start values ------------------------------------------------------------------------------------

/// One constant, or two constants between which each new particle draws its value.
struct MinMax {
    float min = 0.f, max = 0.f;
    constexpr MinMax() = default;
    constexpr MinMax(float v) : min(v), max(v) {}
    constexpr MinMax(float a, float b) : min(a), max(b) {}
    bool isConstant() const { return min == max; }
    /// The constant, or a real draw between the two (both included).
    float pick(Random& random) const;
    friend bool operator==(const MinMax&, const MinMax&) = default;
};

/// One colour, or two between which each new particle draws a blend.
struct MinMaxColor {
    Color a = Color::white, b = Color::white;
    constexpr MinMaxColor() = default;
    constexpr MinMaxColor(Color c) : a(c), b(c) {}
    constexpr MinMaxColor(Color x, Color y) : a(x), b(y) {}
    bool isConstant() const { return a == b; }
    Color pick(Random& random) const;
    friend bool operator==(const MinMaxColor&, const MinMaxColor&) = default;
};

// ---- particles and events ----------------------------------------------------------------------------

struct Particle {
    Vec3 position{0.f}; ///< in the system's simulation space
    Vec3 velocity{0.f}; ///< in the system's simulation space
    float age = 0.f;
    float lifetime = 0.f;
    float size = 1.f;
    Color color = Color::white;
};

/// One particle hitting a collider.
struct ParticleCollisionEvent {
    Vec3 intersection{0.f};     ///< world point of the hit
    Vec3 normal{0.f, 1.f, 0.f}; ///< surface normal at the hit
    Vec3 velocity{0.f};         ///< world velocity just before the hit
    Ref<GameObject> other;      ///< the object that was hit
    Ref<Collider> collider;
};

/// One particle entering a collider of the trigger module's slots.
struct ParticleTriggerEvent {
    Vec3 position{0.f}; ///< world point where it crossed into the collider
    Ref<GameObject> other;
    int slot = 0; ///< the trigger slot of the collider
};

enum class ParticleSpace { Local, World };
enum class ParticleShape { Cone, Sphere };
/// What the trigger module does with a particle that enters a slot's collider.
enum class TriggerAction { Ignore, Kill, Callback };

// ---- the component -----------------------------------------------------------------------------------

class ParticleSystem : public Component {
public:
    static constexpr const char* kTypeName = "ParticleSystem";

    // Main settings.
    float duration = 5.f;
    bool looping = true;
    bool playOnAwake = true;
    int maxParticles = 1000;
    ParticleSpace simulationSpace = ParticleSpace::Local;
    MinMax startLifetime{5.f};
    MinMax startSpeed{5.f};
    MinMax startSize{1.f};
    MinMaxColor startColor;
    /// Multiple of the physics world's gravity.
    float gravityModifier = 0.f;
    /// Scales the whole simulation by the object's world scale (its x): start speeds, sizes, the emitter's
    /// radius and gravity, so that an effect authored at one size can be shrunk with its transform.
    bool scaleWithTransform = false;

    /// How the particles are drawn (camera-facing quads); none: soft round dots.
    std::shared_ptr<Material> material;

    // Emission and shape: particles leave along +z inside a cone, or in every direction.
    bool emissionEnabled = true;
    /// Particles per second while playing.
    float emissionRate = 10.f;
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.f;
    float shapeRadius = 0.f;

    // Velocity limit over lifetime.
    bool limitVelocityEnabled = false;
    /// Each second velocity is divided by (1 + drag), as a body's drag.
    float limitVelocityDrag = 0.f;
    float speedLimit = 1.f;
    /// Share of the speed above the limit removed each frame (0: none, 1: clamped to the limit).
    float dampen = 0.f;

    // Collision module: particles hit the physics colliders on these layers.
    bool collisionEnabled = false;
    int collisionLayers = -1;
    float collisionBounce = 1.f;
    float collisionDampen = 0.f;
    /// Share of its start lifetime a particle loses at each hit (1 kills it).
    float collisionLifetimeLoss = 0.f;

    // Trigger module.
    bool triggerEnabled = false;
    std::vector<Ref<Collider>> triggerColliders;
    TriggerAction triggerEnter = TriggerAction::Callback;

    static void describe(ClassBuilder<ParticleSystem>& c);

    /// Starts emitting from the start of the duration (systems on active descendants too, unless told).
    void play(bool withChildren = true);
    /// Stops emitting; live particles finish their lives, or vanish with `clear`.
    void stop(bool withChildren = true, bool clear = false);
    /// Removes every live particle.
    void clear(bool withChildren = true);
    /// Emits `count` particles now, playing or not.
    void emit(int count);
    /// Playing: from play until stop, or until a non-looping system's duration and last particle are over.
    bool isPlaying() const { return rt_.playing; }
    bool isEmitting() const { return rt_.emitting; }
    int particleCount() const { return static_cast<int>(rt_.particles.size()); }
    /// Seconds into the current duration.
    float playTime() const { return static_cast<float>(rt_.time); }

    /// Advances the system by `dt` seconds (the frame hook does this with the frame's game time).
    void simulate(float dt);

    const std::vector<Particle>& particles() const { return rt_.particles; }
    /// A particle's position in the world.
    Vec3 worldPosition(const Particle& p) const;

    // ---- events ---------------------------------------------------------------------------------------
    /// Calls `fn` once per frame and hit object while `owner` lives; fetch the hits with collisionEvents(other).
    int addCollisionListener(Component& owner, std::function<void(GameObject& other)> fn);
    /// Calls `fn` for each collision event while `owner` lives.
    int addCollisionEventListener(Component& owner, std::function<void(const ParticleCollisionEvent&)> fn);
    /// Calls `fn` for each particle that enters a trigger slot (action Callback) while `owner` lives.
    int addTriggerListener(Component& owner, std::function<void(const ParticleTriggerEvent&)> fn);
    /// Removes a listener of any kind; an unknown id is ignored.
    void removeListener(int id);
    /// The collision events of the latest frame, all of them or those against one object.
    const std::vector<ParticleCollisionEvent>& collisionEvents() const { return rt_.collisions; }
    std::vector<ParticleCollisionEvent> collisionEvents(const GameObject& other) const;
    /// Fills `out` with the latest frame's events against `other` and returns how many there are.
    int getCollisionEvents(const GameObject& other, std::vector<ParticleCollisionEvent>& out) const;
    const std::vector<ParticleTriggerEvent>& triggerEvents() const { return rt_.triggers; }

    /// Puts a collider into a trigger slot (slots grow as needed; nullptr empties one).
    void setTriggerCollider(int slot, Collider* collider);

protected:
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

private:
    template <MinMax ParticleSystem::*M> float constantOf() const { return (this->*M).min; }
    template <MinMax ParticleSystem::*M> void setConstant(float v) { this->*M = MinMax(v); }
    template <MinMax ParticleSystem::*M> Vec2 rangeOf() const { return {(this->*M).min, (this->*M).max}; }
    template <MinMax ParticleSystem::*M> void setRange(Vec2 v) { this->*M = MinMax(v.x, v.y); }
    Color colorConstant() const { return startColor.a; }
    void setColorConstant(Color c) { startColor = MinMaxColor(c); }
    std::vector<Color> colorRange() const { return {startColor.a, startColor.b}; }
    void setColorRange(std::vector<Color> c);

    void playAll() { play(true); }
    void stopAll() { stop(true, false); }
    void playSelf();
    void stopSelf(bool clear);
    void spawn(int count);
    float simulationScale() const;
    void deliver();
    std::vector<ParticleSystem*> withDescendants(bool withChildren);

    struct Listener {
        int id = 0;
        Ref<Component> owner;
        std::function<void(GameObject&)> onObject;
        std::function<void(const ParticleCollisionEvent&)> onEvent;
        std::function<void(const ParticleTriggerEvent&)> onTrigger;
    };
    /// Run-time state belongs to one system, never to its copies; a copy of a playing system plays when on.
    struct Runtime {
        std::vector<Particle> particles;
        std::vector<Listener> listeners;
        int nextListener = 1;
        std::vector<ParticleCollisionEvent> collisions;
        std::vector<ParticleTriggerEvent> triggers;
        double time = 0;
        double emitCarry = 0;
        bool playing = false;
        bool emitting = false;
        bool resumeOnEnable = false;
        Runtime() = default;
        Runtime(const Runtime& o) : resumeOnEnable(o.playing) {}
        Runtime& operator=(const Runtime&) = delete;
    };
    Runtime rt_;
};

} // namespace plat
