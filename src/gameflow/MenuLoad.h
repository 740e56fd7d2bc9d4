// The menu's buttons for the demo scenes and the volcano scene.
#pragma once

#include "platform/Component.h"

class MenuLoad : public plat::Component {
public:
    static constexpr const char* kTypeName = "MenuLoad";
    NV_OPS(LoadDemo, LoadDemo2, LoadVol)
    /// Loads "HandsDemoScene".
    void LoadDemo() { loadScene("HandsDemoScene"); }
    /// Loads "HandGestures".
    void LoadDemo2() { loadScene("HandGestures"); }
    /// Loads "MainVolcano".
    void LoadVol() { loadScene("MainVolcano"); }
};
