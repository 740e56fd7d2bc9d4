// Lifeboat crew and boarding walker: set-up, the frame loop, facing, animation and the end of the walk.
#include "people/SmartCurvedMover.h"

#include "gameflow/SettingsKeys.h"
#include "people/WalkerSetup.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Renderable.h"
#include "platform/Settings.h"
#include "platform/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace plat;

namespace {
// A single NaN or infinite component is enough to reject the position before it reaches the
// transform.
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
/// A direction whose heading is defined: not (nearly) zero and not (nearly) straight up or down.
bool hasHeading(Vec3 d) { return d.x * d.x + d.z * d.z > 1e-8f && glm::dot(d, d) > 1e-10f; }
} // namespace

// ---- set-up -----------------------------------------------------------------------------------------------

void SmartCurvedMover::onCreate() {
    // An early return here leaves local_ empty, which makes onFrame do nothing.
    if (thinnedOut()) return;
    Once = true;
    if (!takeLinerRoot()) return;
    // The private points join the liner root before the route is built, so they move with the
    // liner as the stored positions do.
    for (Point* p : {&waypoint3, &waypoint4, &waypoint5})
        if (Transform* t = p->get()) t->setParent(waypointParent.get(), true);
    buildRoute();
    // placeAtStart reads the first two points and the route needs at least one leg, so a shorter
    // route switches the walker off here.
    if (waypoints_.size() < 2) {
        setEnabled(false);
        return;
    }
    storeLocalPositions();
    hideMarkers();
    placeAtStart();
    // The walk begins at full speed; the easing in advance only shows when moveSpeed or
    // currentSpeed changes later.
    currentSpeed = moveSpeed;
    // Missing entries are filled with state 1; extra ones are kept.
    if (waypointAnimationStates.size() < waypoints_.size()) waypointAnimationStates.resize(waypoints_.size(), 1);
    // Needs local_ filled by storeLocalPositions. The length is measured once here and then
    // divides every step in advance.
    totalPathLength_ = GetTotalPathLength();
}

bool SmartCurvedMover::thinnedOut() { return people::thinOut(*this, DontMove); }

bool SmartCurvedMover::takeLinerRoot() {
    GameObject* liner = people::linerRoot(*this, DontMove);
    if (!liner) return false;
    waypointParent = liner->transform();
    return true;
}

void SmartCurvedMover::buildRoute() {
    waypoints_.clear();
    // The order of these calls is the order of the walk. A tag without objects or an unset point
    // is skipped and later points move up: without a "gather" object, waypoint3 becomes index 1
    // and uses the second animation state.
    AddWaypoint(FindClosestWithTag("Doors"));
    AddWaypoint(FindClosestWithTag("gather"));
    for (Point* p : {&waypoint3, &waypoint4, &waypoint5}) AddWaypoint(p->get());
}

void SmartCurvedMover::storeLocalPositions() {
    local_.clear();
    // Positions are frozen relative to the liner root, so moving a marker afterwards does not
    // alter the route, while moving the root carries all of it along.
    const Mat4 toLocal = glm::inverse(linerToWorld());
    for (auto& p : waypoints_) local_.push_back(Vec3(toLocal * Vec4(p->position(), 1.f)));
}

void SmartCurvedMover::hideMarkers() {
    for (auto& p : waypoints_)
        if (auto* r = p->gameObject().getComponent<Renderable>()) r->setEnabled(false);
}

void SmartCurvedMover::placeAtStart() {
    const Vec3 from = waypoints_[0]->position();
    transform().setPosition(from);
    const Vec3 d = waypoints_[1]->position() - from;
    // Coincident or stacked points give no heading to look along: keep the figure's own.
    if (hasHeading(d)) transform().setRotation(lookRotation(glm::normalize(d), kUp));
}

// ---- route ------------------------------------------------------------------------------------------------

Transform* SmartCurvedMover::FindClosestWithTag(const std::string& tag) const {
    Transform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    const Vec3 here = transform().position();
    for (GameObject* o : findAllWithTag(tag)) {
        const float d = distance(o->transform().position(), here);
        // The strict comparison keeps the first of equally near objects; with no objects the
        // result stays null.
        if (d < bestDistance) best = &o->transform(), bestDistance = d;
    }
    return best;
}

void SmartCurvedMover::AddWaypoint(Transform* point) {
    if (point) waypoints_.emplace_back(point);
}

Mat4 SmartCurvedMover::linerToWorld() const {
    Transform* root = waypointParent.get();
    // Without a root the identity is used, so the stored positions are then read as world
    // positions.
    return root ? root->localToWorld() : Mat4(1.f);
}

const std::vector<route::LegKnots>& SmartCurvedMover::knots() const {
    // The cache is keyed on point count and tightness, not on the positions. Its initial key, -1
    // and the largest size, forces a build on first use; code that edits local_ in place must
    // invalidate it.
    if (knotsFor_ != local_.size() || knotsTightness_ != curveTightness) {
        knots_ = route::legKnots(local_, curveTightness);
        knotsFor_ = local_.size();
        knotsTightness_ = curveTightness;
    }
    return knots_;
}

Vec3 SmartCurvedMover::GetSplinePositionWorld(float t) const {
    return route::worldPointAt(local_, knots(), t, linerToWorld());
}

float SmartCurvedMover::GetTotalPathLength() const {
    const Mat4 toWorld = linerToWorld();
    // Summing straight distances is enough because the curve's clamped blends never leave the
    // straight legs.
    float length = 0.f;
    for (std::size_t i = 1; i < local_.size(); ++i)
        length += distance(Vec3(toWorld * Vec4(local_[i - 1], 1.f)), Vec3(toWorld * Vec4(local_[i], 1.f)));
    // A route that is not a number walks at the shortest length, so that the parameter stays a number.
    return length >= 0.01f ? length : 0.01f;
}

void SmartCurvedMover::RemoveWaypointAt(std::size_t i) {
    if (i >= waypoints_.size()) return;
    // The three lists are matched by index, so an entry must leave all of them together. The
    // changed count also makes knots() rebuild.
    waypoints_.erase(waypoints_.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < local_.size()) local_.erase(local_.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < waypointAnimationStates.size())
        waypointAnimationStates.erase(waypointAnimationStates.begin() + static_cast<std::ptrdiff_t>(i));
}

// ---- the frame loop ---------------------------------------------------------------------------------------

void SmartCurvedMover::onFrame() {
    if (DontMove || local_.size() < 2) return;
    const float dt = time().deltaTime();
    advance(dt);
    // Evaluated every frame even if t_ has not changed, because the liner root may have moved.
    const Vec3 at = GetSplinePositionWorld(clamp01(t_));
    if (!finite(at)) return; // a degenerate route: keep the last pose
    transform().setPosition(at);
    face(at, dt);
    HandleAnimation();
}

void SmartCurvedMover::advance(float dt) {
    // Closes a fraction of the gap to moveSpeed: 6% with a dt of 0.02 and a rate of 3. The clamp
    // stops a long frame from overshooting.
    currentSpeed += (moveSpeed - currentSpeed) * clamp01(dt * speedLerpSpeed);
    // Turns distance into a share of the route: speed 2 on a length of 10 with a dt of 0.02 adds
    // 0.004. As each leg spans the same range of t, long legs are walked faster than short ones.
    const float step = dt * currentSpeed / totalPathLength_;
    t_ += reverse_ ? -step : step;
    if (goBack) {
        if (t_ > 1.f) t_ = 1.f, reverse_ = true, flipped_ = false;
        else if (t_ < 0.f) t_ = 0.f, reverse_ = false, flipped_ = false;
        return;
    }
    t_ = std::clamp(t_, 0.f, 1.f);
    // Once lets the end be handled a single time, although t_ stays above this threshold in later
    // frames.
    if (t_ >= 0.999f && Once) {
        Once = false;
        currentSpeed = 0.f;
        // The delay leaves the frame loop running, so the walker can finish turning to the end
        // point's rotation.
        if (!DontDisable) callLater(&SmartCurvedMover::ScriptDis, 2.0);
    }
}

// Separates three cases: a rotation to take (true), standing at an end whose point is destroyed
// (false, atEnd set), and being under way (false, atEnd clear). The last tells face to look along
// the route.
bool SmartCurvedMover::endRotation(Quat& out, bool& atEnd) const {
    atEnd = false;
    const Point* end = nullptr;
    if (reverse_ && approximately(t_, 0.f)) end = &waypoints_.front();
    else if (!reverse_ && approximately(t_, 1.f)) end = &waypoints_.back();
    if (!end) return false;
    atEnd = true;
    const Transform* point = end->get();
    if (!point) return false; // the end point is gone: keep facing as now
    out = point->rotation();
    return true;
}

void SmartCurvedMover::face(Vec3 at, float dt) {
    Transform& self = transform();
    const Quat current = self.rotation();
    Quat target = current;
    bool atEnd = false;
    Quat endTarget;
    if (endRotation(endTarget, atEnd)) {
        target = endTarget;
        if (goBack && !flipped_) flipTargetRotation_ = endTarget, flipping_ = flipped_ = true;
    } else if (!atEnd) {
        // Looks at a point 0.01 of the route ahead in the walking direction. Beside an end the
        // clamp can make it coincide with the current position; the direction is then zero and the
        // facing is kept.
        const Vec3 q = GetSplinePositionWorld(clamp01(reverse_ ? t_ - 0.01f : t_ + 0.01f));
        const Vec3 d = normalizedOrZero(q - at);
        // A look straight up or down has no heading; the walker keeps its own.
        if (glm::dot(d, d) > 1e-4f && hasHeading(d)) target = lookRotation(d, kUp);
    }
    Quat r;
    if (flipping_) {
        // While flipping, the turn aims at the stored rotation and ignores the route direction
        // until it is reached.
        r = slerp(current, flipTargetRotation_, dt * rotationLerpSpeed);
        // Slerp by a fraction only approaches its goal, so a small remainder is snapped to end the
        // flip. The absolute value is needed because a quaternion and its negative are the same
        // rotation.
        if (angleBetween(r, flipTargetRotation_) < 0.1f || std::abs(glm::dot(r, flipTargetRotation_)) > 0.999999f) {
            flipping_ = false;
            r = flipTargetRotation_;
        }
    } else {
        r = slerp(current, target, dt * rotationLerpSpeed);
    }
    const Vec3 own = eulerFromQuat(current);
    // Only the yaw is taken from the turn. Pitch and roll stay the walker's own, so a tilted end
    // point does not tilt the figure.
    self.setRotation(quatFromEuler({own.x, eulerFromQuat(r).y, own.z}));
}

void SmartCurvedMover::HandleAnimation() {
    Animator* a = animator.get();
    if (!a) return;
    // A walker told to stand still plays its walk at the slowest pace rather than dividing by zero.
    animSpeed = moveSpeed == 0.f ? 0.2f : std::clamp(currentSpeed / moveSpeed, 0.2f, 1.2f);
    a->speed = animSpeed;
    const int m = static_cast<int>(local_.size()) - 1;
    if (m < 0) return;
    const float tc = clamp01(t_);
    // The index of the last point passed: five points at t = 0.6 give floor(2.4) = 2, the third
    // animation state.
    const int f = std::clamp(static_cast<int>(std::floor(tc * static_cast<float>(m))), 0, m);
    int index;
    // On the way back the index counts from the far end: with five points, t = 0.9 gives 4 - 3 =
    // 1. Within 0.005 of the start it becomes 0.
    if (reverse_) index = t_ < 0.005f ? 0 : m - f;
    else index = t_ > 0.995f ? m : f;
    // The animator parameter is written only when the index changes; the initial -1 guarantees a
    // first write.
    if (index == currentWaypointAnimIndex_) return;
    currentWaypointAnimIndex_ = index;
    if (static_cast<std::size_t>(index) < waypointAnimationStates.size())
        a->setInteger(waypointParam, waypointAnimationStates[static_cast<std::size_t>(index)]);
}

// ---- end of a one-way walk --------------------------------------------------------------------------------

void SmartCurvedMover::ScriptDis() {
    // A walker put away meanwhile (a boarder hidden with its boat) runs no routine: it cleans up at once.
    if (!gameObject().activeInHierarchy()) {
        DestroyUnusedWaypoints();
        setEnabled(false);
        return;
    }
    startSequence(&SmartCurvedMover::CleanupAndDisable);
}

Sequence SmartCurvedMover::CleanupAndDisable() {
    // The wait puts the clean-up in a later frame than the call that started it.
    co_await NextFrame{};
    DestroyUnusedWaypoints();
    setEnabled(false);
}

void SmartCurvedMover::DestroyUnusedWaypoints() {
    // An empty sound list must be ruled out before the index is drawn from its size.
    if (random().range(1, 5) == 2 && !RandomChattersound.empty()) {
        const auto& clip = RandomChattersound[static_cast<std::size_t>(
            random().range(0, static_cast<int>(RandomChattersound.size())))];
        audio().playClipAtPoint(clip, transform().position(), random().range(0.12f, 0.14f));
    }
    // Only this walker's own points are destroyed. The door and gathering points were found by tag
    // and other walkers may use them. The entries left in waypoints_ then refer to destroyed
    // points, which is why endRotation checks for null; the route itself reads local_.
    for (Point* p : {&waypoint3, &waypoint4, &waypoint5})
        if (Transform* t = p->get()) destroy(&t->gameObject());
}
