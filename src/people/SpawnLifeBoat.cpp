// Lowering a lifeboat down the hull and releasing it at the water line.
#include "people/SpawnLifeBoat.h"

#include "people/RopeControl.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Rigidbody.h"
#include "platform/Time.h"

#include <cmath>

using namespace plat;

// Each frame rebuilds the boat's place from the liner's transform, while its height comes from its
// own last position. onCreate looks up the liner, onStart draws this boat's random speeds and
// angles and stores its offset from the liner, and onFrame runs only while lower is set and the
// liner's transform exists. ActivateChildren ends the descent by handing over to the floating boat
// and switching this object off.
void SpawnLifeBoat::onCreate() {
    if (GameObject* liner = find("NORVESSA.MAIN.CONTROL")) {
        parentRb = liner->getComponent<Rigidbody>();
        levelReference = liner->transform();
    }
}

void SpawnLifeBoat::onStart() {
    // These assignments replace the values the fields held before, so each boat gets its own pace
    // and sway.
    tiltSpeed = 0.2f;
    lowerSpeed = random().range(0.0014f, 0.0025f);
    swayAmount = random().range(5e-4f, 0.0012f);
    swaySpeed = random().range(0.8f, 2.f);
    tiltOffset = static_cast<float>(random().range(-5, 5)); // whole -5 to 4
    lower = true;
    const float x = static_cast<float>(random().range(-95, -85)); // whole -95 to -86
    const float z = static_cast<float>(random().range(-4, 4));    // whole -4 to 3
    rotationOffset_ = quatFromEuler({x, -90.f, z});
    forwardSpeed = 1.8e-4f;
    // The offset is taken once, along world axes. Without a liner it stays zero and onFrame
    // returns early.
    if (const Transform* ref = levelReference.get()) positionOffset_ = transform().position() - ref->position();
}

void SpawnLifeBoat::onFrame() {
    const Transform* ref = levelReference.get();
    if (!lower || !ref) return;
    const float dt = time().deltaTime();
    const float s = std::sin(static_cast<float>(time().time()) * swaySpeed);
    forwardOffset += forwardSpeed * dt;
    Transform& self = transform();
    // Only the y of the step along the liner's up axis is kept. If up.y is 0.5, the boat drops by
    // half of lowerSpeed * dt.
    const float y = (self.position() - lowerSpeed * dt * ref->up()).y;
    const Vec3 r = ref->right();
    const Vec3 at = ref->position();
    self.setPosition({at.x + positionOffset_.x + swayAmount * s * r.x, y,
                      at.z + positionOffset_.z + swayAmount * s * r.z + forwardOffset});
    // Only the liner's yaw enters the heading; its pitch and roll are left out.
    const Quat heading = quatFromEuler({tiltOffset, ref->eulerAngles().y + (rotate180 ? 180.f : 0.f), 0.f});
    const Quat wobble = quatFromEuler({maxTilt * s, 0.f, 0.5f * maxTilt * s});
    // With dt 0.02 and tiltSpeed 0.2 each frame covers 0.004 of the remaining turn, so the boat
    // trails its target softly.
    self.setRotation(slerp(self.rotation(), heading * wobble * rotationOffset_, dt * tiltSpeed));
}

void SpawnLifeBoat::releaseRope(const Ref<GameObject>& rope) {
    if (GameObject* o = rope.get())
        if (auto* c = o->getComponent<RopeControl>()) c->setEnabled(true);
}

void SpawnLifeBoat::ActivateChildren() {
    releaseRope(Rope1);
    releaseRope(Rope2);
    Transform* floating = LifeBoatDeploy.get();
    // Must come before this object is switched off, or a floating boat parented under it would be
    // hidden as well.
    if (floating) floating->detach();
    if (GameObject* seated = Passangers.get())
        if (Transform* bob = LifeBoatBob.get()) seated->transform().setParent(bob, true);
    if (floating) {
        if (flip) {
            // The mirror copies this part's scale with x negated: (1, 1, 1) gives (-1, 1, 1).
            const Vec3 s = transform().localScale();
            floating->setLocalScale({-s.x, s.y, s.z});
        }
        floating->gameObject().setActive(true);
        Rigidbody* body = floating->gameObject().getComponent<Rigidbody>();
        if (const Rigidbody* liner = parentRb.get(); body && liner) {
            body->setVelocity(liner->velocity());
            body->setAngularVelocity(liner->angularVelocity());
        }
    }
    gameObject().setActive(false);
}
