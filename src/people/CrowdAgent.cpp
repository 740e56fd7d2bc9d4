// Walking a crowd agent along its path.
#include "people/CrowdAgent.h"

#include "people/AgentPath.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

#include <algorithm>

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
    if (glm::dot(d, d) > 1e-4f) self.setRotation(slerp(self.rotation(), lookRotation(d, kUp), dt * rotationSpeed));
}
