// Wipes the whole settings store when its scene starts and on its button, so the next menu start is a first run.
#pragma once

#include "platform/Component.h"

class DeleteSettings : public plat::Component {
public:
    static constexpr const char* kTypeName = "DeleteSettings";
    NV_OPS(DeleteInfo)
    /// Button: deletes every key (without a save).
    void DeleteInfo();

protected:
    void onStart() override;
};
