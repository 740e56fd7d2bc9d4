// The player's hand on the volcano: while a finger or the mouse button is down on the mountain's tap collider,
// every frame adds to the eruption pressure of the controller it names.
#pragma once

#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Physics.h"

namespace plat {
class Input;
}

class TouchControl : public plat::Component {
public:
    static constexpr const char* kTypeName = "TouchControl";

    /// Layers the tap ray can hit (bit n for layer n).
    int Maskedlayers = 0;
    /// The last tap ray and what it hit; kept for inspection, nothing reads them.
    plat::Ray ray;
    plat::RaycastHit hit;
    plat::Ref<plat::Camera> MCam;
    /// The object that carries the eruption controller.
    plat::Ref<plat::GameObject> VC;
    /// Set at the first frame with a finger down; from then on every hit adds the larger amount.
    bool Doub = false;

    NV_FIELDS(Maskedlayers, MCam, VC, Doub)

    /// Fingers on the screen, not counting the mouse's stand-in touch.
    static int fingerCount(const plat::Input& input);

protected:
    void onStart() override;
    void onFrame() override;
};
