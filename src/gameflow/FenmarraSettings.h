// The level-variant switch: turns lists of scene objects on and off when a scene starts.
#pragma once

#include "platform/Component.h"
#include "platform/Handles.h"

#include <vector>

class FenmarraSettings : public plat::Component {
public:
    static constexpr const char* kTypeName = "FenmarraSettings";

    std::vector<plat::Ref<plat::GameObject>> enableObjects;  ///< shown when the scene starts
    std::vector<plat::Ref<plat::GameObject>> disableObjects; ///< hidden when the scene starts (after the shown)

    NV_FIELDS(enableObjects, disableObjects)

protected:
    void onCreate() override {
        plat::show(enableObjects, true);
        plat::show(disableObjects, false);
    }
};
