// The race and voyage tracker of the liner scenes. Only what the sinking and the day/night look touch exists
// yet: its switched-on state and its day flag.
#pragma once

#include "platform/Component.h"

class IcebergMaterialDistanceFade : public plat::Component {
public:
    static constexpr const char* kTypeName = "IcebergMaterialDistanceFade";

    bool DN = false; ///< the day look is shown (written by the day/night controller)
    plat::Ref<plat::Transform> referenceTransform;  ///< the ship that is tracked
    plat::Ref<plat::Transform> referenceTransform2; ///< the rescue ship

    static void describe(plat::ClassBuilder<IcebergMaterialDistanceFade>& c) {
        c.field("DN", &IcebergMaterialDistanceFade::DN)
            .field("referenceTransform", &IcebergMaterialDistanceFade::referenceTransform)
            .field("referenceTransform2", &IcebergMaterialDistanceFade::referenceTransform2)
            .op("ResetTimer", &IcebergMaterialDistanceFade::ResetTimer);
    }

    /// Makes the next frame run a distance check (not built yet: does nothing).
    void ResetTimer() {}
};
