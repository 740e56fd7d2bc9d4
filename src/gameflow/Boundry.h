// The play-area boundary: the first untagged collision starts the sinking and, in the ice field challenge,
// opens the score screen 2.5 s later; any first collision disarms it.
#pragma once

#include "platform/Component.h"

class Boundry : public plat::Component {
public:
    static constexpr const char* kTypeName = "Boundry";

    plat::Ref<plat::GameObject> ScoreCanvas;
    bool Once = true;

    NV_FIELDS(ScoreCanvas, Once)
    NV_OPS(ScoreScreen, GoToMenu)

    /// Marks the run completed, shows the score screen and freezes play; the menu follows 1 s later.
    void ScoreScreen();
    /// Stops play and loads "MenuMain".
    void GoToMenu();

protected:
    void onCreate() override;
    void onCollisionEnter(const plat::Contact& contact) override;
};
