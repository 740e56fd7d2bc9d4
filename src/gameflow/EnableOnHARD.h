// An object that exists only in hard play: it switches itself off in easy play.
#pragma once

#include "platform/Component.h"

class EnableOnHARD : public plat::Component {
public:
    static constexpr const char* kTypeName = "EnableOnHARD";

protected:
    void onStart() override;
};
