// The snapping cable: tension, snap, flight of the loose end, fade and splash.
#include "people/RopeAnchorWiggle.h"

#include "people/RopeVerletLine.h"
#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/GameObject.h"
#include "platform/LineRenderer.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Random.h"
#include "platform/Time.h"

using namespace plat;

// Runs a cable from strain to snap, flight and removal. OceanWiggleMove plays the strain and
// schedules StartWiggleMove, which can also be called directly and takes effect once. That starts
// the flight sequence, which moves the loose end to its target, fades the rope and hands over to
// endFlight for the clean-up. The splash runs on its own timer beside the flight.
void RopeAnchorWiggle::onCreate() {
    if (auto* marker = gameObject().getComponent<MeshRenderer>()) marker->setEnabled(false);
}

void RopeAnchorWiggle::onStart() {
    // Zero counts as not set and becomes three seconds.
    if (SnapDelay == 0.f) SnapDelay = 3.f;
    rope = nullptr; // always the line on this object or above
    findRope();
    moveDuration = MoveMinMax ? random().range(moveDurationMin, moveDurationMAX) : random().range(0.7f, 0.9f);
}

void RopeAnchorWiggle::findRope() {
    if (!rope) rope = gameObject().getComponentInParent<LineRenderer>();
    LineRenderer* line = rope.get();
    if (!line) return;
    ropeRenderer = line;
    // A material that is already set is kept, and the fade then acts on that one.
    if (!ropeMat) ropeMat = line->material();
}

void RopeAnchorWiggle::freeRope() {
    findRope(); // the snap may come before the first frame
    if (LineRenderer* line = rope.get())
        if (auto* verlet = line->gameObject().getComponent<RopeVerletLine>()) verlet->EnableRopeSimulation();
}

void RopeAnchorWiggle::playRandom(const ClipList& clips, float minVolume, float maxVolume) {
    if (clips.empty()) return;
    auto clip = randomClip(clips, random());
    audio().playClipAtPoint(clip, transform().position(), random().range(minVolume, maxVolume));
}

void RopeAnchorWiggle::OceanWiggleMove() {
    freeRope();
    // If the snap is asked for directly during this wait, Once is already cleared and the delayed
    // call does nothing.
    callLater(&RopeAnchorWiggle::StartWiggleMove, random().range(12, 15)); // whole 12, 13 or 14 s
    playRandom(TenstionSounds, 0.7f, 1.f);
}

void RopeAnchorWiggle::StartWiggleMove() {
    if (!Once) return;
    freeRope();
    Once = false;
    stopSequence(wiggleRoutine_);
    wiggleRoutine_ = startSequence(flight());
}

void RopeAnchorWiggle::setRopeAlpha(Color base, float alpha) {
    if (!ropeMat) return;
    base.a = alpha;
    ropeMat->setColor(kBaseColor, base);
}

Sequence RopeAnchorWiggle::flight() {
    playRandom(SNAP, 0.5f, 1.f);
    if (NoBreak) co_await Wait{static_cast<double>(random().range(1, 4))}; // whole 1, 2 or 3 s
    // Adds to the wait above: with SnapDelay 3 and NoBreak set, the snap comes between 1 and 6 s
    // after the start.
    co_await Wait{random().range(0.f, SnapDelay)};

    playRandom(SNAPwire, 0.7f, 1.f);
    callLater(&RopeAnchorWiggle::RopeSplash, 0.2);

    const Color base = ropeMat ? ropeMat->getColor(kBaseColor) : Color::white;
    Transform* mover = movingAnchor.get();
    Transform* target = targetAnchor.get();
    if (mover && target) {
        const Vec3 p0 = mover->position();
        const Vec3 p1 = target->position();
        const Vec3 d = distance(p0, p1) <= 1e-5f ? Vec3(0.f) : normalizedOrZero(p1 - p0);
        const Vec3 side = glm::cross(d, kUp);
        // Sideways direction of the wiggle. A vertical cable, or one whose ends coincide, gives a
        // zero cross product; the zero vector then avoids a division by zero and the flight runs
        // without wiggle.
        const Vec3 w = magnitude(side) <= 1e-5f ? Vec3(0.f) : side / magnitude(side);
        // A flight of no length lands at once.
        float t = moveDuration > 0.f ? 0.f : 1.f;
        while (t < 1.f) {
            t += time().deltaTime() / moveDuration;
            // The last step can carry t past 1; the clamped value keeps the end from overshooting
            // its target.
            const float c = clamp01(t);
            // The factor 1 - c shrinks the sine's argument to 0 at the end of the flight, so the
            // wiggle dies out as the end arrives.
            const float wave = std::sin(static_cast<float>(time().time()) * maxWiggleFrequency * (1.f - c));
            // Looked up again after each frame's wait, because the object may have been destroyed
            // meanwhile.
            mover = movingAnchor.get();
            if (!mover) break; // the loose end went with its object
            mover->setPosition(lerp(p0, p1, c) + w * (wiggleCurve.evaluate(t) * wave * maxWiggleAmplitude));
            // The fade takes the last fifth of the flight: t = 0.9 gives an alpha of 0.5.
            if (t >= 0.8f) setRopeAlpha(base, 1.f - clamp01((t - 0.8f) / (1.f - 0.8f)));
            co_await NextFrame{};
        }
        if (Transform* m = movingAnchor.get()) m->setPosition(p1);
    }
    // Also reached when an anchor is missing, so the rope is hidden and removed even without a
    // flight.
    endFlight(base);
}

void RopeAnchorWiggle::endFlight(Color base) {
    setRopeAlpha(base, 0.f);
    wiggleRoutine_ = {};
    if (LineRenderer* line = rope.get()) destroy(&line->gameObject(), NoDes ? 55.0 : 0.1);
    if (DesOneSide)
        if (Transform* m = movingAnchor.get()) destroy(&m->gameObject(), 0.1);
}

void RopeAnchorWiggle::RopeSplash() {
    GameObject* effect = RopeWaterEffect.get();
    Transform* target = targetAnchor.get();
    if (!effect || !target) return;
    const Vec3 p = target->position();
    // Uses the target's x and z but a fixed height, wherever the target itself hangs.
    instantiate(*effect, Vec3(p.x, -0.06f, p.z), identityQuat());
}
