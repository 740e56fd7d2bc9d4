// The end-of-run trigger: the first touch of the detector or the sea hides it and returns to the menu
// 6 to 11 whole seconds later.
#pragma once

#include "platform/Component.h"

class MenuEnd : public plat::Component {
public:
    static constexpr const char* kTypeName = "MenuEnd";

    bool Once = true;

    NV_FIELDS(Once)
    NV_OPS(LoadLevelMainMenu)
    /// Loads "MenuMain".
    void LoadLevelMainMenu();

protected:
    void onCreate() override { Once = true; }
    void onTriggerEnter(const plat::Contact& contact) override;
};
