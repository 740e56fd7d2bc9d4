// The lifeboat rope's run and fade.
#include "people/RopeControl.h"

#include "platform/GameObject.h"
#include "platform/LineRenderer.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/Random.h"
#include "platform/Time.h"

#include <cmath>
#include <numbers>

using namespace plat;

// Moves one end of the rope towards the other with a sideways sway, then fades the line and
// destroys its own object. onStart measures the run and sets ready_, without which onFrame does
// nothing. Each frame either travels or, once within stopDistance, starts the fade, and fading_
// keeps that to a single start.
void RopeControl::onStart() {
    if (!objectA || !objectB) {
        log().error("Please assign both ObjectA and ObjectB.");
        setEnabled(false);
        return;
    }
    if (!lineRenderer) lineRenderer = gameObject().getComponent<LineRenderer>();
    startPos_ = mover()->position();
    targetPos_ = goal()->position();
    totalDistance_ = distance(startPos_, targetPos_);
    wiggleOffset_ = random().range(0.f, 100.f);
    // Lengthens the distance by 10 to 30 percent, so 2 becomes 2.2 to 2.6 and ropes with equal
    // settings stop at different points.
    stopDistance *= random().range(1.1f, 1.3f);
    ready_ = true;
}

void RopeControl::onFrame() {
    Transform* from = mover();
    Transform* to = goal();
    if (!ready_ || !from || !to) return; // an end that went is skipped
    const float d = distance(from->position(), to->position());
    if (d > stopDistance) {
        travel(*from, *to, d);
        return;
    }
    if (!fading_ && lineRenderer) {
        fading_ = true;
        startSequence(&RopeControl::Fade);
    }
}

void RopeControl::travel(Transform& from, const Transform& to, float d) {
    // With no run to speak of there is no sway (the envelope would divide by zero).
    const float envelope =
        totalDistance_ > 0.f ? std::sin((1.f - d / totalDistance_) * std::numbers::pi_v<float>) : 0.f;
    const Vec3 toward = normalizedOrZero(to.position() - from.position());
    const Vec3 cross = glm::cross(toward, kUp);
    const Vec3 side = magnitude(cross) <= 1e-5f ? Vec3(0.f) : cross / magnitude(cross);
    // The random offset shifts the phase, so several ropes do not sway in step.
    const float k = std::sin((static_cast<float>(time().time()) + wiggleOffset_) * wiggleFrequency);
    from.setPosition(moveTowards(from.position(), to.position(), moveSpeed * time().deltaTime()));
    // The envelope is 0 at the start of the run and 1 halfway, where d / totalDistance_ is 0.5,
    // then falls again towards the goal.
    from.setPosition(from.position() + side * (maxWiggleAmplitude * envelope * k));
}

Sequence RopeControl::Fade() {
    LineRenderer* line = lineRenderer.get();
    std::shared_ptr<Material> mat = line ? line->material() : nullptr;
    const Color base = mat ? mat->color() : Color::white;
    Color c = base;
    for (float t = 0.f; t < fadeTime; t += time().deltaTime()) {
        // Fades from the material's own alpha: a base of 0.8 is at 0.4 after half of fadeTime.
        c.a = lerp(base.a, 0.f, clamp01(t / fadeTime));
        if (mat) mat->setColor(c);
        co_await NextFrame{};
    }
    // The loop ends without drawing the final value, and does not run at all when fadeTime is 0,
    // so full transparency is set here.
    c.a = 0.f;
    if (mat) mat->setColor(c);
    destroyObject();
}
