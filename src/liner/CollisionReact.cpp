// Floe reactions to the bow.
#include "liner/CollisionReact.h"

#include "gameflow/MenuNorvessa.h"
#include "gameflow/SettingsKeys.h"
#include "liner/ICEhit.h"
#include "liner/SINKcontrol.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/Time.h"

#include <algorithm>
#include <cmath>

using namespace plat;

namespace {

// Reacts once to a trigger contact tagged Fcollider: hitBy() places the effect copies, sets a push
// velocity, starts a partial turn toward the bow and restarts the return timer. onFrame() moves
// the floe, lets the velocity decay and, when the timer has run out, eases the pitch back, until
// DisableS() switches the component off 7 seconds after the hit. With SINKship set, the hit also
// starts the sinking, and flags on the bow's ICEhit choose whether ScoreScreen() or MissionOVER()
// is scheduled.
const ICEhit* bowHit(const Component& by) { return by.findComponentOn<ICEhit>("HullNorvess.Front.Collider"); }

/// The signed difference to `to` from `from`, in [-180, 180].
float signedAngle(float from, float to) {
    // From 350 to 10, fmod gives -340 and adding 360 gives 20; from 10 to 350 the 340 becomes -20.
    // Either way the result is the short way round.
    float d = std::fmod(to - from, 360.f);
    if (d < 0.f) d += 360.f;
    return d > 180.f ? d - 360.f : d;
}

} // namespace

void CollisionReact::onStart() {
    Once = true;
    // Taken before a hit can turn the floe, since onFrame() eases the pitch back to this value.
    originalEuler = transform().eulerAngles();
    myCollider = gameObject().getComponent<Collider>();
}

void CollisionReact::onTriggerEnter(const Contact& contact) {
    if (!Once || !contact.compareTag("Fcollider")) return;
    if (const GameObject* bow = contact.gameObject()) hitBy(bow->transform());
}

void CollisionReact::hitBy(const Transform& bow) {
    Once = false;
    if (Collider* c = myCollider.get()) c->setEnabled(false);
    const Vec3 here = transform().position();
    if (GameObject* fx = PackIceEffect.get()) instantiate(*fx, here, identityQuat());
    else log().warning("CollisionReact: no PackIceEffect on " + gameObject().name());
    if (GameObject* under = UnderIce.get())
        if (GameObject* copy = instantiate(*under, here, transform().rotation(), &transform())) destroy(copy, 7.0);
    Vec3 away = here - bow.position();
    // Dropping the height keeps the push horizontal. Dividing by the flat length makes its speed
    // exactly pushForce, and a bow straight above or below gives no push instead of a division by
    // zero.
    away.y = 0.f;
    const float flat = std::sqrt(away.x * away.x + away.z * away.z);
    moveVelocity = flat > 1e-5f ? away / flat * pushForce : Vec3{0.f};
    const Vec3 v = bow.position() - here;
    // A look straight up or down (or at the floe's own centre) has no heading: the floe keeps its rotation.
    const float horizontal = v.x * v.x + v.z * v.z;
    if (glm::dot(v, v) >= 1e-10f && horizontal >= 1e-10f) {
        // The target is only halfway between the present rotation and one facing the bow.
        const Quat target = slerp(transform().rotation(), lookRotation(v, kUp), 0.5f);
        // Ends a turn that is still running, so that two sequences never write the rotation in
        // turns.
        stopAllSequences();
        startSequence(RotateToTarget(target));
    }
    callLater(&CollisionReact::DisableS, 7.0);
    // onFrame() also runs before the hit and may have used up the timer by then, so both values
    // are set anew for the full delay.
    returning = false;
    returnTimer = returnDelay;
    if (SINKship) sinkTheLiner();
}

void CollisionReact::sinkTheLiner() {
    // Inside this class the plain name means the field; the component type of the same name needs
    // the leading :: below.
    SINKcontrol = find("Norvessa3");
    auto* sink = SINKcontrol ? SINKcontrol->getComponent<::SINKcontrol>() : nullptr;
    if (!sink) {
        log().warning("CollisionReact: \"Norvessa3\" with its SINKcontrol not found; the sinking does not start");
        return;
    }
    // One sinking per run: a floe after an iceberg (or a second floe) starts no second chain or run end.
    if (sink->Sinking) return;
    sink->StartSink();
    const ICEhit* hit = bowHit(*this);
    if (!hit) {
        log().warning("CollisionReact: the bow's ICEhit not found; the run does not end");
        return;
    }
    // The flags are tested separately: with both set both calls are scheduled, with neither the
    // sinking goes on without one.
    if (hit->PACKICElevel) callLater(&CollisionReact::ScoreScreen, 2.5);
    if (hit->ICEchallangelevel) callLater(&CollisionReact::MissionOVER, 2.5);
}

void CollisionReact::onFrame() {
    const float dt = time().deltaTime();
    if (glm::length(moveVelocity) > 0.01f) {
        transform().translate(moveVelocity * dt, Space::World);
        // The share of the velocity lost this frame: 0.02 s gives about 0.994 - 0.957 = 0.037. In
        // frames under about 0.0027 s the difference is negative, and the clamp then leaves the
        // velocity unchanged.
        moveVelocity += (Vec3{0.f} - moveVelocity) * std::clamp(0.994f - std::exp(-2.2f * dt), 0.f, 1.f);
    }
    if (!returning) {
        returnTimer -= dt;
        if (returnTimer > 0.f) return;
        returning = true;
    }
    const Vec3 e = transform().eulerAngles();
    const float d = signedAngle(e.x, originalEuler.x);
    // Closes a share of the remaining pitch error that depends on elapsed time, not on the frame
    // count: returnSpeed 2 and 0.02 s give about 0.039. Yaw and roll are written back as read.
    transform().setEulerAngles({e.x + d * std::clamp(1.f - std::exp(-returnSpeed * dt), 0.f, 1.f), e.y, e.z});
}

Sequence CollisionReact::RotateToTarget(Quat targetRot) {
    float q = 0.f;
    const Quat start = transform().rotation();
    while (q < RotateAmount) {
        q += time().deltaTime() * rotateSpeed;
        // Cubic ease-out: q = 0.5 already gives 0.875. A RotateAmount below 1 stops the turn short
        // of the target, and the clamp below holds the end when the last step carries q past 1.
        const float k = 1.f - (1.f - q) * (1.f - q) * (1.f - q);
        transform().setRotation(slerp(start, targetRot, std::clamp(k, 0.f, 1.f)));
        co_await NextFrame{};
    }
}

void CollisionReact::MissionOVER() {
    if (auto* menu = findComponent<MenuNorvessa>()) menu->MissionFailed();
}

void CollisionReact::ScoreScreen() {
    // Stored first, so the run counts as completed even when no canvas is found.
    settings().setInt(keys::RunCompleted, 1);
    const ICEhit* hit = bowHit(*this);
    if (GameObject* canvas = hit ? hit->ScoreCanvas.get() : nullptr) {
        canvas->setActive(true);
        time().setTimeScale(0.01f);
    } else {
        log().warning("ScoreCanvas not found!!!!!!!!!!!!");
        time().setTimeScale(0.5f);
    }
    callLater(&CollisionReact::GoToMenu, 1.0);
}

void CollisionReact::GoToMenu() {
    time().setTimeScale(0.f);
    loadScene("MenuMain");
}
