// The menu's carousel: eases the menu's view between waypoints and shows only the panel of the waypoint it
// rests on.
#pragma once

#include "platform/Component.h"

#include <vector>

class WayPointMover : public plat::Component {
public:
    static constexpr const char* kTypeName = "WayPointMover";

    int startIndex = 0;                                       ///< the waypoint to start on
    std::vector<plat::Ref<plat::Transform>> points;           ///< the waypoints
    std::vector<plat::Ref<plat::GameObject>> waypointObjects; ///< one panel per waypoint
    plat::Ref<plat::GameObject> DeckLightsOnOFFbutton;        ///< hidden while resting on waypoint 2 (optional)
    float moveDuration = 3.f;                                 ///< game seconds of one move

    NV_FIELDS(startIndex, points, waypointObjects, DeckLightsOnOFFbutton, moveDuration)
    NV_OPS(MoveNext, MovePrevious, PingPongNext)

    /// Moves to the next waypoint, after the last to the first.
    void MoveNext();
    /// Moves to the previous waypoint, before the first to the last.
    void MovePrevious();
    /// Moves on in the current direction, turning at either end.
    void PingPongNext();

    /// The waypoint it rests on.
    int currentWaypoint() const { return currentIndex; }
    bool isMoving() const { return moving; }

protected:
    void onStart() override;
    void onFrame() override;

private:
    int count() const { return static_cast<int>(points.size()); }
    void moveTo(int index);
    void updateWaypointObjects();

    int currentIndex = 0;
    int targetIndex = 1;
    float t = 0.f;
    bool moving = false;
    plat::Vec3 startPos{0.f};
    plat::Vec3 targetPos{0.f};
    int direction = 1;
};
