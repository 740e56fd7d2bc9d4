// Switches a list of objects on one by one at random moments. Only the sequence the power failure starts
// exists yet.
#pragma once

#include "platform/Component.h"
#include "platform/Sequence.h"

class RandomEnable : public plat::Component {
public:
    static constexpr const char* kTypeName = "RandomEnable";
    /// The staggered switch-on, run as a timed sequence of this component (not built yet: ends at once).
    plat::Sequence RandomEnableRoutine() { co_return; }
};
