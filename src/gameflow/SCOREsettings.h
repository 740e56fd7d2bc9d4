// The score panel's content switch: shows the score box of the challenge being played, and the panel's
// reload and menu buttons.
#pragma once

#include "platform/Component.h"

class SCOREsettings : public plat::Component {
public:
    static constexpr const char* kTypeName = "SCOREsettings";

    plat::Ref<plat::GameObject> ICEfieldbox;
    plat::Ref<plat::GameObject> PackICEbox;
    plat::Ref<plat::GameObject> MINEfieldbox;

    NV_FIELDS(ICEfieldbox, PackICEbox, MINEfieldbox)
    NV_OPS(LoadLevelRELOADsc, LoadLevelMainMenusc)

    /// Loads the active scene again.
    void LoadLevelRELOADsc();
    /// Loads "MenuMain".
    void LoadLevelMainMenusc();

protected:
    void onCreate() override;
};
