// Components that scene objects still carry but that do nothing: an old rotation setter, an old fan and an
// old lens-flare switch. They keep those scenes loading.
#pragma once

#include "platform/Component.h"

class RotationSet : public plat::Component {
public:
    static constexpr const char* kTypeName = "RotationSet";
};

class fanrotate2 : public plat::Component {
public:
    static constexpr const char* kTypeName = "fanrotate2";
};

class LensflarControl : public plat::Component {
public:
    static constexpr const char* kTypeName = "LensflarControl";
};
