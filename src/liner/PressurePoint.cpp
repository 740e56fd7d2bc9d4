// The hull jet that follows its depth.
#include "liner/PressurePoint.h"

#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/Random.h"
#include "platform/Time.h"

#include <algorithm>

using namespace plat;

// Drives a particle jet from the object's height: no flow above topY, speed and rate blended
// between topY and bottomY, and below that a fade followed by removal of the object. The depths
// and the bottom speed are drawn at random on creation, so jets differ from one another. Each
// frame does nothing until CheckP is set from outside. The bubbles are a separate one-time event
// at bubbleDepth.
void PressurePoint::onCreate() {
    CheckP = false;
    drawDepths();
    if (auto* mesh = gameObject().getComponent<MeshRenderer>()) mesh->setEnabled(false);
    if (transform().position().y > topY) {
        ApplySpeed(PressureEWater.get(), 0.f);
        ApplyRate(PressureEWater.get(), 0.f);
    }
}

void PressurePoint::drawDepths() {
    topY = random().range(0.015f, 0.03f);
    bottomY = random().range(-0.06f, -0.054f);
    // Whole numbers 10 to 21 (23 to 28 for a fast jet): integer draws exclude their upper bound.
    speedAtBottom = static_cast<float>(random().range(10, 22));
    if (FASTspray) {
        // Replaces the topY and speed drawn above, while bottomY keeps its first draw.
        topY = random().range(0.02f, 0.035f);
        speedAtBottom = static_cast<float>(random().range(23, 29));
    }
}

void PressurePoint::onFrame() {
    if (!CheckP) return;
    const float y = transform().position().y;
    // Tested before the fade branch returns, so a point that passes both depths within one frame
    // still releases its bubbles.
    if (y <= bubbleDepth && !bubblesSpawned) releaseBubbles();
    if (y < bottomY) {
        // Only the first frame below bottomY records the starting rate and begins the 10 s
        // removal; doing so again would restart the fade from an already reduced rate.
        if (!destroyScheduled) {
            stopElapsed = 0.f;
            stopStartRate = GetCurrentRate(PressureEWater.get());
            destroyScheduled = true;
            startSequence(DestroyAfterDelay(10.f));
        }
        fadeOutStep();
        return;
    }
    followDepth(y);
}

void PressurePoint::releaseBubbles() {
    const Vec3 here = transform().position();
    if (GameObject* bubbles = Bubbles.get()) instantiate(*bubbles, here, identityQuat());
    if (auto clip = randomClip(PressureBubbles, random())) audio().playClipAtPoint(clip, here, Soundlevel);
    bubblesSpawned = true;
}

void PressurePoint::fadeOutStep() {
    stopElapsed = std::min(stopElapsed + time().deltaTime(), stopDuration);
    // Linear fall from the recorded rate: a quarter of the way through stopDuration, three
    // quarters of it is left. The cap on stopElapsed keeps the factor from going below zero.
    ApplyRate(PressureEWater.get(), stopStartRate * (1.f - stopElapsed / stopDuration));
    if (stopElapsed >= stopDuration) StopEmissionOverTime(PressureEWater.get());
}

void PressurePoint::followDepth(float y) {
    ParticleSystem* jet = PressureEWater.get();
    if (y > topY) {
        ApplySpeed(jet, 0.f);
        ApplyRate(jet, 0.f);
        return;
    }
    const float span = topY - bottomY;
    // t is 1 at topY and 0 at bottomY. With topY 0.02, bottomY -0.06 and y -0.02 the span is 0.08
    // and t is 0.5, so the speed lies halfway between speedAtBottom and speedAtTop.
    const float t = span == 0.f ? 0.f : clamp01((y - bottomY) / span);
    ApplyRate(jet, rateAt(t));
    ApplySpeed(jet, speedAtBottom + t * (speedAtTop - speedAtBottom));
}

void PressurePoint::ApplySpeed(ParticleSystem* ps, float speed) {
    if (ps) ps->startSpeed = MinMax(speed);
}

void PressurePoint::ApplyRate(ParticleSystem* ps, float rate) {
    if (ps) ps->emissionRate = rate;
}

float PressurePoint::GetCurrentRate(const ParticleSystem* ps) const { return ps ? ps->emissionRate : 0.f; }

void PressurePoint::StopEmissionOverTime(ParticleSystem* ps) {
    // The fade step calls this on every frame after the fade has ended; the isEmitting test keeps
    // a jet that has already stopped from being stopped again.
    if (ps && ps->isEmitting()) ps->stop(true, false);
}

Sequence PressurePoint::DestroyAfterDelay(float seconds) {
    co_await Wait{seconds};
    destroyObject();
}
