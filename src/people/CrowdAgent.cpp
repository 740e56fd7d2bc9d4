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
    if (glm::dot(d, d) > 1e-4f) face(self, turned(self.rotation(), d, dt * rotationSpeed));
}

namespace {
template <class T> bool sameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }
} // namespace

void CrowdAgent::face(Transform& self, Quat rotation) {
    // The same rotation under the same parent rotation makes the local rotation written last time: while that
    // is still in place, the write would change nothing.
    const Transform* parent = self.parent();
    const Quat parentRotation = parent ? parent->rotation() : identityQuat();
    WriteMemo& w = writeMemo_;
    if (w.valid && w.underParent == (parent != nullptr) && sameBits(w.rotation, rotation) &&
        sameBits(w.parentRotation, parentRotation) && sameBits(w.local, self.localRotation()))
        return;
    self.setRotation(rotation);
    w.rotation = rotation;
    w.parentRotation = parentRotation;
    w.local = self.localRotation();
    w.underParent = parent != nullptr;
    w.valid = true;
}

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
