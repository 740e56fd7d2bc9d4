// A smoke effect that leaves the moving thing that made it and stays where it is for 35 s before it goes.
#pragma once

#include "platform/Component.h"

class DetachSmoke : public plat::Component {
public:
    static constexpr const char* kTypeName = "DetachSmoke";

protected:
    void onStart() override;
};
