// Leaves its parent before its first frame and is removed later; the cloud-shadow variant leaves a moment
// later and stays.
#pragma once

#include "platform/Component.h"

class ParentNull : public plat::Component {
public:
    static constexpr const char* kTypeName = "ParentNull";

    float killtime = 0.f;      ///< game seconds from detaching to removal
    bool CloudShaddow = false; ///< detach after 0.4 s and never remove
    bool SetRot = false;       ///< not read

    NV_FIELDS(killtime, CloudShaddow, SetRot)
    NV_OPS(Shaddow, DS)

    /// Detaches its object.
    void Shaddow();
    /// Removes its object.
    void DS();

protected:
    void onStart() override;
};
