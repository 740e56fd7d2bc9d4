// The menu's carousel.
#include "gameflow/WayPointMover.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"

#include <algorithm>

using namespace plat;

// Eases this object's transform from waypoint to waypoint and keeps active only the entry of
// waypointObjects whose index equals currentIndex. The public operations just pick an index;
// moveTo() records both end positions and raises moving, and onFrame() advances t until arrival.
// After the start, currentIndex changes only on arrival, so the old panel stays up during a move,
// and requests made meanwhile are dropped. With no waypoints the component switches itself off.
void WayPointMover::onStart() {
    if (points.empty()) {
        log().error("No waypoints assigned!");
        setEnabled(false);
        return;
    }
    // Needs at least one waypoint: with none the upper bound would be -1, below the lower one,
    // hence the early return above.
    startIndex = std::clamp(startIndex, 0, count() - 1);
    currentIndex = startIndex;
    if (waypointObjects.size() != points.size())
        log().error("WayPointMover: " + std::to_string(points.size()) + " waypoints but " +
                    std::to_string(waypointObjects.size()) + " waypoint objects");
    if (Transform* p = points[static_cast<std::size_t>(currentIndex)].get()) transform().setPosition(p->position());
    updateWaypointObjects();
}

void WayPointMover::onFrame() {
    if (!moving) return;
    // A move of no length (or a frozen menu) arrives at once.
    t = moveDuration > 0.f ? t + time().deltaTime() / moveDuration : 1.f;
    if (t >= 1.f) {
        // Sets the exact end position, since t can step past 1 in the last frame.
        transform().setPosition(targetPos);
        moving = false;
        currentIndex = targetIndex;
        updateWaypointObjects();
        return;
    }
    // Ease-out, fast at first and slowing to the stop: at t = 0.5 the move has covered 1 - 0.25 =
    // 0.75 of the way.
    const float e = clamp01(1.f - (1.f - t) * (1.f - t));
    transform().setPosition(startPos + (targetPos - startPos) * e);
}

void WayPointMover::MoveNext() {
    if (moving || points.empty()) return;
    direction = 1;
    moveTo((currentIndex + 1) % count());
}

void WayPointMover::MovePrevious() {
    if (moving || points.empty()) return;
    direction = -1;
    // Adding count() keeps the remainder from going negative: from 0 with 4 waypoints, (0 + 4 - 1)
    // % 4 = 3.
    moveTo((currentIndex + count() - 1) % count());
}

void WayPointMover::PingPongNext() {
    if (moving || points.empty()) return;
    int next = currentIndex + direction;
    if (next < 0 || next > count() - 1) {
        // With 4 waypoints, resting on 3 and going up, next is 4; the direction flips to -1 and
        // next becomes 2.
        direction = -direction;
        next = currentIndex + direction;
    }
    // With a single waypoint both directions leave the range; the clamp then gives 0, the current
    // index, and moveTo() does nothing.
    moveTo(std::clamp(next, 0, count() - 1));
}

void WayPointMover::moveTo(int index) {
    if (index == currentIndex) return;
    Transform* target = points[static_cast<std::size_t>(index)].get();
    if (!target) {
        log().warning("WayPointMover: waypoint " + std::to_string(index) + " is gone; the move is skipped");
        return;
    }
    targetIndex = index;
    startPos = transform().position();
    targetPos = target->position();
    t = 0.f;
    moving = true;
}

void WayPointMover::updateWaypointObjects() {
    for (std::size_t i = 0; i < waypointObjects.size(); ++i) {
        GameObject* o = waypointObjects[i].get();
        if (!o) continue;
        o->setActive(static_cast<int>(i) == currentIndex);
        if (GameObject* lights = DeckLightsOnOFFbutton.get()) lights->setActive(currentIndex != 2);
    }
}
