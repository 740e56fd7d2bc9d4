// Ice under the water that shows when the liner's bow passes: the pieces stay where they are and the trigger goes.
#pragma once

#include "platform/Component.h"

class SubIce : public plat::Component {
public:
    static constexpr const char* kTypeName = "SubIce";

    plat::Ref<plat::GameObject> SubIceBits; ///< the hidden pieces, a child of the trigger

    NV_FIELDS(SubIceBits)
    NV_OPS(HideIce)

    void HideIce();

protected:
    void onStart() override;
    void onTriggerEnter(const plat::Contact& contact) override;
};
