// A lava river on the slope, drawn by scrolling its texture down two renderers; a second river of the same vent
// usually gives way, and the river goes once its texture has run its course.
#pragma once

#include "platform/Component.h"

#include <string>
#include <vector>

namespace plat {
class Renderable;
}

class LavaFlowSlow : public plat::Component {
public:
    static constexpr const char* kTypeName = "LavaFlowSlow";

    /// Name of the scene object where the river's steam rises, and that object and its transform.
    std::string Steampoint;
    plat::Ref<plat::GameObject> SteamStart;
    plat::Ref<plat::Transform> SPT;
    /// Not used.
    std::vector<plat::Ref<plat::GameObject>> Steam;
    bool Once = true;
    /// The vent this river belongs to; "pool1" rivers never give way.
    std::string Volname;
    /// Texture offset along v, and its gain per physics step.
    float offset = 0.f;
    float SP = 2e-5f;
    plat::Ref<plat::Renderable> rend;
    bool Started = false;
    /// A second object whose renderer scrolls in step.
    plat::Ref<plat::GameObject> Flow2;
    plat::Ref<plat::Renderable> rend2;
    /// The "Flow" objects found at set-up.
    std::vector<plat::Ref<plat::GameObject>> flow;

    NV_FIELDS(Steampoint, SteamStart, SPT, Steam, Once, Volname, offset, SP, rend, Started, Flow2, rend2, flow)

    /// The offset past which the river is gone.
    static constexpr float kEndOffset = 1.2f;
    static constexpr float kStartOffset = -0.58f;

protected:
    void onStart() override;
    void onPhysicsStep() override;

private:
    void giveWayToTwins();
    void scroll();
};
