// Opens and closes a warning box.
#pragma once

#include "platform/Component.h"
#include "platform/Handles.h"

// Shows and hides one object through its handle; onStart closes it, so the box begins hidden
// however the scene was saved, until OpenWarningBox is called.
class MoreOptions : public plat::Component {
public:
    static constexpr const char* kTypeName = "MoreOptions";

    plat::Ref<plat::GameObject> WarningBox;

    NV_FIELDS(WarningBox)
    NV_OPS(OpenWarningBox, CloseWarningBox)

    void OpenWarningBox() { plat::show(WarningBox, true); }
    void CloseWarningBox() { plat::show(WarningBox, false); }

protected:
    void onStart() override { plat::show(WarningBox, false); }
};
