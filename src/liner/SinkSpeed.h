// The liner's settling motion: a downward speed that grows by a fixed amount every physics step.
#pragma once

#include "platform/Component.h"

class SinkSpeed : public plat::Component {
public:
    static constexpr const char* kTypeName = "SinkSpeed";

    float SinkSpeed1 = 0.f; ///< current sink speed, world units per second
    float ValueSink = 0.f;  ///< growth of SinkSpeed1 per physics step (the stage markers write it)

    NV_FIELDS(SinkSpeed1, ValueSink)

protected:
    void onEnable() override;
    void onPhysicsStep() override;

private:
    bool switchedOn_ = false; // the starting values are set at the first switch-on only
};
