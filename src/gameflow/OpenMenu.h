// A toggle button that opens and closes a menu panel.
#pragma once

#include "platform/Component.h"
#include "platform/Handles.h"

class OpenMenu : public plat::Component {
public:
    static constexpr const char* kTypeName = "OpenMenu";

    plat::Ref<plat::GameObject> Menu; ///< the panel
    bool OP = false;                  ///< the panel is open

    NV_FIELDS(Menu, OP)
    NV_OPS(OpenMenus)

    /// Opens the panel when closed, closes it when open.
    void OpenMenus() {
        OP = !OP;
        plat::show(Menu, OP);
    }

protected:
    void onStart() override {
        plat::show(Menu, false);
        OP = false;
    }
};
