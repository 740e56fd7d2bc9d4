// The passenger walker: set-up, first-frame placement, the frame loop, speed, route and facing.
// Stops, the final leg and the end of the walk are in PassangerMoveEnd.cpp.
#include "people/PassangerMove.h"

#include "gameflow/SettingsKeys.h"
#include "people/DoorControl.h"
#include "people/WalkerSetup.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/Time.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace plat;

namespace {
// Builds a route of points fixed to the liner and walks a figure along it. onCreate collects the
// points and keeps their positions in the liner root's space, and onStart places the figure only
// if that set-up finished. Each walking frame turns speed into distance, distance into the curve
// parameter t_ through the arc-length table, and t_ into a position through the liner's current
// matrix, so the figure follows a moving deck. The route points, local_ and waypointSpeeds share
// one index, and a change to local_ must raise localVersion_ or the cached curve knots go stale.
template <class T> bool sameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }
} // namespace

// ---- set-up -----------------------------------------------------------------------------------------------

void PassangerMove::onCreate() {
    // Each early return in this method leaves setUp_ false, which makes onStart skip placement.
    if (thinnedOut()) return;
    MAINman = transform();
    // These two assignments replace whatever values the fields were given before set-up.
    speedRandomRange = 2e-4f;
    speedRandomLerp = 0.02f;
    if (!takeLinerRoot()) return;
    // The order from here on matters: the root must be known before points are put under it,
    // trimming must precede padding so that the lists match the final route, and the length and
    // table both read the stored local positions.
    adoptPrivatePoints();
    buildRoute();
    trimRoute();
    if (waypoints_.size() < 2) {
        DontMove = true;
        setEnabled(false);
        return;
    }
    hideMarkers();
    padPointLists();
    storeLocalPositions();
    // A straight-line estimate; BuildArcLengthTable replaces it with the length measured along the
    // curve.
    totalPathLength_ = GetTotalPathLength();
    BuildArcLengthTable();
    setUp_ = true;
}

bool PassangerMove::thinnedOut() {
    thinned_ = people::thinOut(*this, DontMove);
    return thinned_;
}

bool PassangerMove::takeLinerRoot() {
    GameObject* liner = people::linerRoot(*this, DontMove);
    if (!liner) return false;
    waypointParent = liner->transform();
    return true;
}

// Puts the private points under the liner root, so they move with it and checkWaypointEvents can
// work out their world position from the root's matrix alone.
void PassangerMove::adoptPrivatePoints() {
    Transform* root = waypointParent.get();
    for (Point* p : {&waypoint3, &waypoint4, &waypoint5, &waypoint6, &waypoint7, &waypoint8, &waypoint9, &waypoint10})
        if (Transform* t = p->get()) t->setParent(root, true);
}

// Collects door, gathering point and waypoint3 to waypoint10 in that order. Unset points are
// skipped, so a route index is not the number in a field's name: with door, gathering point,
// waypoint3 and waypoint5 present, waypoint5 has index 3.
void PassangerMove::buildRoute() {
    Transform* door = nullptr;
    Transform* gather = nullptr;
    Transform* doorControl = nullptr;
    if (CustomDoor) {
        door = CustomdoorStart.get();
        gather = CustomgatherStart.get();
        // A custom start expects the DoorControl on the door point itself; otherwise it is taken
        // from the nearest object tagged "Open".
        doorControl = CustomdoorStart.get();
    } else {
        door = FindClosestWithTag("Doors");
        gather = FindClosestWithTag("gather");
        doorControl = FindClosestWithTag("Open");
    }
    if (doorControl) startDoorControl_ = doorControl->gameObject().getComponent<DoorControl>();
    waypoints_.clear();
    AddWaypoint(door);
    AddWaypoint(gather);
    for (Point* p : {&waypoint3, &waypoint4, &waypoint5, &waypoint6, &waypoint7, &waypoint8, &waypoint9, &waypoint10})
        AddWaypoint(p->get());
}

void PassangerMove::trimRoute() {
    // A route of two points or fewer is left whole. Three points shrink to one, and onCreate then
    // ends the walk.
    if (skipFirstTwoWaypoints && waypoints_.size() > 2) waypoints_.erase(waypoints_.begin(), waypoints_.begin() + 2);
    if (endAtWaypoint10 && waypoint10) {
        // The search stops at the first match, so if the same object also fills an earlier slot
        // the route ends there.
        auto at = std::find(waypoints_.begin(), waypoints_.end(), waypoint10);
        if (at != waypoints_.end()) waypoints_.erase(at + 1, waypoints_.end());
    }
}

void PassangerMove::hideMarkers() {
    for (auto& p : waypoints_)
        if (Transform* t = p.get())
            if (auto* marker = t->gameObject().getComponent<MeshRenderer>()) marker->setEnabled(false);
}

// Gives each route point a state and a speed. Missing states become 1. A missing speed is
// moveSpeed plus a draw between moveSpeed and 1.2 times that, so a moveSpeed of 2 gives 4 to 4.4,
// which updateSpeed later caps at maxSpeed.
void PassangerMove::padPointLists() {
    const std::size_t n = waypoints_.size();
    if (waypointAnimationStates.size() < n) waypointAnimationStates.resize(n, 1);
    while (waypointSpeeds.size() < n) waypointSpeeds.push_back(moveSpeed + random().range(moveSpeed, 1.2f * moveSpeed));
    // Entries beyond the route would break the index alignment with the route lists.
    waypointSpeeds.resize(n);
}

void PassangerMove::storeLocalPositions() {
    local_.clear();
    const Mat4 toLocal = glm::inverse(linerToWorld());
    for (auto& p : waypoints_) {
        Transform* t = p.get();
        // A lost point still gets an entry, at the liner's origin, to keep the indices in step
        // with waypoints_.
        local_.push_back(t ? Vec3(toLocal * Vec4(t->position(), 1.f)) : Vec3(0.f));
    }
    ++localVersion_;
}

// ---- first frame ------------------------------------------------------------------------------------------

void PassangerMove::onStart() {
    if (!setUp_ || waypoints_.size() < 2) return;
    if (startAtRandomWaypoint) placeAtRandomPoint();
    else placeAtStart();
    drawUrgency();
    if (DoorControl* door = startDoorControl_.get()) door->OpenandClose();
}

void PassangerMove::placeAtRandomPoint() {
    const int n = static_cast<int>(waypoints_.size());
    // At least two points are certain here, so the draw has at least one value to choose from.
    const int i = random().range(0, n - 1); // never the last point
    // Points lie at equal steps of t, whatever their spacing: index 2 of 5 points gives 2 / 4 =
    // 0.5.
    t_ = static_cast<float>(i) / static_cast<float>(n - 1);
    distanceTravelled_ = totalPathLength_ * t_;
    const Vec3 at = GetSplinePositionWorld(t_);
    transform().setPosition(at);
    if (keepForwardDirection) {
        const Vec3 d = GetSplinePositionWorld(clamp01(t_ + 0.01f)) - at;
        // Too short a look-ahead becomes the zero vector, which the next test rejects, so no
        // division by a near-zero length takes place and the present rotation stays.
        const Vec3 dir = magnitude(d) > 1e-5f ? d / magnitude(d) : Vec3(0.f);
        if (glm::dot(dir, dir) > 0.001f) transform().setRotation(lookRotation(dir, kUp));
    }
    currentSpeed = waypointSpeeds[static_cast<std::size_t>(i)];
    // Recording the index here keeps HandleAnimation from writing the same state again on the next
    // frame.
    currentWaypointAnimIndex_ = GetWaypointIndex();
    setState(waypointAnimationStates[static_cast<std::size_t>(currentWaypointAnimIndex_)]);
}

void PassangerMove::placeAtStart() {
    t_ = 0.f;
    distanceTravelled_ = 0.f;
    const Vec3 at = GetSplinePositionWorld(0.f);
    transform().setPosition(at);
    const Vec3 d = GetSplinePositionWorld(0.01f) - at;
    // The height difference is dropped so the figure starts upright. The limit is on the squared
    // distance, so a look-ahead under about 0.032 units leaves the rotation alone.
    if (d.x * d.x + d.z * d.z > 0.001f) transform().setRotation(lookRotation({d.x, 0.f, d.z}, kUp));
    currentSpeed = waypointSpeeds[0];
    // The stored index is still -1 at this point, so with an animator the first point's state is
    // written at once.
    HandleAnimation();
}

// Adds a personal share of up to 0.0008 to the common setting. A setting of 0.001 gives 0.001 to
// 0.0018, exact zero becomes a tiny positive value, and a sum above 0.005 is replaced by a fresh
// draw from 0.002 to 0.005.
void PassangerMove::drawUrgency() {
    float v = settings().getFloat(keys::WalkerUrgency) + random().range(0.f, 8e-4f);
    if (v == 0.f) v = 1e-6f;
    else if (v > 0.005f) v = random().range(0.002f, 0.005f);
    sinktime = v;
}

// ---- the frame loop ---------------------------------------------------------------------------------------

void PassangerMove::onFrame() {
    const float dt = time().deltaTime();
    // Tested before DontMove because FinalSequence sets both flags; the other way round the speed
    // would never ease down.
    if (inFinalSequence) {
        currentSpeed += (0.f - currentSpeed) * clamp01(dt * finalSlowdownSpeed);
        // The easing only approaches zero, so the remainder is cut off here.
        if (currentSpeed < 0.002f) currentSpeed = 0.f;
        return;
    }
    if (DontMove || waypoints_.size() < 2) return;
    if (waiting_) {
        // Most frames of a wait only run its timer down, in place; the frame it runs out HandleWaiting takes.
        if (waitTimer_ - dt > 0.f) waitTimer_ -= dt;
        else HandleWaiting();
        // Facing a wait point needs neither the liner's matrix nor a route position; the look-ahead does.
        const bool facesWaitPoint = waiting_ && waypoint5;
        // waiting_ is read after HandleWaiting may have cleared it. When the wait point gives the
        // facing, the frame's matrix stays identity and the position passed on is a dummy, so
        // neither may be used on that path.
        const LinerFrame frame = linerFrame(!facesWaitPoint);
        handleRotation(facesWaitPoint ? Vec3(0.f) : route::worldPointAt(local_, knots(), t_, frame.toWorld), frame, dt);
        return;
    }
    const LinerFrame frame = linerFrame();
    // Written as a negation so that a NaN length also stops the frame here.
    if (!(totalPathLength_ > 0.f)) return;
    updateSpeed(dt);
    if (!reachedEnd_) {
        distanceTravelled_ += currentSpeed * dt;
        if (distanceTravelled_ >= totalPathLength_) {
            // The first arrival lengthens the route and leaves distanceTravelled_ as it is, so the
            // next frame walks on from the same place. The end is accepted only on a later
            // arrival, or at once with endAtWaypoint10.
            if (!finalTargetsAdded_ && !endAtWaypoint10) {
                AddFinalTargets();
                return;
            }
            distanceTravelled_ = totalPathLength_;
            reachedEnd_ = true;
            if (!DontDesable) callLater(&PassangerMove::DiableScript, 2.0);
        }
        t_ = table_.distanceToT(distanceTravelled_, &tableHint_);
    }
    // Computed even after the end is reached, so a figure standing at its last point is still
    // carried along by the liner.
    const Vec3 local = route::pointAt(local_, knots(), t_);
    const Vec3 at = Vec3(frame.toWorld * Vec4(local, 1.f));
    if (frame.sharesFrame) transform().setLocalPosition(local);
    else transform().setPosition(at);
    handleRotation(at, frame, dt);
    HandleAnimation();
    // Comes last because it may start the wait or end the walk, and both should follow this
    // frame's position and facing.
    checkWaypointEvents(at, frame, dt);
}

void PassangerMove::updateSpeed(float dt) {
    const int n = static_cast<int>(waypointSpeeds.size());
    if (n == 0) return;
    // The target is the speed of the point ahead, index k + 1, not of the one just passed.
    const int k = GetSegmentIndex();
    const float s = waypointSpeeds[static_cast<std::size_t>(std::clamp(k + 1, 0, n - 1))];
    const float p = GetSegmentProgress(k);
    // A smoothstep over the leg: 0 at its start, 0.5 halfway, 1 at its end. Halfway, with a 0.02 s
    // frame and speedLerpSpeed 3, the speed closes 0.02 * 3 * 0.5 = 3% of the gap.
    const float ease = 3.f * p * p - 2.f * p * p * p;
    // std::clamp to [0, 1] is clamp01 itself, kept in line on this per-frame path.
    const float a = std::clamp(dt * speedLerpSpeed * ease, 0.f, 1.f);
    // With the range of 0.0002 set in onCreate, offset and target differ by at most 0.0004, so a
    // new target is drawn every frame; a range above 0.001 can make targets last longer.
    if (std::abs(speedOffset_ - targetSpeedOffset_) < 0.002f)
        targetSpeedOffset_ = random().range(-speedRandomRange, speedRandomRange);
    speedOffset_ += (targetSpeedOffset_ - speedOffset_) * std::clamp(dt * speedRandomLerp, 0.f, 1.f);
    // The offset is added anew each frame, so it nudges the speed cumulatively; the clamp keeps
    // the result between standing still and maxSpeed.
    currentSpeed = clamp(currentSpeed + (s + sinktime - currentSpeed) * a + speedOffset_, 0.f, maxSpeed);
}

// ---- route ------------------------------------------------------------------------------------------------

Transform* PassangerMove::FindClosestWithTag(const std::string& tag) const {
    return FindClosestToPosition(tag, transform().position());
}

Transform* PassangerMove::FindClosestToPosition(const std::string& tag, Vec3 position) const {
    Transform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (GameObject* o : findAllWithTag(tag)) {
        const float d = distance(o->transform().position(), position);
        // The strict comparison keeps the first of several equally near objects.
        if (d < bestDistance) best = &o->transform(), bestDistance = d;
    }
    return best;
}

void PassangerMove::AddWaypoint(Transform* point) {
    if (point) waypoints_.emplace_back(point);
}

PassangerMove::LinerFrame PassangerMove::linerFrame(bool withMatrix) const {
    LinerFrame f;
    Transform* root = waypointParent.get();
    // Without a root the pose is identity and sharesFrame false, so the walker is written in world
    // space.
    if (!root) return f;
    if (withMatrix) f.toWorld = root->localToWorld();
    f.rotation = root->rotation();
    // Groups between the walker and the liner root are usually plain folders at the origin.
    f.sharesFrame = true;
    Transform* p = transform().parent();
    for (; p && p != root; p = p->parent())
        if (p->localPosition() != Vec3(0.f) || p->localRotation() != identityQuat() || p->localScale() != Vec3(1.f)) {
            f.sharesFrame = false;
            break;
        }
    // Running out of parents means the walker does not hang under the liner root, and its local
    // values are not liner-local.
    if (p != root) f.sharesFrame = false;
    return f;
}

Mat4 PassangerMove::linerToWorld() const {
    Transform* root = waypointParent.get();
    return root ? root->localToWorld() : Mat4(1.f);
}

const std::vector<route::LegKnots>& PassangerMove::knots() const {
    // The knots follow the points; they are made again only when the route or the tightness changed.
    if (knotsFor_ != local_.size() || knotsTightness_ != curveTightness || knotsVersion_ != localVersion_) {
        knots_ = route::legKnots(local_, curveTightness);
        knotsFor_ = local_.size();
        knotsTightness_ = curveTightness;
        knotsVersion_ = localVersion_;
    }
    return knots_;
}

Vec3 PassangerMove::GetSplinePositionWorld(float t) const {
    return route::worldPointAt(local_, knots(), t, linerToWorld());
}

void PassangerMove::BuildArcLengthTable() {
    totalPathLength_ = table_.build(local_, knots(), linerToWorld(), sampleCount);
    // The old hint refers to the previous table, so the search starts over.
    tableHint_ = 0;
}

float PassangerMove::DistanceToT(float distance) const { return table_.distanceToT(distance, &tableHint_); }

float PassangerMove::GetTotalPathLength() const {
    const Mat4 toWorld = linerToWorld();
    float length = 0.f;
    for (std::size_t i = 1; i < local_.size(); ++i)
        length += plat::distance(Vec3(toWorld * Vec4(local_[i - 1], 1.f)), Vec3(toWorld * Vec4(local_[i], 1.f)));
    // The floor keeps the length positive even when the points coincide.
    return std::max(length, 0.01f);
}

int PassangerMove::GetSegmentIndex() const {
    const int n = static_cast<int>(waypoints_.size());
    if (n < 2) return 0;
    // With 5 points, t = 0.6 gives 2.4, so leg 2 with progress 0.4. At t = 1 the upper bound keeps
    // the index on the last leg instead of one past it.
    return std::clamp(static_cast<int>(std::floor(t_ * static_cast<float>(n - 1))), 0, n - 2);
}

float PassangerMove::GetSegmentProgress(int segmentIndex) const {
    const int n = static_cast<int>(waypoints_.size());
    return std::clamp(t_ * static_cast<float>(std::max(n - 1, 0)) - static_cast<float>(segmentIndex), 0.f, 1.f);
}

int PassangerMove::GetWaypointIndex() const {
    const int n = static_cast<int>(waypoints_.size());
    if (n == 0) return 0;
    // The index changes midway between points: with 5 points, t = 0.6 gives 2.4 and so 2, and t =
    // 0.875 gives 3.5 and so 4.
    const double at = roundHalfEven(static_cast<double>(t_) * (n - 1));
    return std::clamp(static_cast<int>(at), 0, n - 1);
}

// ---- facing and animation ---------------------------------------------------------------------------------

void PassangerMove::HandleRotation(Vec3 worldPosition) {
    handleRotation(worldPosition, linerFrame(), time().deltaTime());
}

// The facing has an order of precedence: the last point's rotation after the end, then the wait
// rotation, then the direction to a spot 0.01 further along t.
void PassangerMove::handleRotation(Vec3 at, const LinerFrame& frame, float dt) {
    Quat target;
    Transform* wait5 = waypoint5.get();
    if (reachedEnd_) {
        Transform* last = waypoints_.empty() ? nullptr : waypoints_.back().get();
        if (!last) return; // the end point is gone: keep facing as now
        target = last->rotation();
    } else if (waiting_ && wait5) {
        // waypoint5 sets the facing for a wait at waypoint3 or waypoint4 too. Only WaitATWaypoint6
        // picks another point, and without waypoint5 the look-ahead applies.
        Transform* wait6 = waypoint6.get();
        target = (WaitATWaypoint6 && wait6 ? wait6 : wait5)->rotation();
    } else {
        const Vec3 d = route::worldPointAt(local_, knots(), std::clamp(t_ + 0.01f, 0.f, 1.f), frame.toWorld) - at;
        const float length = glm::length(d);
        if (length <= 1e-5f) return;
        const Vec3 dir = d / length;
        // A look straight up or down has no heading; an upright figure keeps its own.
        if (dir.x * dir.x + dir.z * dir.z < 1e-4f) return;
        target = lookRotation(dir, kUp);
    }
    turnTo(target, frame, dt);
}

void PassangerMove::turnTo(Quat target, const LinerFrame& frame, float dt) {
    Transform& self = transform();
    // Both forms give the world rotation, so the blend works in world space whichever way the
    // result is written back.
    const Quat current = frame.sharesFrame ? frame.rotation * self.localRotation() : self.rotation();
    // At rotationLerpSpeed 5, a 0.02 s frame covers a tenth of the remaining turn.
    const float f = dt * rotationLerpSpeed;
    // A figure that has finished turning on a still liner asks the same turn every frame: the blend and the
    // heading are pure functions of their inputs, so the last answer stands.
    TurnMemo& m = turnMemo_;
    const bool same = m.valid && m.current == current && m.target == target && m.fraction == f;
    if (!same) {
        m.current = current;
        m.target = target;
        m.fraction = f;
        // Only the heading is kept, so the figure stays upright while the liner lists.
        m.turned = route::yawOnly(slerp(current, target, f));
        m.valid = true;
    }
    if (!frame.sharesFrame) {
        // A world write makes the remembered local rotation obsolete, so it must not be used to
        // skip a later local write.
        m.localValid = false;
        self.setRotation(m.turned);
        return;
    }
    // The same turn under the same liner rotation gives the local rotation written last time: while it is
    // still in place there is nothing to write.
    if (same && m.localValid && sameBits(m.linerRotation, frame.rotation) && sameBits(m.local, self.localRotation()))
        return;
    self.setLocalRotation(glm::inverse(frame.rotation) * m.turned);
    m.linerRotation = frame.rotation;
    // Read back from the transform, so that the bitwise test above compares with the value really
    // stored.
    m.local = self.localRotation();
    m.localValid = true;
}

void PassangerMove::HandleAnimation() {
    Animator* a = animator.get();
    if (!a || waypoints_.empty()) return;
    const int i = GetWaypointIndex();
    if (forceWaypointAnim_) {
        // After a wait the next point's state is shown early. Until that point is the nearest, a
        // normal update would switch the figure back to the state of the point it is leaving.
        if (i < forcedWaypointAnimIndex_) return;
        forceWaypointAnim_ = false;
    }
    if (i == currentWaypointAnimIndex_) return;
    currentWaypointAnimIndex_ = i;
    setState(waypointAnimationStates[static_cast<std::size_t>(i)]);
}

void PassangerMove::setState(int value) {
    if (Animator* a = animator.get()) a->setInteger(waypointParam, value);
}
