// The player's ship under way: engine orders move the power value, the joysticks turn the hull, and the
// smoke, wake, engine and bow-wave sounds follow the order and the speed.
#pragma once

#include "platform/Audio.h"
#include "platform/Component.h"

#include <memory>
#include <vector>

namespace plat {
class Rigidbody;
class ParticleSystem;
class VideoPlayer;
class AudioSource;
class AudioClip;
class Joystick;
class Image;
} // namespace plat

using ClipList = std::vector<std::shared_ptr<plat::AudioClip>>;

// Orders arrive from outside through CruSetting, which this class reads but does not write.
// onPhysicsStep turns the order into S and thrust, and CheckSmokeStacks turns it into smoke and
// sound.
class UserControl : public plat::Component {
public:
    static constexpr const char* kTypeName = "UserControl";

    // onStart points this and rb at the same Rigidbody, the one on this object: this one receives
    // the forces, rb is read for speed.
    plat::Ref<plat::Rigidbody> GameUnit;
    // Constant forward push added to each thrust pulse, whatever the order.
    float Cruise = 1.f;
    // Power value: negative drives ahead, positive astern. Orders steer it between about -431 and
    // 55.
    float S = 0.f;
    float A = 10.f;
    // Right-turn sum, zero or above once onStart has run; turnS2 is its left-turn counterpart,
    // zero or below.
    float turnS = 0.1f;
    float turnS2 = 0.1f;
    // Signed turn worked out at each physics step; it sets both the yaw and the sideways push.
    float tT = 0.f;
    plat::Ref<plat::Transform> T;
    plat::Ref<plat::GameObject> ActionCam;
    // True while CreateAC may make a camera; resetACam restores it after the delay.
    bool OAC = true;
    // Counts physics steps so that thrust is applied on every 20th.
    int FC = 0;
    plat::Ref<plat::Joystick> joystickFB;
    plat::Ref<plat::Joystick> joystickLR;
    plat::Ref<plat::Image> leftTurnIndicator;
    plat::Ref<plat::Image> rightTurnIndicator;
    float indicatorFillSpeed = 8.f;
    // Engine order from -1 (astern) through 0 (stop) to 3 (full ahead). Other values leave S
    // unchanged.
    int CruSetting = 0;
    plat::Ref<plat::Transform> steeringWheel;
    // Wheel angle in degrees at full stick, turned the opposite way to the stick's sign.
    float maxTurnAngle = 120.f;
    float wheelRotateSpeed = 5.f;
    std::vector<plat::Ref<plat::ParticleSystem>> smokeEmitterClose;
    std::vector<plat::Ref<plat::ParticleSystem>> smokeEmitterFar;
    std::vector<plat::Ref<plat::ParticleSystem>> Waveparticles;
    float minEmission = 0.f;
    float maxEmission = 4.f;
    std::vector<plat::Ref<plat::ParticleSystem>> idleParticles;
    float idleEmission = 5.f;
    std::vector<plat::Ref<plat::Transform>> scaleObjects;
    std::vector<plat::Ref<plat::VideoPlayer>> videoPlayers;
    // z scale at rest and at full wake; the same value also sets the wave videos' playback speed.
    float minZScale = 0.f;
    float maxZScale = 0.012f;
    plat::Ref<plat::Rigidbody> rb;
    float smoothedSteer = 0.f;
    // Steering change per second: at 1.5 a full deflection takes about 0.67 seconds.
    float steerAcceleration = 1.5f;
    // Raises the rate at which order 0 moves S towards -20: with 1 it is 6 per second.
    float IceDrag = 0.f;
    // Has to be set before onCreate, which chooses the joysticks by it.
    bool CathSettings = false;
    ClipList EngineSound;
    ClipList FrontSound;
    ClipList ChangeEngineSound;
    ClipList VoiceSoundsAllahead;
    ClipList VoiceAllStop;
    ClipList VoiceSoundsRevers;
    ClipList VoiceGeneral;
    // The volume in use now; it glides towards EngineVolumeTarget and is copied to the live
    // sources at each physics step.
    float EngineVolume = 0.f;
    float EngineVolumeTarget = 0.f;
    float EngineVolumeLerpSpeed = 0.5f;
    float FrontVolume = 0.f;
    float FrontVolumeTarget = 0.f;
    float FrontVolumeLerpSpeed = 0.5f;
    plat::RolloffMode EngineRolloffMode = plat::RolloffMode::Logarithmic;
    plat::RolloffMode FrontRolloffMode = plat::RolloffMode::Logarithmic;
    // onCreate overwrites these four distances unless CathSettings is set.
    float EngineMinDistance = 1.f;
    float EngineMaxDistance = 500.f;
    float FrontMinDistance = 1.f;
    float FrontMaxDistance = 500.f;
    // Engine loops play here; bow loops, order clips and voices play at FrontRudder.
    plat::Ref<plat::Transform> Rudder;
    plat::Ref<plat::Transform> FrontRudder;
    // Sources still playing; entries are dropped once their source has been destroyed.
    std::vector<plat::Ref<plat::AudioSource>> activeEngineSources;
    std::vector<plat::Ref<plat::AudioSource>> activeFrontSources;
    bool SoundRepeat = false;
    std::vector<plat::Ref<plat::ParticleSystem>> IceWake;
    // True lets the order voices speak, despite the name.
    bool VoiceOFF = false;
    // True when a new order voice may start; it is false while one is pending.
    bool Vofftemp = false;
    plat::Ref<plat::GameObject> CloudsCheck;

    NV_FIELDS(GameUnit, Cruise, S, A, turnS, turnS2, tT, T, ActionCam, OAC, FC, joystickFB, joystickLR,
              leftTurnIndicator, rightTurnIndicator, indicatorFillSpeed, CruSetting, steeringWheel, maxTurnAngle,
              wheelRotateSpeed, smokeEmitterClose, smokeEmitterFar, Waveparticles, minEmission, maxEmission,
              idleParticles, idleEmission, scaleObjects, videoPlayers, minZScale, maxZScale, rb, smoothedSteer,
              steerAcceleration, IceDrag, CathSettings, EngineSound, FrontSound, ChangeEngineSound, VoiceSoundsAllahead,
              VoiceAllStop, VoiceSoundsRevers, VoiceGeneral, EngineVolume, EngineVolumeTarget, EngineVolumeLerpSpeed,
              FrontVolume, FrontVolumeTarget, FrontVolumeLerpSpeed, EngineRolloffMode, FrontRolloffMode,
              EngineMinDistance, EngineMaxDistance, FrontMinDistance, FrontMaxDistance, Rudder, FrontRudder,
              activeEngineSources, activeFrontSources, SoundRepeat, IceWake, VoiceOFF, Vofftemp, CloudsCheck)
    NV_OPS(CheckSmokeStacks, ICEhitvoice, StopAllparticals, CreateAC, GeneralVoice, resetACam, PlayEngineSound,
           PlayFrontSound, LateVoice, AllStopVoice, AllAheadVoice, EngageRevEngines)

    /// Applies the current engine order: smoke, loop volume targets, order clip and voice.
    void CheckSmokeStacks();
    /// Schedules the late all-stop voice 11 to 14 whole seconds from now.
    void ICEhitvoice();
    /// Zeroes the wave and idle emitters.
    void StopAllparticals();
    /// Spawns an action camera when one may be made.
    void CreateAC();
    // Plays at once and also reopens the voice latch.
    void GeneralVoice();
    void resetACam();
    // Each run schedules the next, so one call keeps the loop going.
    void PlayEngineSound();
    void PlayFrontSound();
    void LateVoice();
    void AllStopVoice();
    void AllAheadVoice();
    void EngageRevEngines();

protected:
    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;

private:
    void playRandom(const ClipList& clips, float volume);
    void startLoopSource(const ClipList& clips, plat::Transform* origin, float volume, plat::RolloffMode mode,
                         float minDistance, float maxDistance, std::vector<plat::Ref<plat::AudioSource>>& live);
};
