// A scene-placed drift: the object slides forward along its own axis ever faster.
#pragma once

#include "platform/Component.h"

class Sinkspeeddown : public plat::Component {
public:
    static constexpr const char* kTypeName = "Sinkspeeddown";

    float SinkSpeed1 = 0.f;

    NV_FIELDS(SinkSpeed1)
protected:
    void onStart() override;
    void onPhysicsStep() override;
};
