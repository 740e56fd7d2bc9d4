// Ship controller: power value, turn model, thrust, emitters and sound loops.
#include "liner/UserControl.h"

#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Joystick.h"
#include "platform/Log.h"
#include "platform/ParticleSystem.h"
#include "platform/Random.h"
#include "platform/Rigidbody.h"
#include "platform/Time.h"
#include "platform/VideoPlayer.h"
#include "world/ParticalLookAt.h"

#include <cmath>

using namespace plat;

namespace {

// Writes one emission rate to each emitter in the list; references whose emitter is gone are
// skipped.
void setRate(const std::vector<Ref<ParticleSystem>>& list, float rate) {
    for (auto& r : list)
        if (ParticleSystem* p = r.get()) p->emissionRate = rate;
}

// A missing joystick reads as 0, which the steering code treats as a centred stick.
float axisOf(const Ref<Joystick>& j) {
    Joystick* s = j.get();
    return s ? s->horizontal() : 0.f;
}

} // namespace

// SoundRepeat has to be true before onStart, because both sound loops return without rescheduling
// when it is false. CathSettings picks the set of joysticks; its branch leaves the sound distances
// and turn indicators as they were set.
void UserControl::onCreate() {
    SoundRepeat = true;
    if (CathSettings) {
        joystickFB = findComponentOn<Joystick>("Variable Joystick Left.Cath");
        joystickLR = findComponentOn<Joystick>("Variable Joystick Right.Cath");
    } else {
        joystickFB = findComponentOn<Joystick>("Variable Joystick Left");
        joystickLR = findComponentOn<Joystick>("Variable Joystick Right");
        // These replace the header's 1 to 500 range for the liner only, so its loops use much
        // shorter distances.
        EngineMinDistance = 0.3f;
        EngineMaxDistance = 1.f;
        FrontMinDistance = 0.1f;
        FrontMaxDistance = 0.6f;
        rightTurnIndicator = findComponentOn<Image>("RightIndicator");
        leftTurnIndicator = findComponentOn<Image>("LEFTIndicator");
    }
}

void UserControl::onStart() {
    VoiceOFF = true;
    Vofftemp = true;
    // Volumes start at 0 with a target of 0.6, so both loops fade in through onPhysicsStep instead
    // of starting at full level.
    EngineVolume = 0.f;
    EngineVolumeTarget = 0.6f;
    FrontVolume = 0.f;
    FrontVolumeTarget = 0.6f;
    PlayEngineSound();
    PlayFrontSound();
    IceDrag = 1.f;
    rb = gameObject().getComponent<Rigidbody>();
    T = &transform();
    time().setTimeScale(1.f);
    // Units per second by which S falls under orders 2 and 3; this replaces the header default of
    // 10.
    A = 50.f;
    IceWake.clear();
    for (GameObject* o : findAllWithTag("IceWake"))
        if (auto* p = o->getComponent<ParticleSystem>()) IceWake.emplace_back(p);
    turnS = 0.f;
    turnS2 = 0.f;
    GameUnit = gameObject().getComponent<Rigidbody>();
    if (Rigidbody* body = GameUnit.get()) body->addRelativeForce({0.f, 0.f, 2000.f}, ForceMode::Force);
    // The ship starts with strong forward power. Under order 0 with IceDrag 1, S climbs 6 per
    // second, so going from -500 to -20 takes 80 seconds.
    S = -500.f;
    CloudsCheck = find("PARTICALcontrol");
}

// The order of work matters: yaw and thrust use the turn sums and S left by the previous step, and
// both are updated further down for the next one.
void UserControl::onPhysicsStep() {
    const float dt = time().deltaTime();
    // Loop volumes and the live loop sources.
    EngineVolume += (EngineVolumeTarget - EngineVolume) * clamp01(dt * EngineVolumeLerpSpeed);
    // clamp01 stops a long step from overshooting the target. With speed 0.5 and a step of 0.02 s,
    // each step closes 1% of the remaining gap.
    FrontVolume += (FrontVolumeTarget - FrontVolume) * clamp01(dt * FrontVolumeLerpSpeed);
    // Walks the list backwards so that erasing an entry doesn't shift the ones still to be
    // visited. Sources destroyed at the end of their clip drop out here.
    auto follow = [](std::vector<Ref<AudioSource>>& list, float volume) {
        for (std::size_t i = list.size(); i-- > 0;) {
            if (AudioSource* s = list[i].get()) s->setVolume(volume);
            else list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
    };
    follow(activeEngineSources, EngineVolume);
    follow(activeFrontSources, FrontVolume);

    // Yaw and thrust.
    tT = (turnS2 + turnS) * 2.1f;
    // The hull turns about its own up axis by tT / 10 per second, whatever its speed.
    if (Transform* t = T.get()) t->rotate(kUp, dt * tT / 10.f, Space::Self);
    FC += 1;
    // Thrust is applied on every 20th step only, and d20 scales it by the time of those 20 steps.
    // With dt 0.02, S -431 and Cruise 1, the forward push is about 0.4 * 431 + 1 = 173.4. Cruise
    // is added unscaled, once per push.
    if (FC % 20 == 0) {
        float d20 = 20.f * dt;
        if (Rigidbody* body = GameUnit.get())
            body->addRelativeForce({d20 * tT, 0.f, d20 * 0.012f + Cruise - d20 * S}, ForceMode::Force);
    }

    // Power value by engine order.
    switch (CruSetting) {
    // A positive S reverses the sign of the main thrust term, so this order drives the ship
    // astern.
    case -1: S = moveTowards(S, 55.f, 8.f * dt); break;
    case 0: S = moveTowards(S, -20.f, (IceDrag + 5.f) * dt); break;
    case 1: S = moveTowards(S, -30.f, 5.f * dt); break;
    // The floor is applied before the subtraction, so S settles at -340 - A * dt, which is -341
    // with A 50 and dt 0.02. A lower S, such as the starting -500, jumps to that value in one
    // step.
    case 2: S = std::max(S, -340.f) - A * dt; break;
    case 3: S = std::max(S, -431.f) - A * dt; break;
    default: break;
    }

    // Emitters, wake stretch and wave videos follow the speed.
    float v = 0.f;
    if (Rigidbody* body = rb.get()) v = glm::length(body->velocity());
    // k reaches 1 at a speed of about 0.157 (501 / 3200), so wake and waves are at full strength
    // from there on.
    float k = clamp01(v * 3200.f / 501.f);
    setRate(Waveparticles, minEmission + (maxEmission - minEmission) * k);
    setRate(idleParticles, approximately(S, 0.f) ? idleEmission : 0.f);
    float z = minZScale + (maxZScale - minZScale) * k;
    for (auto& r : scaleObjects)
        if (Transform* t = r.get()) {
            // Only the z scale follows the speed; x and y keep their current values.
            Vec3 s = t->localScale();
            t->setLocalScale({s.x, s.y, z});
        }
    // At full k with the default maxZScale, playback speed is 0.012 * 150 = 1.8; at rest with
    // minZScale 0 it is 0.
    for (auto& r : videoPlayers)
        if (VideoPlayer* p = r.get()) p->playbackSpeed = z * 150.f;

    // Steering input and the turn indicators.
    smoothedSteer = moveTowards(smoothedSteer, axisOf(joystickLR), steerAcceleration * dt);
    float s = smoothedSteer;
    // This stick only counts in the centred test below: holding it keeps the turn from decaying,
    // even with the steering stick released.
    float h = axisOf(joystickFB);
    // Inside the 0.1 dead zone both targets are 0, so at most one indicator fills at a time.
    float leftTarget = s < -0.1f ? std::min(std::fabs(s), 1.f) : 0.f;
    float rightTarget = s > 0.1f ? std::min(std::fabs(s), 1.f) : 0.f;
    if (Image* i = leftTurnIndicator.get())
        i->setFillAmount(moveTowards(i->fillAmount, leftTarget, indicatorFillSpeed * dt));
    if (Image* i = rightTurnIndicator.get())
        i->setFillAmount(moveTowards(i->fillAmount, rightTarget, indicatorFillSpeed * dt));

    // Turn model: the cap shrinks with the power value, and centred sticks let the turn decay.
    if (std::fabs(s) > 0.005f || std::fabs(h) > 0.005f) {
        // The largest turn sum allowed at this power. S -20 gives 19 / 199 * 5.75, about 0.55; S
        // -200 or lower gives the full 5.75; S -1 or higher gives 0, so no turn builds up while
        // going astern.
        float cap = clamp01((S + 1.f) / -199.f) * 5.75f;
        if (s > 0.1f && turnS < cap) {
            // Growth is per step, not per second, and speeds up as the sum rises. The cap is
            // tested before adding, so the sum can end slightly above it. Meanwhile the opposite
            // sum decays by 1 per second.
            turnS += turnS / 886.f + 0.003f;
            turnS2 = moveTowards(turnS2, 0.f, dt);
        } else if (s < -0.1f && turnS2 > -cap) {
            // Mirror of the right turn: turnS2 builds up below zero, so adding both sums gives a
            // signed turn.
            turnS2 += turnS2 / 886.f - 0.003f;
            turnS = moveTowards(turnS, 0.f, dt);
        }
    } else {
        // A full turn of 5.75 takes about 8.2 seconds to fade at this rate.
        turnS = moveTowards(turnS, 0.f, 0.7f * dt);
        turnS2 = moveTowards(turnS2, 0.f, 0.7f * dt);
    }

    if (Transform* wheel = steeringWheel.get()) {
        Quat target = quatFromEuler({0.f, 0.f, -maxTurnAngle * s});
        wheel->setLocalRotation(nlerp(wheel->localRotation(), target, clamp01(dt * wheelRotateSpeed)));
    }
}

// Voices and order clips all sound at FrontRudder; without it nothing is played.
void UserControl::playRandom(const ClipList& clips, float volume) {
    Transform* at = FrontRudder.get();
    if (!at) return;
    if (auto clip = randomClip(clips, random())) audio().playClipAtPoint(clip, at->position(), volume);
}

// onPhysicsStep picks up a new CruSetting by itself, but smoke, order clips and voices change only
// when this is called, so call it after each change of order.
void UserControl::CheckSmokeStacks() {
    struct Row {
        float engine, bow, closeRate, farRate, startSpeed;
    };
    // An unknown order keeps this zero row: smoke stops, while the loop volume targets stay as
    // they were.
    Row row{0, 0, 0, 0, 0};
    bool known = true;
    switch (CruSetting) {
    case 3:
        row = {1.f, 1.f, 30.f, 10.f, 0.38f};
        // Vofftemp works as a latch: it closes here and AllAheadVoice opens it a second later, so
        // repeated calls in between don't queue more voices.
        if (Vofftemp && VoiceOFF) {
            Vofftemp = false;
            playRandom(ChangeEngineSound, 0.6f);
            callLater(&UserControl::AllAheadVoice, 1.0);
        }
        break;
    case 2:
        row = {0.6f, 0.7f, 10.f, 7.f, 0.3f};
        if (VoiceOFF) playRandom(ChangeEngineSound, 0.5f);
        break;
    case 1:
        row = {0.2f, 0.3f, 12.f, 5.f, 0.1f};
        // Opens the latch again, so the next full-ahead, stop or astern order can speak.
        Vofftemp = true;
        playRandom(ChangeEngineSound, 0.5f);
        log().info(" 1:  Idle / low power ");
        break;
    case 0:
        row = {0.f, 0.2f, 5.f, 3.f, 0.f};
        if (Vofftemp && VoiceOFF) {
            Vofftemp = false;
            playRandom(ChangeEngineSound, 0.6f);
            callLater(&UserControl::AllStopVoice, 1.0);
        }
        break;
    case -1:
        row = {0.4f, 0.4f, 10.f, 5.f, 0.2f};
        log().info("NO SMOKE");
        playRandom(ChangeEngineSound, 0.8f);
        // The latch is tested when the delay ends, inside EngageRevEngines, not here.
        if (VoiceOFF) callLater(&UserControl::EngageRevEngines, 1.7);
        break;
    default: known = false; break;
    }
    if (known) {
        EngineVolumeTarget = row.engine;
        FrontVolumeTarget = row.bow;
    }
    setRate(smokeEmitterClose, row.closeRate);
    setRate(smokeEmitterFar, row.farRate);
    for (auto* list : {&smokeEmitterClose, &smokeEmitterFar})
        for (auto& r : *list)
            if (ParticleSystem* p = r.get()) p->startSpeed = MinMax(row.startSpeed);
}

// Whole seconds from 11 to 14 (the upper bound of an integer draw is excluded).
void UserControl::ICEhitvoice() { callLater(&UserControl::LateVoice, random().range(11, 15)); }

// onPhysicsStep writes both rates again on its next run, so the zeros last only while that step is
// not running.
void UserControl::StopAllparticals() {
    setRate(Waveparticles, 0.f);
    setRate(idleParticles, 0.f);
}

void UserControl::CreateAC() {
    // OAC closes for 23 to 49 seconds after each call that gets through, even when there is no
    // ActionCam to copy.
    if (!OAC) return;
    if (GameObject* cam = ActionCam.get()) instantiate(*cam, transform().position(), transform().rotation());
    OAC = false;
    // Whole seconds from 23 to 49.
    callLater(&UserControl::resetACam, random().range(23, 50));
}

void UserControl::resetACam() { OAC = true; }

// Adds a new source to the origin object for each round instead of looping one, so successive
// clips can overlap. The source joins the live list so onPhysicsStep can keep fading it.
void UserControl::startLoopSource(const ClipList& clips, Transform* origin, float volume, RolloffMode mode,
                                  float minDistance, float maxDistance, std::vector<Ref<AudioSource>>& live) {
    if (clips.empty() || !origin) return;
    // A ship put away (the liner after the rescue switch) is silent: a source on a hidden object cannot play.
    if (!origin->gameObject().activeInHierarchy()) return;
    auto clip = randomClip(clips, random());
    if (!clip) return;
    auto& src = origin->gameObject().addComponent<AudioSource>();
    src.playOnAwake = false;
    src.clip = clip;
    src.setVolume(volume);
    src.spatialBlend = 1.f;
    src.rolloffMode = mode;
    src.minDistance = minDistance;
    src.maxDistance = maxDistance;
    src.play();
    live.emplace_back(&src);
    // Removes the source when its clip ends; otherwise one more component would stay on the ship
    // after every round.
    destroy(&src, clip->length());
}

// The next round is scheduled even if this one made no sound, so a ship that is hidden for a while
// becomes audible again once active. Clearing SoundRepeat ends the chain, and setting it again
// doesn't restart it.
void UserControl::PlayEngineSound() {
    if (!SoundRepeat) return;
    startLoopSource(EngineSound, Rudder.get(), EngineVolume, EngineRolloffMode, EngineMinDistance, EngineMaxDistance,
                    activeEngineSources);
    callLater(&UserControl::PlayEngineSound, 6.0);
}

void UserControl::PlayFrontSound() {
    if (!SoundRepeat) return;
    startLoopSource(FrontSound, FrontRudder.get(), FrontVolume, FrontRolloffMode, FrontMinDistance, FrontMaxDistance,
                    activeFrontSources);
    // The ice wakes are refreshed on this loop's timer: those nearer than 7 units emit at 1.5, the
    // others stop, and a change can take up to 6.1 seconds to show.
    Vec3 here = transform().position();
    for (auto& r : IceWake)
        if (ParticleSystem* p = r.get())
            p->emissionRate = glm::distance(p->transform().position(), here) < 7.f ? 1.5f : 0.f;
    callLater(&UserControl::PlayFrontSound, 6.1);
    if (GameObject* clouds = CloudsCheck.get())
        if (auto* manager = clouds->getComponent<ParticalLookAt>()) manager->CheckCloudPos();
}

void UserControl::AllAheadVoice() {
    Vofftemp = true;
    playRandom(VoiceSoundsAllahead, 0.6f);
}

void UserControl::AllStopVoice() {
    Vofftemp = true;
    playRandom(VoiceAllStop, 0.7f);
}

void UserControl::GeneralVoice() {
    Vofftemp = true;
    playRandom(VoiceGeneral, 0.5f);
}

// Uses the all-stop clips at a lower volume and leaves the latch alone.
void UserControl::LateVoice() { playRandom(VoiceAllStop, 0.5f); }

// Leaves the latch closed after speaking; order 1 or one of the voice methods that set Vofftemp
// opens it again.
void UserControl::EngageRevEngines() {
    if (!Vofftemp) return;
    Vofftemp = false;
    playRandom(VoiceSoundsRevers, 0.8f);
}
