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
    plat::Quat turned(plat::Quat current, plat::Vec3 direction, float fraction);
    /// Writes the world rotation unless the same write was the last one and nothing it depends on changed.
    void face(plat::Transform& self, plat::Quat rotation);

    std::size_t step_ = 0; // the path step found last frame, where the next search starts
    struct TurnMemo {
        plat::Vec3 direction{0.f};
        plat::Quat heading{1.f, 0.f, 0.f, 0.f}, current{1.f, 0.f, 0.f, 0.f}, turned{1.f, 0.f, 0.f, 0.f};
        float fraction = 0.f;
        bool valid = false, turnValid = false;
    };
    TurnMemo turnMemo_; // the last heading and turn asked and their answers
    struct WriteMemo {
        plat::Quat rotation{1.f, 0.f, 0.f, 0.f}, parentRotation{1.f, 0.f, 0.f, 0.f}, local{1.f, 0.f, 0.f, 0.f};
        bool underParent = false, valid = false;
    };
    WriteMemo writeMemo_; // the last rotation written, the parent rotation then and the local rotation it left
};
