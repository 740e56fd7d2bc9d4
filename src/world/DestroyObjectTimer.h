// Removes its object a set time after it is created (effect copies, debris, one-shot sounds).
#pragma once

#include "platform/Component.h"

class DestroyObjectTimer : public plat::Component {
public:
    static constexpr const char* kTypeName = "DestroyObjectTimer";

    float DeleteTime = 0.f; ///< game seconds from creation to removal

    NV_FIELDS(DeleteTime)

protected:
    void onCreate() override;
};
