// Splash templates that a falling thing carries for others to read; it does nothing by itself.
#pragma once

#include "platform/Component.h"

#include <vector>

class SplashDetect : public plat::Component {
public:
    static constexpr const char* kTypeName = "SplashDetect";

    std::vector<plat::Ref<plat::GameObject>> WaterSplash;    ///< small splash templates
    std::vector<plat::Ref<plat::GameObject>> WaterSplashBig; ///< large splash templates

    NV_FIELDS(WaterSplash, WaterSplashBig)

private:
    bool Once = true;
};
