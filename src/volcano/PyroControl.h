// A pyroclastic-flow spawner that scene or animation events fire: each call sends one flow from its spot.
#pragma once

#include "platform/Component.h"

class PyroControl : public plat::Component {
public:
    static constexpr const char* kTypeName = "PyroControl";

    /// The component's own transform, taken before the first frame; the flow starts at its pose.
    plat::Ref<plat::Transform> T;
    /// The flow template.
    plat::Ref<plat::GameObject> PE;

    NV_FIELDS(T, PE)
    NV_OPS(SpawnNewPyro)

    /// Copies PE at T's position and rotation.
    void SpawnNewPyro();

protected:
    void onStart() override;
};
