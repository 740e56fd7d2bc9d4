// Mine spawner.
#include "gameflow/SPAWNmines.h"

#include "gameflow/SettingsKeys.h"
#include "liner/UserControl.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Settings.h"

#include <algorithm>
#include <cmath>

using namespace plat;

// Looks up the spawn point and the liner's control by object name, places a first mine at once and
// starts a chain of timers. ScheduleNextSpawn and SpawnMine then keep each other going through
// callLater, until ready finds the spawn point or the template missing.
void SPAWNmines::onStart() {
    if (GameObject* bell = find("Bell.warning")) spawnPoint = &bell->transform();
    if (GameObject* ship = find("NORVESSA.MAIN.CONTROL")) userControl = ship->getComponent<UserControl>();
    HARD = settings().getString(keys::Difficulty) != keys::Easy;
    callLater(&SPAWNmines::ScheduleNextSpawn, random().range(0.f, 1.f));
    place(HARD ? Range{0.51f, -0.089f, 0.f, 1.f} : Range{0.8f, -0.082f, 0.5f, 1.6f});
}

float SPAWNmines::delayFor(float interval, float powerValue) {
    // Interval 6 with power 60 gives a bonus of 0.5 and a delay of 0.5 * 5.5 = 2.75 seconds.
    // Negative power shortens the delay equally, and the floor of 0.1 keeps it at 0.05 seconds or
    // more.
    const float bonus = std::fabs(powerValue) / 120.f;
    return 0.5f * std::max(interval - bonus, 0.1f);
}

void SPAWNmines::ScheduleNextSpawn() {
    if (!ready()) return; // spawning stops: the warning was given once
    spawnInterval = HARD ? random().range(4.4f, 9.f) : random().range(5.7f, 12.f);
    const UserControl* uc = userControl.get();
    callLater(&SPAWNmines::SpawnMine, delayFor(spawnInterval, uc ? uc->S : 0.f));
}

void SPAWNmines::SpawnMine() {
    place(HARD ? Range{1.21f, -0.089f, 0.5f, 2.f} : Range{1.3f, -0.082f, 1.f, 2.3f});
    ScheduleNextSpawn();
}

void SPAWNmines::SpawnMine2() {
    if (random().range(1, 3) == 1) return; // one call in two places nothing
    place(HARD ? Range{0.21f, -0.089f, 0.5f, 2.f} : Range{0.3f, -0.082f, 1.f, 2.3f});
}

bool SPAWNmines::ready() {
    if (spawnPoint && mineTemplate) return true;
    if (!warned_) log().warning("SPAWNmines: the mine template or \"Bell.warning\" is missing; no mines are spawned");
    warned_ = true;
    return false;
}

void SPAWNmines::place(const Range& r) {
    if (!ready()) return;
    Transform* at = spawnPoint.get();
    // The offset is in the spawn point's own axes; multiplying by its rotation below keeps the
    // mines ahead on whatever heading it has.
    const Vec3 offset{random().range(-r.x, r.x), r.y, random().range(r.zMin, r.zMax)};
    const Quat turn = at->rotation();
    GameObject* mine = instantiate(*mineTemplate, at->position() + turn * offset, turn);
    // Mines would pile up behind the liner for as long as the scene runs; each goes after its lifetime.
    if (mine && mineLifetime > 0.f) destroy(mine, mineLifetime);
}
