// The liner's distress-rocket launcher: a press plays a launch animation and sound, a star shell bursts at
// the spawn point 5 s later, the crowd gasps at the first one, and the launcher is ready again 13 s after a
// launch. Bound by the scene to the rocket button.
#pragma once

#include "platform/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace plat {
class Animator;
class AudioClip;
} // namespace plat

class OnSpawnEnable : public plat::Component {
public:
    static constexpr const char* kTypeName = "OnSpawnEnable";
    using Clips = std::vector<std::shared_ptr<plat::AudioClip>>;

    plat::Ref<plat::GameObject> templateToSpawn; ///< the star shell
    Clips playsound;                             ///< launch sounds
    plat::Ref<plat::Animator> Ani;               ///< the launch animation
    plat::Ref<plat::Animator> AniLightUp;        ///< the sea lighting up under the shell
    bool Spawn = true;                           ///< armed
    plat::Ref<plat::Transform> spawnPoint;       ///< where the star shell bursts
    float Soundlevel = 0.f;                      ///< not read: launch sounds play at volume 1
    Clips CroudGasp;                             ///< crowd gasps at the first star shell
    std::string AnimationName;                   ///< launch state chosen at the last press
    int AnimationIndex = 0;                      ///< its number, 1 to 4

    NV_FIELDS(templateToSpawn, playsound, Ani, AniLightUp, Spawn, spawnPoint, Soundlevel, CroudGasp, AnimationName,
              AnimationIndex)
    NV_OPS(LaunchRocket, EXP, CroudGasps, ResetRocket)

    /// A press: picks a launch animation and, when armed, launches.
    void LaunchRocket();
    /// The star shell bursts.
    void EXP();
    /// The crowd gasps (once).
    void CroudGasps();
    /// Ready again.
    void ResetRocket() { Spawn = true; }

protected:
    void onStart() override;

private:
    void playLaunchAnimations();
    void playHere(const Clips& clips);

    bool HasGasped = false; // the gasp is still to come
};
