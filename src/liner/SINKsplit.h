// The split marker: when it meets the sea the hull breaks in two, the funnel drops, the sinking reaches its
// last stage, and a 28 s timeline of ragdoll throws, shorts, pressure jets, creaks and the reflection fade runs.
#pragma once

#include "platform/Component.h"

#include <memory>
#include <vector>

namespace plat {
class Animator;
class AudioClip;
} // namespace plat

class SINKsplit : public plat::Component {
public:
    static constexpr const char* kTypeName = "SINKsplit";

    using ClipList = std::vector<std::shared_ptr<plat::AudioClip>>;
    using ObjectList = std::vector<plat::Ref<plat::GameObject>>;

    plat::Ref<plat::GameObject> NORVESSA3;
    plat::Ref<plat::GameObject> FunnalDes4;
    plat::Ref<plat::GameObject> NorvessaHull;
    plat::Ref<plat::GameObject> ParentControl;
    bool Once = false;
    plat::Ref<plat::GameObject> RagdollTrigger1;
    plat::Ref<plat::GameObject> RagdollTrigger2;
    bool Split = false;
    plat::Ref<plat::GameObject> DayNight;
    ObjectList DestroyList;
    ObjectList EnableList;
    ObjectList DROPSremerg;
    plat::Ref<plat::Animator> Reflection;
    plat::Ref<plat::GameObject> ReflectionCam;
    plat::Ref<plat::GameObject> HUGESPLASH;
    plat::Ref<plat::GameObject> Electrics;
    plat::Ref<plat::GameObject> ElectricsInner;
    plat::Ref<plat::GameObject> ShipContents;
    plat::Ref<plat::GameObject> PRESSUREPOINTS;
    plat::Ref<plat::Animator> FlagAnim;
    plat::Ref<plat::GameObject> ShipBACK;
    float Soundlevel = 0.f;
    ClipList SplashDown;
    ClipList CREEKup;
    ClipList GeneralGronsMetal;

    NV_FIELDS(NORVESSA3, FunnalDes4, NorvessaHull, ParentControl, Once, RagdollTrigger1, RagdollTrigger2, Split,
              DayNight, DestroyList, EnableList, DROPSremerg, Reflection, ReflectionCam, HUGESPLASH, Electrics,
              ElectricsInner, ShipContents, PRESSUREPOINTS, FlagAnim, ShipBACK, Soundlevel, SplashDown, CREEKup,
              GeneralGronsMetal)
    NV_OPS(PcontrolOff, ShipContentsOn, ElectronicDelay, RagdollTriggerOn, RagdollTriggerOn2, ElectricDelay2,
           PressurePointsOn, DisableReflectionCam, LateSoundcreek)

    /// 0.5 s: hides the parent control again.
    void PcontrolOff();
    /// 2.7 s: shows the ship's contents.
    void ShipContentsOn();
    /// 5 s: inner shorts and water drops; the creak 10 s later.
    void ElectronicDelay();
    /// 9 s: the first ragdoll trigger.
    void RagdollTriggerOn();
    /// 13 s: the second ragdoll trigger and the reflection fade.
    void RagdollTriggerOn2();
    /// 15 s: creak, outer shorts; the pressure jets 8 s later.
    void ElectricDelay2();
    /// 23 s: pressure jets, the back of the ship hidden, the groan.
    void PressurePointsOn();
    /// 27 s: the reflection camera off.
    void DisableReflectionCam();
    /// 28 s: the late groan.
    void LateSoundcreek();

protected:
    void onCreate() override;
    void onStart() override;
    void onTriggerEnter(const plat::Contact& contact) override;

private:
    void split();
    void playAtSelf(const ClipList& clips, float volume);
    void startShorts(const plat::Ref<plat::GameObject>& holder);
};
