// A trigger on the sinking liner that ends the plunge view once the sea or the detector reaches it.
#pragma once

#include "platform/Component.h"

class SetCam : public plat::Component {
public:
    static constexpr const char* kTypeName = "SetCam";

    bool Once = true;                         ///< the trigger has not acted yet
    plat::Ref<plat::GameObject> ViewControls; ///< holder of the view controller
    plat::Ref<plat::GameObject> PlungeButton; ///< the plunge-view button, hidden when the trigger acts

    NV_FIELDS(Once, ViewControls, PlungeButton)

protected:
    void onCreate() override;
    void onTriggerEnter(const plat::Contact& contact) override;
};
