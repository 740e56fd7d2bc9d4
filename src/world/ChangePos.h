// The aircraft spawner: it jumps between the two far ends of the sea at long random intervals and sends an
// aircraft (now and then two or three) across the sky from there, with a fly-over sound later.
#pragma once

#include "platform/Component.h"

#include <memory>
#include <vector>

namespace plat {
class AudioClip;
}

class ChangePos : public plat::Component {
public:
    static constexpr const char* kTypeName = "ChangePos";

    plat::Ref<plat::GameObject> planeTemplate;               ///< the aircraft to copy
    bool SwithPos = false;                                   ///< which far end it jumps to next
    float Soundlevel = 0.f;                                  ///< not read
    std::vector<std::shared_ptr<plat::AudioClip>> playsound; ///< fly-over sounds
    plat::Ref<plat::Transform> Player;                       ///< where the fly-over sound plays
    plat::Ref<plat::Transform> T;                            ///< its own transform

    NV_FIELDS(planeTemplate, SwithPos, Soundlevel, playsound, Player, T)
    NV_OPS(Swith1, SpawnSecondPlane, SpawnThirdPlane, PlaySound)

    /// Jumps to the other far end, sends one aircraft and schedules the next jump.
    void Swith1();
    /// Sometimes sends a second aircraft, and sometimes schedules a third.
    void SpawnSecondPlane();
    /// Sends a third aircraft.
    void SpawnThirdPlane();
    /// One fly-over clip at the viewer.
    void PlaySound();

    /// Game seconds an aircraft copy lasts when its template brings no lifetime of its own.
    static constexpr double kPlaneLifetime = 240.0;
    /// Height of the far ends, units, and their distance from the middle along z.
    static constexpr float kHeight = 26.f;
    static constexpr float kFarEnd = 90.f;

protected:
    void onStart() override;

private:
    void jumpTo(float z);
    void spawnPlane();
};
