// A passenger walker: walks once along a route fixed to the liner (nearest door, nearest gathering point,
// up to eight private points), then on to a final gathering point and door, and ends there: removed,
// swapped for a ragdoll, or stopped at its last private point. The route lives in the liner root's own
// space, so the walker keeps to the decks while the liner moves, lists and sinks.
#pragma once

#include "people/RouteCurve.h"
#include "platform/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace plat {
class Animator;
class AudioClip;
class Transform;
} // namespace plat

class DoorControl;

class PassangerMove : public plat::Component {
public:
    static constexpr const char* kTypeName = "PassangerMove";
    using Point = plat::Ref<plat::Transform>;

    Point waypointParent; ///< the liner root "Norvessa3"; route positions are kept in its space
    Point waypoint3, waypoint4, waypoint5, waypoint6, waypoint7, waypoint8, waypoint9, waypoint10;
    float moveSpeed = 2.f;             ///< base of the drawn point speeds and speed of the final points
    std::vector<float> waypointSpeeds; ///< target speed at each route point, world units per second
    float maxSpeed = 0.5f;             ///< upper bound of the walking speed, world units per second
    bool DontMove = false;             ///< the walk is over (or cannot go on): the frame loop stands still
    float curveTightness = 0.5f;       ///< 0..1, shapes the knot spacing of the route curve
    float rotationLerpSpeed = 5.f;     ///< facing turn rate, fraction of the remaining turn per second
    float speedLerpSpeed = 3.f;        ///< rate at which the speed follows the target speed, per second
    bool skipFirstTwoWaypoints = false;
    bool endAtWaypoint10 = false; ///< stop at waypoint10; no final targets
    int waitCompleteState = 0;    ///< animation state shown when a wait at waypoint4 begins
    bool WaitATWaypoint3 = false, WaitATWaypoint4 = false;
    float waitAtWaypoint5 = 3.f; ///< length of the one wait of the walk, game seconds
    bool WaitATWaypoint6 = false;
    float currentSpeed = 0.f; ///< world units per second along the route
    plat::Ref<plat::Animator> animator;
    std::string waypointParam = "StatusMode"; ///< the animator's integer that selects the figure's animation
    std::vector<int> waypointAnimationStates{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    int sampleCount = 100; ///< samples of the arc-length table (at least 2 are used)
    Point MAINman;         ///< the walker's own root
    bool inFinalSequence = false;
    int finalAnimationState = 1;
    float finalSlowdownSpeed = 0.1f; ///< rate at which the speed eases to 0 in the final sequence, per second
    std::string finalGatherTag = "gather";
    std::string finalDoorTag = "Doors";
    float speedRandomRange = 0.02f; ///< bound of the random speed offset, world units per second
    float speedRandomLerp = 1.5f;   ///< rate at which the offset follows its target, per second
    bool DontDesable = false;       ///< stays switched on after the end
    bool CustomDoor = false;        ///< start (and end) at CustomdoorStart and CustomgatherStart
    Point CustomdoorStart, CustomgatherStart;
    bool startAtRandomWaypoint = false;
    bool keepForwardDirection = true;
    bool useRagdoll = false;
    plat::Ref<plat::GameObject> ragdollTemplate;
    float sinktime = 0.f; ///< urgency added to every target speed, world units per second
    std::vector<std::shared_ptr<plat::AudioClip>> RandomChattersound;

    NV_FIELDS(waypointParent, waypoint3, waypoint4, waypoint5, waypoint6, waypoint7, waypoint8, waypoint9, waypoint10,
              moveSpeed, waypointSpeeds, maxSpeed, DontMove, curveTightness, rotationLerpSpeed, speedLerpSpeed,
              skipFirstTwoWaypoints, endAtWaypoint10, waitCompleteState, WaitATWaypoint3, WaitATWaypoint4,
              waitAtWaypoint5, WaitATWaypoint6, currentSpeed, animator, waypointParam, waypointAnimationStates,
              sampleCount, MAINman, inFinalSequence, finalAnimationState, finalSlowdownSpeed, finalGatherTag,
              finalDoorTag, speedRandomRange, speedRandomLerp, DontDesable, CustomDoor, CustomdoorStart,
              CustomgatherStart, startAtRandomWaypoint, keepForwardDirection, useRagdoll, ragdollTemplate, sinktime,
              RandomChattersound)
    NV_OPS(DiableScript, Waitasec, SpawnRagdoll, FinalSequence)

    // ---- route ------------------------------------------------------------------------------------------
    /// The nearest active object tagged `tag` to the walker's current world position, or nullptr.
    plat::Transform* FindClosestWithTag(const std::string& tag) const;
    /// The nearest active object tagged `tag` to `position`, or nullptr.
    plat::Transform* FindClosestToPosition(const std::string& tag, plat::Vec3 position) const;
    /// Appends a point to the route unless it is unset.
    void AddWaypoint(plat::Transform* point);
    /// World position of the route at t in [0, 1], through the liner root's current transform.
    plat::Vec3 GetSplinePositionWorld(float t) const;
    /// Samples the route into the arc-length table; `totalPathLength` takes the table's length.
    void BuildArcLengthTable();
    /// The route parameter at a distance walked (1 past the end).
    float DistanceToT(float distance) const;
    /// The sum of straight world distances between consecutive route points, at least 0.01.
    float GetTotalPathLength() const;
    int GetSegmentIndex() const;
    float GetSegmentProgress(int segmentIndex) const;
    /// The nearest route index to the current parameter (halves to even).
    int GetWaypointIndex() const;
    /// Turns toward the look-ahead (or the wait or end point's rotation), keeping the figure upright.
    void HandleRotation(plat::Vec3 worldPosition);
    /// Writes the state of the nearest route point to the animator when it changes.
    void HandleAnimation();

    // ---- stops, final leg and end -----------------------------------------------------------------------
    void HandleWaiting();
    void CheckWaypointEvents();
    /// Appends the final gathering point and door and re-samples the route.
    void AddFinalTargets();
    /// Removes the walker's private route points and switches it off (2 s after the end).
    void DiableScript();
    void Waitasec();
    /// Replaces the walker by a copy of `ragdollTemplate` that wears its mesh, materials and bones.
    void SpawnRagdoll();
    /// Ends the walk where the walker stands (a people holder took it).
    void FinalSequence();
    /// Waits a frame, then drops destroyed and private points from the route.
    plat::Sequence CleanupNextFrame();
    void DestroyUnusedWaypoints();

    // ---- read by tests and the scene's other parts ------------------------------------------------------
    const std::vector<plat::Ref<plat::Transform>>& waypoints() const { return waypoints_; }
    const std::vector<plat::Vec3>& waypointLocalPositions() const { return local_; }
    float t() const { return t_; }
    float distanceTravelled() const { return distanceTravelled_; }
    float totalPathLength() const { return totalPathLength_; }
    bool reachedEnd() const { return reachedEnd_; }
    bool waiting() const { return waiting_; }
    bool finalTargetsAdded() const { return finalTargetsAdded_; }
    /// Removed by the people level at set-up (its object goes at the end of the frame).
    bool thinned() const { return thinned_; }

protected:
    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDestroy() override;

private:
    // Set-up steps.
    bool thinnedOut();
    bool takeLinerRoot();
    void adoptPrivatePoints();
    void buildRoute();
    void trimRoute();
    void hideMarkers();
    void padPointLists();
    void storeLocalPositions();
    // First-frame steps.
    void placeAtRandomPoint();
    void placeAtStart();
    void drawUrgency();
    // Frame steps.
    void updateSpeed(float dt);
    /// The liner root's pose this frame (its matrix only when asked for), and whether the walker's parents up to it add nothing to it (then
    /// the walker's own local values are liner-local and are written directly).
    struct LinerFrame {
        plat::Mat4 toWorld{1.f};
        plat::Quat rotation{1.f, 0.f, 0.f, 0.f};
        bool sharesFrame = false;
    };
    LinerFrame linerFrame(bool withMatrix = true) const;
    plat::Mat4 linerToWorld() const;
    const std::vector<route::LegKnots>& knots() const;
    void handleRotation(plat::Vec3 at, const LinerFrame& frame, float dt);
    void turnTo(plat::Quat target, const LinerFrame& frame, float dt);
    // Stops and end.
    void checkWaypointEvents(plat::Vec3 at, const LinerFrame& frame, float dt);
    plat::Transform* waitPoint() const;
    void startWait(plat::Transform* point);
    void endOfWalk(float dt);
    void appendFinalPoint(plat::Transform* point);
    void startCleanup();
    bool isSharedPoint(const plat::Transform* point) const;
    void destroyPrivatePoints();
    void removeRouteEntry(std::size_t i);
    void playChatter(float minVolume, float maxVolume);
    bool linerSinking() const;
    void setState(int value);

    std::vector<plat::Ref<plat::Transform>> waypoints_;
    std::vector<plat::Vec3> local_; // waypointLocalPositions
    unsigned localVersion_ = 0;     // bumped at every change of local_
    mutable std::vector<route::LegKnots> knots_;
    mutable std::size_t knotsFor_ = 0;
    mutable float knotsTightness_ = -1.f;
    mutable unsigned knotsVersion_ = ~0u;
    float t_ = 0.f;
    bool waiting_ = false;
    float waitTimer_ = 0.f;
    bool hasWaitedAt5_ = false;
    bool reachedEnd_ = false;
    int currentWaypointAnimIndex_ = -1;
    bool forceWaypointAnim_ = false;
    int forcedWaypointAnimIndex_ = -1;
    float totalPathLength_ = 0.f;
    float distanceTravelled_ = 0.f;
    route::ArcLengthTable table_;
    mutable std::size_t tableHint_ = 0;
    float speedOffset_ = 0.f;
    float targetSpeedOffset_ = 0.f;
    bool finalTargetsAdded_ = false;
    plat::Ref<DoorControl> startDoorControl_;
    bool cleanupDone_ = false;
    bool ragdollScheduled_ = false;
    bool setUp_ = false;
    bool thinned_ = false;
    struct TurnMemo {
        plat::Quat current{1.f, 0.f, 0.f, 0.f}, target{1.f, 0.f, 0.f, 0.f}, turned{1.f, 0.f, 0.f, 0.f};
        float fraction = 0.f;
        bool valid = false;
        // The liner rotation of the last local write and the local rotation it left.
        plat::Quat linerRotation{1.f, 0.f, 0.f, 0.f}, local{1.f, 0.f, 0.f, 0.f};
        bool localValid = false;
    };
    TurnMemo turnMemo_; // the last facing turn asked and its answer
};
