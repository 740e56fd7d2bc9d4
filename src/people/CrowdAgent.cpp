// Walking a crowd agent along its path.
#include "people/CrowdAgent.h"

#include "people/AgentPath.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

#include <algorithm>
#include <cstring>

using namespace plat;

void CrowdAgent::onStart() {
    if (AgentPath* p = path.get()) p->Build();
}

void CrowdAgent::onFrame() {
    const AgentPath* p = path.get();
    if (!p || p->positions.empty()) return; // no path to walk: stand still
    const float dt = time().deltaTime();
    distance = std::min(distance + speed * dt, p->totalLength);
    const std::size_t step = p->stepAt(distance, &step_);
    Transform& self = transform();
    self.setPosition(p->positionAtStep(distance, step));
    const Vec3 d = p->directionAtStep(step);
    if (glm::dot(d, d) > 1e-4f) self.setRotation(turned(self.rotation(), d, dt * rotationSpeed));
}

namespace {
template <class T> bool sameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }
} // namespace

Quat CrowdAgent::turned(Quat current, Vec3 direction, float fraction) {
    // An agent standing at its end on a liner that does not turn asks the same turn frame after frame: the
    // heading and the blend are pure functions of their inputs, so the last answers stand.
    TurnMemo& m = turnMemo_;
    if (!m.valid || !sameBits(m.direction, direction)) {
        m.direction = direction;
        m.heading = lookRotation(direction, kUp);
        m.valid = true;
        m.turnValid = false;
    }
    if (!m.turnValid || !sameBits(m.current, current) || !sameBits(m.fraction, fraction)) {
        m.current = current;
        m.fraction = fraction;
        m.turned = slerp(current, m.heading, fraction);
        m.turnValid = true;
    }
    return m.turned;
}
