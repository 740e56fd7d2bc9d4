// The lava bomb's landings: on the mountain, on a tree and on the sea.
#include "volcano/LavaBall.h"

#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Rigidbody.h"
#include "volcano/TreeControl.h"
#include "volcano/VolcanoSpawn.h"

using namespace plat;

// Contact tags choose how the bomb ends. On the mountain it leaves its effects, lets the smoke go
// and is handed by a delayed call to DisableCollider, which sets the removal; on the sea the
// Shrink sequence removes it; a tree only catches fire. Both landings share Once2, so the first to
// leave an effect uses it up for the other. Apart from that, timed calls copy the body's
// velocities, each over the last.
void LavaBall::onStart() {
    T = &transform();
    RD = gameObject().getComponent<Rigidbody>();
    callLater(&LavaBall::GetV1, 2.0);
}

void LavaBall::recordVelocity() {
    if (Rigidbody* rb = RD.get()) {
        Vel = rb->velocity();
        Velang = rb->angularVelocity();
    }
}

void LavaBall::GetV0() { recordVelocity(); }
void LavaBall::GetV1() {
    callLater(&LavaBall::GetV2, 3.0);
    recordVelocity();
}
void LavaBall::GetV2() { recordVelocity(); }

void LavaBall::onCollisionEnter(const Contact& contact) {
    if (contact.compareTag("Mountain")) {
        onMountain(contact);
    } else if (contact.compareTag("Tree")) {
        GameObject* tree = contact.gameObject();
        if (TreeControl* fire = tree ? tree->getComponent<TreeControl>() : nullptr) fire->CatchFire();
    } else if (contact.compareTag("OceanTop")) {
        onSea(contact);
    }
}

void LavaBall::onMountain(const Contact& contact) {
    if (GameObject* blast = find("FINALblastPoint")) {
        SpawnPoint = &blast->transform();
        Dis = distance(transform().position(), SpawnPoint->position());
        if (Dis <= kBlastPointReach) destroyObject();
    }
    for (const ContactPoint& p : contact.points) {
        // Without ground hits the crack is skipped too and Once2 stays set; otherwise the first
        // contact point uses it up and the remaining points are passed over.
        if (GroundHits.empty() || !Once2) continue;
        if (!RockCrack.empty()) volcano::spawnRandom(*this, RockCrack, transform().position(), transform().rotation());
        volcano::spawnRandom(*this, GroundHits, p.point, volcano::lookAlongOr(p.normal, identityQuat()));
        Once2 = false;
    }
    releaseSmoke();
    // The trails are already detached here, so they do not go with the bomb.
    if (HugeChunk) destroyObject();
    if (Rigidbody* rb = RD.get()) {
        rb->drag = 1.2f;
        // Whole seconds from 2 to 3, both included (the bomb lies 2 to 3 s before it fades).
        callLater(&LavaBall::DisableCollider, random().range(2, 4));
    }
}

void LavaBall::releaseSmoke() {
    GameObject* s1 = Smoke1.get();
    if (!s1) return;
    s1->transform().detach();
    GameObject* s2 = Smoke2.get();
    if (!s2) return;
    s2->transform().detach();
    if (GameObject* s3 = Smoke3.get()) s3->transform().detach();
}

void LavaBall::DisableCollider() {
    if (Rigidbody* rb = RD.get()) {
        rb->mass = 5.f;
        rb->drag = 18.f;
    }
    // As a trigger the collider no longer holds the bomb up on the ground, while the drag of 18
    // keeps any sinking slow during the last 3.5 s.
    if (Collider* c = gameObject().getComponent<Collider>()) c->isTrigger = true;
    destroyObject(3.5);
}

void LavaBall::onSea(const Contact& contact) {
    if (!noSplat && !LavaSplatwater.empty()) {
        for (const ContactPoint& p : contact.points) {
            if (!Once2) break;
            volcano::spawnRandom(*this, LavaSplatwater, p.point, volcano::lookAlongOr(p.normal, identityQuat()));
            Once2 = false;
        }
    }
    // Turning the collider off first keeps later contacts from starting a second shrink.
    if (Collider* c = gameObject().getComponent<Collider>()) c->setEnabled(false);
    startSequence(&LavaBall::Shrink);
}

Sequence LavaBall::Shrink() {
    // The divisors compound: after four steps the scale is down by about 1.59, after all fifteen
    // by about 347, with the fastest shrinking at the end.
    static constexpr float divisors[] = {1.05f, 1.1f, 1.15f, 1.2f, 1.25f, 1.3f, 1.35f, 1.4f,
                                         1.45f, 1.5f, 1.6f,  1.7f, 1.9f,  2.1f, 3.0f};
    for (float d : divisors) {
        transform().setLocalScale(transform().localScale() / d);
        co_await Wait{random().range(0.f, 0.02f)};
    }
    destroyObject();
}
