// Keeps an object in the scene only by chance: one number in MAXchance - 1 lets it stay.
#pragma once

#include "platform/Component.h"

class RandomStuff : public plat::Component {
public:
    static constexpr const char* kTypeName = "RandomStuff";

    int EnableOn = 0;  ///< the winning number
    int MAXchance = 0; ///< the draw's exclusive upper bound (it starts at 1)
    int ShowMe = 0;    ///< the number drawn

    NV_FIELDS(EnableOn, MAXchance, ShowMe)

protected:
    void onCreate() override;
};
