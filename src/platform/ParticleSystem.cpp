// Particle simulation: flat particle arrays per system, advanced by game time in the frame hook.
#include "platform/ParticleSystem.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plat {

namespace {

/// Keeps a bounced particle off the surface it hit, so the next ray does not start inside it.
constexpr float kSurfaceGap = 1e-3f;

} // namespace

// A constant returns without touching the generator, so turning a constant into a range adds a
// draw and shifts the values that later draws receive.
float MinMax::pick(Random& random) const { return isConstant() ? min : random.range(min, max); }

// One draw is the blend factor for the whole colour, so the result lies on the line between a and
// b rather than mixing each channel separately.
Color MinMaxColor::pick(Random& random) const { return isConstant() ? a : lerp(a, b, random.value()); }

void ParticleSystem::describe(ClassBuilder<ParticleSystem>& c) {
    using P = ParticleSystem;
    // The plain and the "Range" properties are two views of one member. Reading the plain one of a
    // range 2 to 5 gives 2, and writing it collapses the range to a single value, so when both are
    // set the later write wins. "Play" and "Stop" go through the wrappers that include child
    // systems, and "Stop" leaves live particles to finish.
    c.field("duration", &P::duration)
        .field("looping", &P::looping)
        .field("playOnAwake", &P::playOnAwake)
        .field("maxParticles", &P::maxParticles)
        .enumField("simulationSpace", &P::simulationSpace, {"Local", "World"})
        .property("startLifetime", &P::constantOf<&P::startLifetime>, &P::setConstant<&P::startLifetime>)
        .property("startLifetimeRange", &P::rangeOf<&P::startLifetime>, &P::setRange<&P::startLifetime>)
        .property("startSpeed", &P::constantOf<&P::startSpeed>, &P::setConstant<&P::startSpeed>)
        .property("startSpeedRange", &P::rangeOf<&P::startSpeed>, &P::setRange<&P::startSpeed>)
        .property("startSize", &P::constantOf<&P::startSize>, &P::setConstant<&P::startSize>)
        .property("startSizeRange", &P::rangeOf<&P::startSize>, &P::setRange<&P::startSize>)
        .property("startColor", &P::colorConstant, &P::setColorConstant)
        .property("startColorRange", &P::colorRange, &P::setColorRange)
        .field("gravityModifier", &P::gravityModifier)
        .field("scaleWithTransform", &P::scaleWithTransform)
        .field("material", &P::material)
        .field("emissionEnabled", &P::emissionEnabled)
        .field("emissionRate", &P::emissionRate)
        .enumField("shape", &P::shape, {"Cone", "Sphere"})
        .field("shapeAngle", &P::shapeAngle)
        .field("shapeRadius", &P::shapeRadius)
        .field("limitVelocityEnabled", &P::limitVelocityEnabled)
        .field("limitVelocityDrag", &P::limitVelocityDrag)
        .field("speedLimit", &P::speedLimit)
        .field("dampen", &P::dampen)
        .field("collisionEnabled", &P::collisionEnabled)
        .field("collisionLayers", &P::collisionLayers)
        .field("collisionBounce", &P::collisionBounce)
        .field("collisionDampen", &P::collisionDampen)
        .field("collisionLifetimeLoss", &P::collisionLifetimeLoss)
        .field("triggerEnabled", &P::triggerEnabled)
        .field("triggerColliders", &P::triggerColliders)
        .enumField("triggerEnter", &P::triggerEnter, {"Ignore", "Kill", "Callback"})
        .property("isPlaying", &P::isPlaying)
        .property("particleCount", &P::particleCount)
        .op("Play", &P::playAll)
        .op("Stop", &P::stopAll)
        .op("Emit", &P::emit);
}

// One colour makes a constant and two make a range; further entries are ignored, and an empty list
// leaves the current value as it is.
void ParticleSystem::setColorRange(std::vector<Color> c) {
    if (c.size() == 1) startColor = MinMaxColor(c[0]);
    else if (c.size() >= 2) startColor = MinMaxColor(c[0], c[1]);
}

// ---- play and stop ------------------------------------------------------------------------------------

std::vector<ParticleSystem*> ParticleSystem::withDescendants(bool withChildren) {
    if (!withChildren) return {this};
    std::vector<ParticleSystem*> all = gameObject().getComponentsInChildren<ParticleSystem>();
    // The search result may lack this system, so it is put in front when missing; play, stop and
    // clear therefore reach the system they were called on.
    if (std::find(all.begin(), all.end(), this) == all.end()) all.insert(all.begin(), this);
    return all;
}

void ParticleSystem::play(bool withChildren) {
    for (ParticleSystem* ps : withDescendants(withChildren)) ps->playSelf();
}

void ParticleSystem::stop(bool withChildren, bool clearParticles) {
    for (ParticleSystem* ps : withDescendants(withChildren)) ps->stopSelf(clearParticles);
}

// Only the particles go. The clock and the playing and emitting flags stay, so a running system
// goes on emitting.
void ParticleSystem::clear(bool withChildren) {
    for (ParticleSystem* ps : withDescendants(withChildren)) ps->rt_.particles.clear();
}

// A system that is playing but no longer emitting, such as a one-shot waiting for its last
// particles, does start again from time 0, and the particles still alive are kept.
void ParticleSystem::playSelf() {
    if (rt_.playing && rt_.emitting) return; // already running: a second play does not restart it
    rt_.playing = true;
    rt_.emitting = true;
    rt_.time = 0;
    rt_.emitCarry = 0;
}

// The playing flag drops at once, even while particles remain. They still move and age, because
// simulate advances particles without looking at that flag.
void ParticleSystem::stopSelf(bool clearParticles) {
    rt_.playing = false;
    rt_.emitting = false;
    rt_.time = 0;
    rt_.emitCarry = 0;
    if (clearParticles) rt_.particles.clear();
}

// Goes straight to spawn, so neither emissionEnabled nor the playing state matters, but the
// maxParticles cap still holds. The playing flag is not changed.
void ParticleSystem::emit(int count) {
    if (count > 0) spawn(count);
}

// The resume flag is set when a playing system is copied. It is taken and cleared here, so it
// counts for one enabling and later ones follow playOnAwake alone.
void ParticleSystem::onEnable() {
    bool resume = rt_.resumeOnEnable;
    rt_.resumeOnEnable = false;
    if (playOnAwake || resume) playSelf();
}

// Particles and the latest events are dropped, while listeners stay registered for the next
// enabling. The playing state is lost too, so a system without playOnAwake stays stopped when
// enabled again.
void ParticleSystem::onDisable() {
    stopSelf(true);
    rt_.collisions.clear();
    rt_.triggers.clear();
}

// Simulation comes first, so the quads show this frame's positions. Event listeners run inside
// simulate, and what they do to the particles is already visible in the drawing below.
void ParticleSystem::onFrame() {
    simulate(time().deltaTime());
    if (rt_.particles.empty() || !renderer().wantsBillboards()) return;
    std::vector<Billboard> quads;
    quads.reserve(rt_.particles.size());
    for (const Particle& p : rt_.particles) quads.push_back({worldPosition(p), Vec2(p.size), 0.f, p.color, material});
    renderer().submitBillboards(quads);
}

// ---- simulation ---------------------------------------------------------------------------------------

Vec3 ParticleSystem::worldPosition(const Particle& p) const {
    if (simulationSpace == ParticleSpace::World) return p.position;
    // The transform's scale is left out here; scaleWithTransform works on the start values and
    // gravity instead.
    return transform().position() + transform().rotation() * p.position;
}

float ParticleSystem::simulationScale() const {
    if (!scaleWithTransform) return 1.f;
    const float k = transform().lossyScale().x;
    // A mirrored scale of -2 counts as 2, since a negative factor would turn speeds and gravity
    // round.
    return std::isfinite(k) ? std::abs(k) : 1.f;
}

// Draws come from the world's generator in a fixed order: direction and offset, then speed,
// lifetime, size and colour. Reordering them changes the particles that the same sequence of
// random numbers produces.
void ParticleSystem::spawn(int count) {
    if (count <= 0) return; // most frames emit nothing: no need to read the pose
    Random& random = world().random();
    const float scale = simulationScale();
    const bool worldSpace = simulationSpace == ParticleSpace::World;
    // Only world-space particles start from the emitter's pose; local ones start in its own frame.
    const Vec3 origin = worldSpace ? transform().position() : Vec3(0.f);
    const Quat rotation = worldSpace ? transform().rotation() : identityQuat();
    for (int i = 0; i < count; ++i) {
        // The cap counts live particles, and births beyond it are dropped rather than kept for a
        // later frame.
        if (static_cast<int>(rt_.particles.size()) >= maxParticles) return;
        Vec3 dir = kForward;
        Vec3 offset{0.f};
        if (shape == ParticleShape::Sphere) {
            dir = random.onUnitSphere();
            if (shapeRadius > 0.f) offset = random.insideUnitSphere() * shapeRadius;
        } else {
            float angle = std::clamp(shapeAngle, 0.f, 90.f);
            if (angle > 0.f) {
                float phi = random.range(0.f, 2.f * std::numbers::pi_v<float>);
                // Drawing the cosine evenly, not the angle, spreads directions evenly over the
                // cone's cap; an even angle would crowd them round the axis. At 60 degrees the
                // cosine runs from 1 to 0.5, so a draw of 0.5 gives 0.75 and a sine of about 0.66.
                float cosTheta = lerpUnclamped(1.f, std::cos(glm::radians(angle)), random.value());
                float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
                dir = Vec3(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
            }
            // The cone starts on a flat disc across its axis, whereas the sphere above fills its
            // volume. In both, the offset does not influence the direction.
            if (shapeRadius > 0.f) {
                Vec2 disc = random.insideUnitCircle() * shapeRadius;
                offset = Vec3(disc.x, disc.y, 0.f);
            }
        }
        Particle p;
        offset *= scale;
        float speed = startSpeed.pick(random) * scale;
        // Lifetime is not multiplied by the scale, so a shrunken effect keeps its timing.
        p.lifetime = std::max(0.f, startLifetime.pick(random));
        p.size = std::max(0.f, startSize.pick(random) * scale);
        p.color = startColor.pick(random);
        // World particles take the emitter's pose once, at birth, and ignore its later moves.
        // Local ones store their own frame's values and follow the emitter through worldPosition.
        if (worldSpace) {
            p.position = origin + rotation * offset;
            p.velocity = rotation * dir * speed;
        } else {
            p.position = offset;
            p.velocity = dir * speed;
        }
        // A particle without lifetime would die before it is ever seen.
        if (p.lifetime > 0.f) rt_.particles.push_back(p);
    }
}

void ParticleSystem::simulate(float dt) {
    // The event lists hold one step's events. They are emptied before the dt test, so a paused
    // frame does not show the previous events again.
    rt_.collisions.clear();
    rt_.triggers.clear();
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.f)) return;

    const bool worldSpace = simulationSpace == ParticleSpace::World;
    // World-space particles never go through the emitter's pose, so it is read for local ones alone.
    const Vec3 origin = worldSpace ? Vec3(0.f) : transform().position();
    const Quat rotation = worldSpace ? identityQuat() : transform().rotation();
    const Quat toLocal = worldSpace ? identityQuat() : glm::inverse(rotation);
    auto toWorldPoint = [&](Vec3 p) { return worldSpace ? p : origin + rotation * p; };
    auto toWorldDir = [&](Vec3 d) { return worldSpace ? d : rotation * d; };
    auto fromWorldPoint = [&](Vec3 p) { return worldSpace ? p : toLocal * (p - origin); };
    auto fromWorldDir = [&](Vec3 d) { return worldSpace ? d : toLocal * d; };

    Physics& physics = world().physics();
    // Gravity is a world direction, so it is turned into the simulation space; local particles of
    // a tilted emitter still fall along world gravity.
    const Vec3 gravity = fromWorldDir(physics.gravity() * (gravityModifier * simulationScale()));
    const bool collide = collisionEnabled;
    // With no live collider in any slot a trigger ray could match nothing, so the rays are skipped
    // altogether.
    const bool triggers = triggerEnabled && triggerEnter != TriggerAction::Ignore &&
                          std::any_of(triggerColliders.begin(), triggerColliders.end(),
                                      [](const Ref<Collider>& c) { return static_cast<bool>(c); });
    // The default of -1 converts to a mask with all 32 bits set.
    const auto mask = static_cast<std::uint32_t>(collisionLayers);

    // What every particle of this frame shares is worked out once (the same operations on the same values).
    const Vec3 gravityStep = gravity * dt;
    const bool limit = limitVelocityEnabled;
    const bool drag = limitVelocityDrag > 0.f;
    // Dividing, rather than subtracting drag * dt, keeps the factor above zero, so a long step
    // cannot reverse a particle. Drag 2 over 0.5 s gives 1 / (1 + 1) = 0.5.
    const float dragFactor = drag ? 1.f / (1.f + limitVelocityDrag * dt) : 1.f;
    const float speedCap = std::max(0.f, speedLimit);
    const bool damp = dampen > 0.f;
    const float dampShare = std::clamp(dampen, 0.f, 1.f);

    // Advances one particle; whether it lives on (its age not at its lifetime).
    auto advance = [&](Particle& p) -> bool {
        // Age is tested before any motion, so a particle that expires in this step neither moves
        // nor raises events.
        p.age += dt;
        if (p.age >= p.lifetime) return false;
        p.velocity += gravityStep;
        if (limit) {
            if (drag) p.velocity *= dragFactor;
            float speed = glm::length(p.velocity);
            if (speed > speedCap && damp) {
                // Only the excess shrinks: speed 10, cap 4 and dampen 0.5 give 10 - 6 * 0.5 = 7.
                // The share applies per step and is not scaled by dt. Speed exceeds a cap of at
                // least 0 here, so the division below cannot be by zero.
                float target = speed - (speed - speedCap) * dampShare;
                p.velocity *= target / speed;
            }
        }
        Vec3 next = p.position + p.velocity * dt;
        if ((collide || triggers) && next != p.position) {
            // Rays are cast in world space, so local positions are converted on the way in and the
            // results converted back.
            Vec3 from = toWorldPoint(p.position), to = toWorldPoint(next);
            Vec3 along = to - from;
            float length = glm::length(along);
            if (triggers) {
                if (auto hit = physics.raycast(from, along, length, kAllLayers, true)) {
                    for (std::size_t s = 0; s < triggerColliders.size(); ++s) {
                        // Slots are compared with the collider that was hit, and the first match
                        // ends the search: a collider placed in slots 1 and 3 reports slot 1.
                        if (!triggerColliders[s] || triggerColliders[s].slot() != hit->collider.slot()) continue;
                        if (triggerEnter == TriggerAction::Kill) p.age = p.lifetime;
                        else rt_.triggers.push_back({hit->point, hit->object, static_cast<int>(s)});
                        break;
                    }
                }
                // A particle killed by a trigger leaves before the collision test, so it records
                // no collision.
                if (p.age >= p.lifetime) return false;
            }
            if (collide) {
                if (auto hit = physics.raycast(from, along, length, mask, false)) {
                    Vec3 worldVelocity = toWorldDir(p.velocity);
                    // Recorded before the bounce changes the velocity, so listeners see the speed
                    // of impact.
                    rt_.collisions.push_back({hit->point, hit->normal, worldVelocity, hit->object, hit->collider});
                    Vec3 n = normalizedOrZero(hit->normal);
                    // Splits off the part along the normal, which the next step removes and then
                    // reverses. Velocity (3, -4, 0) on a floor with normal (0, 1, 0) and bounce
                    // 0.5 becomes (3, 2, 0); a dampen of 0.5 then halves it to (1.5, 1, 0).
                    Vec3 normalPart = glm::dot(worldVelocity, n) * n;
                    Vec3 bounced = (worldVelocity - normalPart - normalPart * collisionBounce) *
                                   (1.f - std::clamp(collisionDampen, 0.f, 1.f));
                    p.velocity = fromWorldDir(bounced);
                    // The particle ends the step at the surface; the travel left after the hit is
                    // not spent on the new direction.
                    next = fromWorldPoint(hit->point + n * kSurfaceGap);
                    if (collisionLifetimeLoss > 0.f) p.lifetime -= collisionLifetimeLoss * p.lifetime;
                    if (collisionLifetimeLoss >= 1.f) p.age = p.lifetime;
                }
            }
            p.position = next;
            // Tested again because a hit may have cut the lifetime below the age: at age 2.5, a
            // lifetime of 4 with a loss of 0.5 drops to 2 and the particle dies now.
            return !(p.age >= p.lifetime);
        }
        p.position = next; // age and lifetime stand as tested above
        return true;
    };
    // Each particle is advanced and, when it lives on, moved up over the dead before it: one pass, in order.
    // The living between two deaths move down together (advancing touches nothing but the particle itself).
    std::vector<Particle>& particles = rt_.particles;
    // The raw pointer stays valid through the loop because advance only records events and never
    // adds or removes particles.
    Particle* all = particles.data();
    const std::size_t count = particles.size();
    std::size_t kept = 0;
    std::size_t run = 0; // the living [run, i) wait to move down to `kept`
    for (std::size_t i = 0; i < count; ++i) {
        if (advance(all[i])) continue;
        // With A B C D E and B and D dying, C moves to place 1 at D's death and E to place 2 after
        // the loop, leaving A C E. The target always lies before the source, which a forward
        // std::copy allows.
        if (kept != run) std::copy(all + run, all + i, all + kept);
        kept += i - run;
        run = i + 1;
    }
    // The run after the last death has no later death to trigger its move, so it is moved here.
    if (kept != run) std::copy(all + run, all + count, all + kept);
    kept += count - run;
    particles.resize(kept);

    // Emission follows the advance, so new particles are first drawn at age 0 and at their
    // starting place.
    if (rt_.playing && rt_.emitting) {
        double span = dt;
        rt_.time += dt;
        if (rt_.time >= duration) {
            if (looping && duration > 0.f) {
                // The overshoot is kept so that loops do not drift: with duration 5, a time of 5.2
                // becomes 0.2.
                rt_.time = std::fmod(rt_.time, static_cast<double>(duration));
            } else {
                // The last step emits only for the part inside the duration. From 4.9 with a step
                // of 0.3 the time passes 5 by 0.2, so span falls to 0.1.
                span -= rt_.time - std::max(0.f, duration);
                rt_.time = std::max(0.f, duration);
                rt_.emitting = false;
            }
        }
        if (emissionEnabled && emissionRate > 0.f && span > 0) {
            rt_.emitCarry += emissionRate * span;
            // A hair of slack so that 60 frames of rate/60 make exactly `rate` particles.
            double whole = std::floor(rt_.emitCarry + 1e-6);
            // The fraction waits for later frames: at 10 per second and 0.016 s steps the seventh
            // frame reaches 1.12, so one is born and 0.12 stays. The slack can make whole slightly
            // larger than the carry, hence the floor at 0.
            rt_.emitCarry = std::max(0.0, rt_.emitCarry - whole);
            // No more than the cap can be born, and a count past the int range (a huge rate or step) must
            // not wrap round to none.
            spawn(static_cast<int>(std::min(whole, static_cast<double>(std::max(0, maxParticles)))));
        }
    }
    // A one-shot ends by itself here. The test follows spawn, so particles born in the final step
    // still keep the system playing.
    if (rt_.playing && !rt_.emitting && rt_.particles.empty()) rt_.playing = false;

    // Comes last, when the arrays and flags are settled, so a listener may call play, stop, clear
    // or emit without disturbing the loops above.
    deliver();
}

// ---- events -------------------------------------------------------------------------------------------

int ParticleSystem::addCollisionListener(Component& owner, std::function<void(GameObject&)> fn) {
    Listener l;
    // The three kinds of listener share one counter and one list, which is why removeListener
    // needs no kind. Each add function fills just one callback, and deliver tests which one is
    // set.
    l.id = rt_.nextListener++;
    l.owner = Ref<Component>(owner);
    l.onObject = std::move(fn);
    rt_.listeners.push_back(std::move(l));
    return rt_.listeners.back().id;
}

int ParticleSystem::addCollisionEventListener(Component& owner, std::function<void(const ParticleCollisionEvent&)> fn) {
    Listener l;
    l.id = rt_.nextListener++;
    l.owner = Ref<Component>(owner);
    l.onEvent = std::move(fn);
    rt_.listeners.push_back(std::move(l));
    return rt_.listeners.back().id;
}

int ParticleSystem::addTriggerListener(Component& owner, std::function<void(const ParticleTriggerEvent&)> fn) {
    Listener l;
    l.id = rt_.nextListener++;
    l.owner = Ref<Component>(owner);
    l.onTrigger = std::move(fn);
    rt_.listeners.push_back(std::move(l));
    return rt_.listeners.back().id;
}

void ParticleSystem::removeListener(int id) {
    // During a delivery this takes effect from the next one, because deliver works through its own
    // copy of the list.
    std::erase_if(rt_.listeners, [id](const Listener& l) { return l.id == id; });
}

std::vector<ParticleCollisionEvent> ParticleSystem::collisionEvents(const GameObject& other) const {
    std::vector<ParticleCollisionEvent> out;
    getCollisionEvents(other, out);
    return out;
}

int ParticleSystem::getCollisionEvents(const GameObject& other, std::vector<ParticleCollisionEvent>& out) const {
    // The caller's vector is replaced, not appended to, so one buffer can be reused for several
    // objects.
    out.clear();
    for (const auto& e : rt_.collisions)
        if (e.other.get() == &other) out.push_back(e);
    return static_cast<int>(out.size());
}

void ParticleSystem::setTriggerCollider(int slot, Collider* collider) {
    if (slot < 0 || slot > 63) {
        log().warning("ParticleSystem: trigger slot " + std::to_string(slot) + " is out of range");
        return;
    }
    // The list grows but never shrinks, so slot numbers stay stable. Setting slot 3 on an empty
    // list makes four entries, with 0 to 2 empty.
    if (static_cast<std::size_t>(slot) >= triggerColliders.size())
        triggerColliders.resize(static_cast<std::size_t>(slot) + 1);
    triggerColliders[static_cast<std::size_t>(slot)] = Ref<Collider>(collider);
}

void ParticleSystem::deliver() {
    // Done before the early return, so listeners of dead owners are dropped in quiet frames too.
    std::erase_if(rt_.listeners, [](const Listener& l) { return !l.owner; });
    if (rt_.listeners.empty() || (rt_.collisions.empty() && rt_.triggers.empty())) return;
    // Listeners may add or remove listeners, or destroy things: work on copies.
    const std::vector<Listener> listeners = rt_.listeners;
    const std::vector<ParticleCollisionEvent> collisions = rt_.collisions;
    const std::vector<ParticleTriggerEvent> triggerHits = rt_.triggers;
    // Each object is listed once however many particles hit it, so three hits on one crate make
    // one onObject call.
    std::vector<Ref<GameObject>> others;
    for (const auto& e : collisions)
        if (e.other && std::find(others.begin(), others.end(), e.other) == others.end()) others.push_back(e.other);
    // An exception derived from std::exception is logged here, and the remaining listeners still
    // get their calls.
    auto guarded = [this](auto&& call) {
        try {
            call();
        } catch (const std::exception& ex) { log().exception(ex.what()); }
    };
    for (const Listener& l : listeners) {
        // The owner is tested here and again before every call, since an earlier callback may have
        // destroyed it.
        if (!l.owner) continue;
        if (l.onObject)
            for (const auto& o : others)
                if (GameObject* g = o.get(); g && l.owner) guarded([&] { l.onObject(*g); });
        // Events are passed on even when the object hit is gone by now, so a listener must test
        // `other` before using it.
        if (l.onEvent)
            for (const auto& e : collisions)
                if (l.owner) guarded([&] { l.onEvent(e); });
        if (l.onTrigger)
            for (const auto& t : triggerHits)
                if (l.owner) guarded([&] { l.onTrigger(t); });
    }
}

} // namespace plat
