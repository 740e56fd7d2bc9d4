// A mine of the mine challenge: the liner's bow sets it off and the mission fails 2 s later.
#pragma once

#include "platform/Component.h"

class MenuNorvessa;

class MineHit : public plat::Component {
public:
    static constexpr const char* kTypeName = "MineHit";

    bool Once = false;
    plat::Ref<plat::GameObject> MineExp; ///< the explosion template
    plat::Ref<MenuNorvessa> MenuControl; ///< on "TOUCH CONTROLER" followed by 37 full stops
    plat::Ref<plat::GameObject> MINEAIN; ///< the mine's visible model

    NV_FIELDS(Once, MineExp, MenuControl, MINEAIN)
    NV_OPS(LoadFAILED)

    void LoadFAILED();

protected:
    void onStart() override;
    void onTriggerEnter(const plat::Contact& contact) override;
};
