// The rocket launcher.
#include "world/OnSpawnEnable.h"

#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"

#include <string>

using namespace plat;

// Runs a launch as a chain of delayed calls: LaunchRocket disarms the launcher and plays sound and
// animation, EXP spawns the shell, and CroudGasps and ResetRocket follow from there. Spawn blocks
// a second launch while one is under way. HasGasped is true while the gasp is still to come.
void OnSpawnEnable::onStart() {
    Spawn = true;
    HasGasped = true;
}

void OnSpawnEnable::LaunchRocket() {
    AnimationIndex = random().range(1, 5);
    AnimationName = "RocketLaunch" + std::to_string(AnimationIndex);
    if (!Spawn) return;
    Spawn = false;
    playHere(playsound); // an empty list launches in silence
    if (!templateToSpawn) return;
    playLaunchAnimations();
    callLater(&OnSpawnEnable::EXP, 5.0);
}

void OnSpawnEnable::playLaunchAnimations() {
    if (Animator* a = Ani.get()) {
        a->play("RocketLaunchNo");
        a->play(AnimationName);
    }
    if (Animator* a = AniLightUp.get()) {
        a->play("SeaLightUpIdel");
        a->play("SeaLightUp");
    }
}

void OnSpawnEnable::EXP() {
    GameObject* shell = templateToSpawn.get();
    if (!shell) return;
    // Scheduled before the spawn point check, so a missing spawn point costs the star shell but
    // still rearms the launcher, 5 + 8 = 13 s after the launch.
    callLater(&OnSpawnEnable::ResetRocket, 8.0);
    Transform* at = spawnPoint.get();
    if (!at) {
        log().warning("OnSpawnEnable: no spawn point on \"" + gameObject().name() + "\"; no star shell");
        return;
    }
    instantiate(*shell, at->position(), at->rotation());
    if (HasGasped) callLater(&OnSpawnEnable::CroudGasps, 1.5);
}

void OnSpawnEnable::CroudGasps() {
    if (CroudGasp.empty()) return;
    // Cleared only when there are clips to play, so an empty list doesn't use up the gasp.
    HasGasped = false;
    playHere(CroudGasp);
}

void OnSpawnEnable::playHere(const Clips& clips) {
    audio().playClipAtPoint(randomClip(clips, random()), transform().position(), 1.f);
}
