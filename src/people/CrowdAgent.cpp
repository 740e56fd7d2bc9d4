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
    transform().setPosition(p->GetPosition(distance));
    const Vec3 d = p->GetDirection(distance);
    if (glm::dot(d, d) > 1e-4f)
        transform().setRotation(slerp(transform().rotation(), lookRotation(d, kUp), dt * rotationSpeed));
}
