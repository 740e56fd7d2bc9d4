// Leaves a copy of a random template where a particle of its system hits something, facing away from the
// surface; its collisions may be switched on only some seconds after it starts.
#pragma once

#include "platform/Component.h"
#include "platform/ParticleSystem.h"

#include <vector>

class ParticleCollisionSpawner : public plat::Component {
public:
    static constexpr const char* kTypeName = "ParticleCollisionSpawner";

    std::vector<plat::Ref<plat::GameObject>> spawnTemplate; ///< what may be left at a hit
    int collisionLayer = 0;                                 ///< layer bit mask; not read
    plat::Ref<plat::ParticleSystem> ps;                     ///< the system on its own object
    bool EnableCol = false;                                 ///< switch the collisions on after `Detecttime`
    float Detecttime = 0.f;                                 ///< game seconds; 0 reads as 4

    NV_FIELDS(spawnTemplate, collisionLayer, ps, EnableCol, Detecttime)
    NV_OPS(DetectCol)

    /// Switches the system's collision module on.
    void DetectCol();
    /// The pose of a copy left at a hit: forward along the surface normal.
    static plat::Quat hitRotation(plat::Vec3 normal);
    /// What one contact against `other` does (the system calls it once per frame and hit object).
    void onParticleContact(plat::GameObject& other);

protected:
    void onStart() override;

private:
    std::vector<plat::ParticleCollisionEvent> collisionEvents;
};
