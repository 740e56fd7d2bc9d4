// Boats and swimmers on the water: set-up, passengers, and the per-step heading, speed and height.
#include "people/LifeBoatOnWater.h"

#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Mesh.h"
#include "platform/Random.h"
#include "platform/Rigidbody.h"
#include "platform/SkinnedMeshRenderer.h"
#include "platform/Time.h"

#include <limits>

using namespace plat;

// Steers a boat or swimmer towards the nearest marker tagged GOTOTAG. Start-up writes its own
// limits over the scene's values, and a swimmer may draw a new tag, which has to happen before the
// single search for the marker. Each physics step then eases speed, offset and boost before the
// motion step reads them to turn the object towards marker plus offset and move it along its
// heading. Two delayed calls wind this down: the body turns kinematic after 2 s, and the component
// switches itself off after 190 s, or 90 s for a swimmer.
void LifeBoatOnWater::onStart() {
    DisableTime = 190.f;
    offsetChangeTime = offsetTimer_ = random().range(4.f, 9.f);
    maxSpeed = 0.3f;
    turnSpeed = 0.1f;
    speedMultiplier = HalfSpeed ? random().range(0.005f, 0.008f) : random().range(0.01f, 0.025f);
    if (startSpeedBoost) {
        currentBoost_ = boostMultiplier;
        boostTimer_ = boostSlowdownTime;
    }
    if (Swimmer) {
        xOffset_ = identityQuat();
        DisableTime = 90.f;
        speedMultiplier = random().range(0.0024f, 0.0045f);
        RTag = random().range(0, 5); // 0 to 4: the four tags below, or keep the scene's
        static const char* const kTags[] = {nullptr, "TAG", "TAGR", "TAGB", "TAGF"};
        if (RTag >= 1 && RTag <= 4) GOTOTAG = kTags[RTag];
    } else {
        xOffset_ = quatFromEuler(Vec3(-90.f, 0.f, 0.f));
    }
    findTarget();
    // Redraws offsetChangeTime but not offsetTimer_, so the first offset lasts the 4 to 9 s drawn
    // above and later ones 6 to 15 s.
    PickNewOffset();
    if (!Swimmer) LBoatpassengers();
    callLater(&LifeBoatOnWater::DisabeScritpNow, DisableTime);
    callLater(&LifeBoatOnWater::DisabeRDNow, 2.0);
}

void LifeBoatOnWater::findTarget() {
    target_ = nullptr;
    // Without a tag target_ stays null, and onPhysicsStep then moves nothing.
    if (GOTOTAG.empty()) return;
    const Vec3 here = transform().position();
    float best = std::numeric_limits<float>::infinity();
    for (GameObject* marker : findAllWithTag(GOTOTAG)) {
        const float d = distance(here, marker->transform().position());
        if (d < best) best = d, target_ = marker->transform();
    }
}

void LifeBoatOnWater::PickNewOffset() {
    const float x = random().range(-offsetRadius, offsetRadius);
    const float z = random().range(-offsetRadius, offsetRadius);
    targetOffset_ = Vec3(x, 0.f, z);
    offsetChangeTime = random().range(6.f, 15.f);
}

void LifeBoatOnWater::LBoatpassengers() {
    for (const auto& entry : Passengers) {
        if (GameObject* figure = entry.get()) {
            auto* smr = figure->getComponentInChildren<SkinnedMeshRenderer>();
            targetRenderer = smr;
            if (smr && !skinMeshes.empty()) {
                std::shared_ptr<Mesh> mesh =
                    skinMeshes[static_cast<std::size_t>(random().range(0, static_cast<int>(skinMeshes.size())))];
                // A mesh named after the renderer's object plus "L" wins over the random draw:
                // "Man3" takes "Man3L".
                const std::string own = smr->gameObject().name() + "L";
                for (const auto& m : skinMeshes)
                    if (m && m->name == own) {
                        mesh = m;
                        break;
                    }
                smr->sharedMesh = mesh;
            }
        }
        // Drawn before the checks, so a gone entry uses up a draw too.
        const bool stillFigure = random().range(1, 3) == 2; // 1 or 2
        GameObject* figure = entry.get();
        if (!figure) continue;
        auto* anim = figure->getComponentInChildren<Animator>();
        if (!anim) continue;
        if (stillFigure) anim->setEnabled(false);
        else anim->setInteger("StatusMode", 7); // the seated pose
    }
}

void LifeBoatOnWater::DisabeRDNow() {
    if (auto* rb = gameObject().getComponent<Rigidbody>()) rb->isKinematic = true;
}

void LifeBoatOnWater::DisabeScritpNow() { setEnabled(false); }

void LifeBoatOnWater::onPhysicsStep() {
    if (!target_) return;
    const float dt = time().deltaTime();
    stepSpeed(dt);
    stepOffset(dt);
    stepBoost(dt);
    stepMotion(dt);
}

void LifeBoatOnWater::stepSpeed(float dt) {
    // Closes a share of the gap: with 4 s and a 0.02 s step that is 0.005, so the first step from
    // rest towards 0.3 gives 0.0015.
    currentSpeed_ += (maxSpeed - currentSpeed_) * clamp01(dt / accelerationTime);
}

void LifeBoatOnWater::stepOffset(float dt) {
    offsetTimer_ -= dt;
    if (offsetTimer_ <= 0.f) {
        PickNewOffset();
        offsetTimer_ = offsetChangeTime;
    }
    currentOffset_ += (targetOffset_ - currentOffset_) * clamp01(dt * offsetSmooth);
}

void LifeBoatOnWater::stepBoost(float dt) {
    if (boostTimer_ > 0.f) {
        boostTimer_ = std::max(0.f, boostTimer_ - dt);
        // Fades in a straight line: with multiplier 2 over 6 s, 3 s left gives 1 + 1 x 0.5 = 1.5.
        currentBoost_ = 1.f + (boostMultiplier - 1.f) * clamp01(boostTimer_ / boostSlowdownTime);
    } else {
        currentBoost_ = 1.f;
    }
}

Vec3 LifeBoatOnWater::lookDirection() const {
    const Vec3 to = target_->position() + currentOffset_ - transform().position();
    const float len = magnitude(to);
    const Vec3 d = len <= 1e-5f ? Vec3(0.f) : to / len;
    return reverseForward ? -d : d;
}

Quat LifeBoatOnWater::headingRotation(Vec3 look, Vec3 modelForward, Quat extra) {
    // Aiming nearly straight up or down leaves no heading to face: take the level part of the aim instead.
    if (magnitude(glm::cross(look, kUp)) < 1e-3f) look = normalizedOrZero(Vec3(look.x, 0.f, look.z));
    // Read from the right: extra turns the model first, then modelForward is brought onto
    // kForward, and that onto the look. A boat's -90 degrees about x leaves the default x forward
    // axis alone, so its bow still meets the aim.
    return lookRotation(look, kUp) * fromToRotation(modelForward, kForward) * extra;
}

void LifeBoatOnWater::stepMotion(float dt) {
    Transform& t = transform();
    const Quat aim = headingRotation(lookDirection(), modelForwardAxis, xOffset_);
    t.setRotation(nlerp(t.rotation(), aim, clamp01(dt * turnSpeed)));
    // lookDirection flips under reverseForward as well, so the two minus signs cancel: the object
    // still heads for its marker, back end first.
    const Vec3 axis = reverseForward ? -modelForwardAxis : modelForwardAxis;
    Vec3 p = t.position() + t.rotation() * axis * (currentSpeed_ * speedMultiplier * currentBoost_ * dt);
    p.y += (waterHeight - p.y) * clamp01(dt * heightLerpSpeed);
    t.setPosition(p);
}
