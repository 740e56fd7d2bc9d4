// The shadow of a flying thing on the sea: it follows its target's ground position every few physics steps
// and goes when the target is gone. Shown only while the "ALLEFFECTS" setting asks for the flying shadows.
#pragma once

#include "platform/Component.h"

class FlyShaddow : public plat::Component {
public:
    static constexpr const char* kTypeName = "FlyShaddow";

    plat::Ref<plat::Transform> myTarget; ///< the flying object
    float timeUpdate = 0.f;              ///< not read
    plat::Ref<plat::GameObject> Ground;  ///< the ground object "NEArea1"
    float tc = 0.f;                      ///< throttle increment per physics step
    float tt = 0.f;                      ///< throttle accumulator
    bool NPC = false;                    ///< follow the position only
    plat::Ref<plat::Transform> T;        ///< its own transform

    NV_FIELDS(myTarget, timeUpdate, Ground, tc, tt, NPC, T)

    /// Height of the shadow, units.
    static constexpr float kHeight = 0.5f;

protected:
    void onEnable() override;
    void onStart() override;
    void onPhysicsStep() override;

private:
    void follow(const plat::Transform& target);
};
