// A lifeboat crew member or boarder: walks from the nearest door through the nearest gathering point and
// up to three private points to the boat, at an even pace per leg, and (for the crew) back and forth
// when told to. The route lives in the liner root's own space, so it rides along as the liner sinks.
#pragma once

#include "people/RouteCurve.h"
#include "platform/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace plat {
class Animator;
class AudioClip;
} // namespace plat

class SmartCurvedMover : public plat::Component {
public:
    static constexpr const char* kTypeName = "SmartCurvedMover";
    using Point = plat::Ref<plat::Transform>;

    Point waypointParent; ///< the liner root "Norvessa3"; route positions are kept in its space
    Point waypoint3, waypoint4, waypoint5;
    float moveSpeed = 2.f;         ///< target speed, world units per second
    bool goBack = false;           ///< walk the route back and forth
    bool DontMove = false;         ///< stand at the first route point
    float curveTightness = 0.5f;   ///< 0..1, shapes the knot spacing of the route curve
    float rotationLerpSpeed = 5.f; ///< facing turn rate, fraction of the remaining turn per second
    float speedLerpSpeed = 3.f;    ///< rate at which the speed follows moveSpeed, per second
    float currentSpeed = 0.f;      ///< world units per second
    plat::Ref<plat::Animator> animator;
    float animSpeed = 0.f; ///< playback speed last given to the animator
    std::string waypointParam = "StatusMode";
    std::vector<int> waypointAnimationStates{1, 2, 3, 4, 5};
    bool Once = true;         ///< the one-way end has not been reached yet
    bool DontDisable = false; ///< stays switched on at the end of a one-way walk
    std::vector<std::shared_ptr<plat::AudioClip>> RandomChattersound;

    NV_FIELDS(waypointParent, waypoint3, waypoint4, waypoint5, moveSpeed, goBack, DontMove, curveTightness,
              rotationLerpSpeed, speedLerpSpeed, currentSpeed, animator, animSpeed, waypointParam,
              waypointAnimationStates, Once, DontDisable, RandomChattersound)
    NV_OPS(ScriptDis)

    /// The nearest active object tagged `tag` to the walker, or nullptr.
    plat::Transform* FindClosestWithTag(const std::string& tag) const;
    /// Appends a point to the route unless it is unset.
    void AddWaypoint(plat::Transform* point);
    /// World position of the route at t in [0, 1], through the liner root's current transform.
    plat::Vec3 GetSplinePositionWorld(float t) const;
    /// The sum of straight world distances between consecutive route points, at least 0.01.
    float GetTotalPathLength() const;
    /// Writes the playback speed and the state of the route point last passed to the animator.
    void HandleAnimation();
    /// Removes entry i of the route lists.
    void RemoveWaypointAt(std::size_t i);
    /// Starts the end of a one-way walk: a frame later the private points go and the walker switches off.
    void ScriptDis();
    plat::Sequence CleanupAndDisable();
    void DestroyUnusedWaypoints();

    // ---- read by tests --------------------------------------------------------------------------------
    const std::vector<Point>& waypoints() const { return waypoints_; }
    float t() const { return t_; }
    bool reverse() const { return reverse_; }
    bool flipping() const { return flipping_; }
    float totalPathLength() const { return totalPathLength_; }

protected:
    void onCreate() override;
    void onFrame() override;

private:
    bool thinnedOut();
    bool takeLinerRoot();
    void buildRoute();
    void storeLocalPositions();
    void hideMarkers();
    void placeAtStart();
    void advance(float dt);
    void face(plat::Vec3 at, float dt);
    /// The rotation of the route's end point the walker stands at, when it stands at one; false elsewhere.
    bool endRotation(plat::Quat& out, bool& atEnd) const;
    plat::Mat4 linerToWorld() const;
    const std::vector<route::LegKnots>& knots() const;

    std::vector<Point> waypoints_;
    std::vector<plat::Vec3> local_; // waypointLocalPositions
    mutable std::vector<route::LegKnots> knots_;
    mutable float knotsTightness_ = -1.f;
    mutable std::size_t knotsFor_ = ~std::size_t{0};
    float t_ = 0.f;
    bool reverse_ = false;
    bool flipped_ = false;
    plat::Quat flipTargetRotation_{1.f, 0.f, 0.f, 0.f};
    bool flipping_ = false;
    int currentWaypointAnimIndex_ = -1;
    float totalPathLength_ = 0.01f;
};
