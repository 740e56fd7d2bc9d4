// The mine challenge's spawner: mines appear ahead of the liner at random offsets, sooner the faster it goes.
#pragma once

#include "platform/Component.h"

class UserControl;

class SPAWNmines : public plat::Component {
public:
    static constexpr const char* kTypeName = "SPAWNmines";

    plat::Ref<plat::Transform> spawnPoint;    ///< "Bell.warning": mines appear relative to it
    plat::Ref<plat::GameObject> mineTemplate; ///< the mine
    bool HARD = false;
    float spawnInterval = 2.f; ///< game seconds: the last interval drawn
    plat::Ref<UserControl> userControl;
    /// Game seconds a spawned mine lives unless it removes itself first (0: for ever).
    float mineLifetime = 40.f;

    NV_FIELDS(spawnPoint, mineTemplate, HARD, spawnInterval, userControl, mineLifetime)
    NV_OPS(ScheduleNextSpawn, SpawnMine, SpawnMine2)

    /// Draws the next interval and schedules SpawnMine after it (shortened by the liner's speed).
    void ScheduleNextSpawn();
    /// Places one mine ahead and schedules the next.
    void SpawnMine();
    /// The narrow variant: one mine in two, close to the course; schedules nothing.
    void SpawnMine2();

    /// The delay before the next mine for an interval and a power value (both draws fixed).
    static float delayFor(float interval, float powerValue);

protected:
    void onStart() override;

private:
    struct Range {
        float x, y, zMin, zMax;
    };
    void place(const Range& r);
    bool ready();
    bool warned_ = false;
};
