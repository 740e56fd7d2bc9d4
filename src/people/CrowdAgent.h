// A simple crowd figure that walks once along a fixed AgentPath at a steady speed and stands at its end.
#pragma once

#include "platform/Component.h"

#include <cstddef>

class AgentPath;

class CrowdAgent : public plat::Component {
public:
    static constexpr const char* kTypeName = "CrowdAgent";

    plat::Ref<AgentPath> path;
    float speed = 1.f;         ///< world units per second
    float distance = 0.f;      ///< walked so far, world units
    float rotationSpeed = 5.f; ///< turn rate, fraction of the remaining turn per second

    NV_FIELDS(path, speed, distance, rotationSpeed)

protected:
    void onStart() override;
    void onFrame() override;

private:
    std::size_t step_ = 0; // the path step found last frame, where the next search starts
};
