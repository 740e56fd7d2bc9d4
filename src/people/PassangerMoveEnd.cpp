// The passenger walker's stops and end: the one wait of a walk, the final gathering point and door, the
// end of the walk (removal, ragdoll swap or a stop at the last private point) and the clean-up of the
// walker's private route points.
#include "people/PassangerMove.h"

#include "liner/SINKcontrol.h"
#include "people/DoorControl.h"
#include "people/RagdollTransfer.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"

#include <algorithm>

using namespace plat;

// ---- the wait -------------------------------------------------------------------------------------------

Transform* PassangerMove::waitPoint() const {
    // The first flag set decides, in the order 6, 4, 3. If the flagged point is unset the result
    // is null and there is no wait at all; waypoint5 is the choice only when no flag is set.
    if (WaitATWaypoint6) return waypoint6.get();
    if (WaitATWaypoint4) return waypoint4.get();
    if (WaitATWaypoint3) return waypoint3.get();
    return waypoint5.get();
}

void PassangerMove::CheckWaypointEvents() {
    checkWaypointEvents(transform().position(), linerFrame(), time().deltaTime());
}

void PassangerMove::checkWaypointEvents(Vec3 at, const LinerFrame& frame, float dt) {
    // Despite its name, this flag covers whichever point waitPoint returns, and it is what limits
    // a walk to one wait.
    if (!hasWaitedAt5_) {
        if (Transform* point = waitPoint()) {
            // Private points ride on the liner root, whose matrix is already at hand.
            const Transform* root = waypointParent.get();
            const Vec3 where =
                point->parent() == root ? Vec3(frame.toWorld * Vec4(point->localPosition(), 1.f)) : point->position();
            if (distance(at, where) <= 0.0015f) {
                startWait(point);
                // A wait that begins on the route's last point holds back the end of the walk;
                // endOfWalk gets its turn once the wait is over.
                return;
            }
        }
    }
    if (reachedEnd_) endOfWalk(dt);
}

void PassangerMove::startWait(Transform* point) {
    waiting_ = true;
    waitTimer_ = waitAtWaypoint5;
    hasWaitedAt5_ = true;
    if (point == waypoint6.get()) {
        const bool lucky = random().range(1, 4) == 2; // 1 in 3
        if (lucky && !RandomChattersound.empty() && linerSinking()) playChatter(0.12f, 0.16f);
    } else if (point == waypoint4.get()) {
        if (Animator* a = animator.get()) a->setInteger("StatusMode", waitCompleteState);
    }
}

void PassangerMove::HandleWaiting() {
    waitTimer_ -= time().deltaTime();
    if (waitTimer_ > 0.f) return;
    waiting_ = false;
    // The walker sets off from a standstill, and updateSpeed builds the speed up again.
    currentSpeed = 0.f;
    Animator* a = animator.get();
    if (!a || waypoints_.empty()) return;
    const int n = static_cast<int>(waypoints_.size());
    // The state of the point ahead is shown as the walker sets off: after a wait at index 4 of 8
    // points it is entry 5. At the last point the index stays put.
    const int i = std::clamp(GetWaypointIndex() + 1, 0, n - 1);
    currentWaypointAnimIndex_ = i;
    forcedWaypointAnimIndex_ = i;
    // Makes HandleAnimation hold this state until the walker is nearest to point i.
    forceWaypointAnim_ = true;
    a->setInteger(waypointParam, waypointAnimationStates[static_cast<std::size_t>(i)]);
    a->evaluate(); // show the new state this frame
}

// ---- the final leg ----------------------------------------------------------------------------------------

void PassangerMove::AddFinalTargets() {
    // Set even when no target turns up. The distance then still reaches the unchanged length next
    // frame, and this flag lets onFrame accept the end instead of searching again.
    finalTargetsAdded_ = true;
    Transform* gather = nullptr;
    Transform* door = nullptr;
    if (CustomDoor) {
        gather = CustomgatherStart.get();
        door = CustomdoorStart.get();
    } else {
        // Measured from where the walker is now, so these may differ from the points it started
        // at.
        gather = FindClosestWithTag(finalGatherTag);
        door = FindClosestWithTag(finalDoorTag);
    }
    if (gather) appendFinalPoint(gather);
    if (door) appendFinalPoint(door);
    if (gather)
        if (Transform* opener = FindClosestToPosition("Open", gather->position()))
            if (auto* control = opener->gameObject().getComponent<DoorControl>()) control->OpenandClose();
    // New points change both the length and the meaning of t: the last of 5 points was at t = 1,
    // but with two more it lies at 4 / 6, about 0.67. The table must be rebuilt before the
    // distance is converted again.
    BuildArcLengthTable();
    reachedEnd_ = false;
}

// Extends all four per-point lists together. The position is fixed in liner space at this moment,
// so later movement of the point relative to the liner does not bend the route.
void PassangerMove::appendFinalPoint(Transform* point) {
    waypoints_.emplace_back(point);
    waypointSpeeds.push_back(moveSpeed);
    waypointAnimationStates.push_back(waypointAnimationStates.empty() ? 1 : waypointAnimationStates.back());
    const Mat4 toLocal = glm::inverse(linerToWorld());
    local_.push_back(Vec3(toLocal * Vec4(point->position(), 1.f)));
    ++localVersion_;
}

// ---- the end of the walk ----------------------------------------------------------------------------------

void PassangerMove::endOfWalk(float dt) {
    if (endAtWaypoint10) {
        // Stops the frame loop from the next frame on, so this branch, with its single turning
        // step and its one chance of chatter, is not repeated.
        DontMove = true;
        currentSpeed = 0.f;
        if (Transform* last = waypoint10.get())
            transform().setRotation(
                route::yawOnly(slerp(transform().rotation(), last->rotation(), dt * rotationLerpSpeed)));
        startCleanup();
        if (useRagdoll && ragdollTemplate && !ragdollScheduled_) {
            ragdollScheduled_ = true;
            // The delay is a whole number from 0 to 89 seconds, which spreads the swaps of walkers
            // that arrive together.
            callLater(&PassangerMove::SpawnRagdoll, random().range(0, 90));
        }
        const bool lucky = random().range(1, 4) == 2; // 1 in 3
        if (lucky && !RandomChattersound.empty()) playChatter(0.12f, 0.17f);
        return;
    }
    if (!finalTargetsAdded_) return;
    HandleAnimation();
    startCleanup();
    if (useRagdoll && ragdollTemplate) {
        // This path can run again on later frames while the swap is pending; the flag keeps it to
        // one scheduled call.
        if (!ragdollScheduled_) {
            ragdollScheduled_ = true;
            callLater(&PassangerMove::SpawnRagdoll, random().range(0, 90));
        }
    } else {
        destroyObject();
    }
}

void PassangerMove::startCleanup() {
    if (cleanupDone_) return;
    // The flag is set before the sequence starts, so repeated calls from endOfWalk queue one
    // clean-up only.
    cleanupDone_ = true;
    startSequence(&PassangerMove::CleanupNextFrame);
}

Sequence PassangerMove::CleanupNextFrame() {
    // Erasing waits for the next frame because the current one may still be reading the route
    // lists.
    co_await NextFrame{};
    DestroyUnusedWaypoints();
}

// Points with the final door or gathering tag, and the custom start points, count as shared and
// must survive this walker.
bool PassangerMove::isSharedPoint(const Transform* point) const {
    if (!point) return false;
    const GameObject& o = point->gameObject();
    return o.compareTag(finalDoorTag) || o.compareTag(finalGatherTag) || point == CustomdoorStart.get() ||
           point == CustomgatherStart.get();
}

void PassangerMove::DestroyUnusedWaypoints() {
    // Runs from the back so that erasing an entry does not shift those still to be visited.
    for (std::size_t i = waypoints_.size(); i-- > 0;) {
        Transform* point = waypoints_[i].get();
        if (point && isSharedPoint(point)) continue;
        if (point) destroy(&point->gameObject());
        removeRouteEntry(i);
    }
    // A route of fewer than two points has no leg left to stand on.
    if (waypoints_.size() < 2) DontMove = true;
}

void PassangerMove::removeRouteEntry(std::size_t i) {
    // Each list is checked against its own size, because their lengths need not agree.
    auto drop = [i](auto& list) {
        if (i < list.size()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    };
    drop(waypoints_);
    drop(local_);
    drop(waypointSpeeds);
    drop(waypointAnimationStates);
    ++localVersion_;
}

void PassangerMove::destroyPrivatePoints() {
    // The points hang under the liner root, not under the walker, so they would outlive it if not
    // destroyed here. The walker's own object is left out in case a slot refers to it.
    for (Point* p : {&waypoint3, &waypoint4, &waypoint5, &waypoint6, &waypoint7, &waypoint8, &waypoint9, &waypoint10})
        if (Transform* t = p->get())
            if (!isSharedPoint(t) && &t->gameObject() != &gameObject()) destroy(&t->gameObject());
}

void PassangerMove::onDestroy() { destroyPrivatePoints(); }

void PassangerMove::DiableScript() {
    destroyPrivatePoints();
    // The component stays on for another 0.4 s before Waitasec switches it off.
    callLater(&PassangerMove::Waitasec, 0.4);
}

void PassangerMove::Waitasec() {
    if (Animator* a = animator.get())
        if (random().range(1, 3) == 2) a->setEnabled(false); // 1 in 2: freeze in the current pose
    setEnabled(false);
}

void PassangerMove::SpawnRagdoll() {
    GameObject* source = ragdollTemplate.get();
    // If the template is gone the walker stays as it is, since the removal comes after this
    // return.
    if (!source) return;
    GameObject* copy = instantiate(*source, transform().position(), transform().rotation(), nullptr);
    // The look is copied while the walker still exists; its own removal has to come last.
    if (copy) transferRagdollLook(gameObject(), *copy, log());
    destroyObject();
}

void PassangerMove::FinalSequence() {
    // A repeated hand-over must not write the final animation state again.
    if (inFinalSequence) return;
    inFinalSequence = true;
    DontMove = true;
    setState(finalAnimationState);
}

// ---- helpers ----------------------------------------------------------------------------------------------

void PassangerMove::playChatter(float minVolume, float maxVolume) {
    auto clip = randomClip(RandomChattersound, random());
    audio().playClipAtPoint(clip, transform().position(), random().range(minVolume, maxVolume));
}

bool PassangerMove::linerSinking() const {
    const Transform* root = waypointParent.get();
    // A missing root or a root without SINKcontrol counts as not sinking, which keeps the chatter
    // at waypoint6 silent.
    const auto* sink = root ? root->gameObject().getComponent<SINKcontrol>() : nullptr;
    return sink && sink->Sinking;
}
