// The aircraft spawner.
#include "world/ChangePos.h"

#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Handles.h"
#include "platform/Random.h"
#include "world/DestroyObjectTimer.h"

using namespace plat;

// Runs as a chain of delayed calls: the start picks an end and schedules the first switch, and
// each switch jumps, spawns and schedules the next one. Copies start wherever the spawner stands
// when the call fires, so the jump comes before the spawn. Extra aircraft and the sound hang off a
// switch as separate timers.
void ChangePos::onStart() {
    T = &transform();
    jumpTo(random().range(1, 3) == 2 ? kFarEnd : -kFarEnd);                     // 1 or 2
    callLater(&ChangePos::Swith1, static_cast<double>(random().range(3, 120))); // 3 to 119 s
}

void ChangePos::jumpTo(float z) {
    const float x = static_cast<float>(random().range(-90, 90)); // -90 to 89
    transform().setPosition({x, kHeight, z});
}

void ChangePos::Swith1() {
    const bool was = SwithPos;
    SwithPos = !SwithPos;
    // With the flag false it goes to z = 90 and leaves the flag true, so the next switch goes to
    // -90.
    jumpTo(was ? -kFarEnd : kFarEnd);
    if (planeTemplate) {
        spawnPlane();
        callLater(&ChangePos::PlaySound, 78.0);
    }
    // One switch in seven gets this far, and a second aircraft then follows one time in four,
    // about 1 in 28 overall.
    if (random().range(0, 7) == 2)                                                          // 0 to 6
        callLater(&ChangePos::SpawnSecondPlane, static_cast<double>(random().range(3, 9))); // 3 to 8 s
    callLater(&ChangePos::Swith1, static_cast<double>(random().range(70, 220)));            // 70 to 219 s
}

void ChangePos::SpawnSecondPlane() {
    if (!planeTemplate) return;
    if (random().range(0, 4) == 2) spawnPlane(); // 0 to 3
    // This draw is separate from the one above, so the later aircraft can come without the second.
    // It fires 58 to 118 s after the switch, possibly after the next jump, and then starts from
    // the new end.
    if (random().range(0, 7) == 2)
        callLater(&ChangePos::SpawnThirdPlane, static_cast<double>(random().range(55, 111))); // 55 to 110 s
}

void ChangePos::SpawnThirdPlane() {
    if (planeTemplate) spawnPlane();
}

void ChangePos::spawnPlane() {
    GameObject* copy = instantiate(*planeTemplate, transform().position(), identityQuat());
    if (!copy) return;
    // An aircraft whose template has no lifetime of its own would fly on for ever: it goes after a while.
    if (!copy->getComponentInChildren<DestroyObjectTimer>(true)) destroy(copy, kPlaneLifetime);
}

void ChangePos::PlaySound() {
    if (playsound.empty()) return;
    // The integer draw leaves out its upper bound, so the size itself is a valid limit; the empty
    // check above keeps the range from being empty.
    const auto& clip = playsound[static_cast<std::size_t>(random().range(0, static_cast<int>(playsound.size())))];
    const Transform* at = Player.get();
    const float volume = random().range(0.2f, 0.8f);
    audio().playClipAtPoint(clip, at ? at->position() : transform().position(), volume);
}
