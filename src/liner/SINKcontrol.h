// The sinking coordinator on "Norvessa3": until the sinking starts it hides what belongs to later stages;
// StartSink then runs a fixed 320 s chain of stages (wake fade, smoke, pump prompt, steering off, taking
// on water, pump failures, rockets, band, free camera) with steam vents and pump failures beside it.
#pragma once

#include "platform/Component.h"

#include <memory>
#include <vector>

namespace plat {
class AudioClip;
}

class IcebergMaterialDistanceFade;

class SINKcontrol : public plat::Component {
public:
    static constexpr const char* kTypeName = "SINKcontrol";
    using Clips = std::vector<std::shared_ptr<plat::AudioClip>>;
    using Objects = std::vector<plat::Ref<plat::GameObject>>;

    plat::Ref<plat::GameObject> MainControl;
    plat::Ref<plat::GameObject> TouchSprite;
    plat::Ref<plat::GameObject> NORVESSA3;
    plat::Ref<plat::GameObject> Wake;
    plat::Ref<plat::GameObject> SPLASHER;
    plat::Ref<plat::GameObject> LightsGlow;
    plat::Ref<IcebergMaterialDistanceFade> iceChecker;
    plat::Ref<plat::GameObject> FireWorkStaff;
    plat::Ref<plat::GameObject> BANDWorkStaff;
    plat::Ref<plat::GameObject> FireworkButton;
    bool Sinking = false;
    Objects SmokeHISS;
    Objects LongSmoke;
    float minDeployDelay = 0.f;
    float maxDeployDelay = 0.f;
    Objects WaterPumps;
    plat::Ref<plat::GameObject> ViewControlsCanvas;
    Objects PROPELAS;
    plat::Ref<plat::GameObject> TIMEXbutton;
    Clips SOS;
    plat::Ref<plat::GameObject> BellWarning;
    Clips SeaSounds;
    Clips EarlyChatter;
    plat::Ref<plat::GameObject> ActionCamBut;
    plat::Ref<plat::GameObject> BridgeButton;

    NV_FIELDS(MainControl, TouchSprite, NORVESSA3, Wake, SPLASHER, LightsGlow, iceChecker, FireWorkStaff, BANDWorkStaff,
              FireworkButton, Sinking, SmokeHISS, LongSmoke, minDeployDelay, maxDeployDelay, WaterPumps,
              ViewControlsCanvas, PROPELAS, TIMEXbutton, SOS, BellWarning, SeaSounds, EarlyChatter, ActionCamBut,
              BridgeButton)
    NV_OPS(StartSink, FadeWake, EnableLongSmoke, DisableColliders, TakeOnWater, EnablePeopleFW, EnableFireWork,
           BandPlay, DisableCAPviews, DisableFireWork, SOSsound, SOSsound2, SplasherOFF)

    /// Starts the sinking: sets the flag, orders all stop and starts the chain (no guard: a second call runs a
    /// second chain beside the first).
    void StartSink();

    /// The chain's stages, each scheduling the next (times after StartSink).
    void FadeWake();         ///< 20 s
    void EnableLongSmoke();  ///< 40 s
    void DisableColliders(); ///< 70 s
    void TakeOnWater();      ///< 85 s
    void EnablePeopleFW();   ///< 123 s
    void EnableFireWork();   ///< 203 s
    void BandPlay();         ///< 243 s
    void DisableCAPviews();  ///< 262 s
    void DisableFireWork();  ///< 320 s
    /// Distress calls.
    void SOSsound();
    void SOSsound2();
    /// Hides the splash objects and shows the general lighting, 0.2 s after the start.
    void SplasherOFF();

    /// Opens the steam vents one at a time.
    plat::Sequence HISSstart();
    /// Stops the pumps in pairs, every 32 to 65 s.
    plat::Sequence STOPpumpsRoutine();
    /// Stops the pumps in pairs again, every 6 to 10 s.
    plat::Sequence STOPpumpsRoutineNOW();

protected:
    void onCreate() override;
    void onStart() override;

private:
    void startWhileShown(plat::Sequence (SINKcontrol::*routine)());
    plat::Sequence stopPumps(const char* startLine, float minPause, float maxPause);
    void stopPump(std::size_t i);
    void seaSound();
    void earlyChatter();
    void play(const Clips& clips, float minVolume, float maxVolume);
};
