// Scales a prop or an effect copy by a random factor before its first frame.
#pragma once

#include "platform/Component.h"

class RandomSize : public plat::Component {
public:
    static constexpr const char* kTypeName = "RandomSize";

    plat::Vec3 OigScale{0.f};   ///< local scale before the change
    plat::Vec3 NewScale{0.f};   ///< local scale after it
    float MultiplyAmount = 0.f; ///< largest factor; the smallest is 0.5

    NV_FIELDS(OigScale, NewScale, MultiplyAmount)

protected:
    void onStart() override;
};
