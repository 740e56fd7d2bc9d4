// Removes its object before its first frame when it starts below the water.
#pragma once

#include "platform/Component.h"

class CheckHight : public plat::Component {
public:
    static constexpr const char* kTypeName = "CheckHight";
    static constexpr float kLowest = -0.054f; ///< world height below which it goes

protected:
    void onStart() override;
};
