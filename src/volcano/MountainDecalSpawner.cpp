// Splatter decals on the mountain.
#include "volcano/MountainDecalSpawner.h"

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "volcano/CheckDirection.h"
#include "volcano/VolcanoControl.h"
#include "volcano/VolcanoSpawn.h"

#include <limits>

using namespace plat;

// The start picks the marker nearest to the spawner itself, then a sequence waits, casts one ray
// down and lets allowed() judge the hit by that marker's name and the VolcanoControl pressure. A
// placed decal's CheckDirection gets the same marker as its target. DecalSpawner works separately,
// from contacts alone, without markers or pressure.
void MountainDecalSpawner::onStart() {
    Splatter.clear();
    for (GameObject* o : findAllWithTag("DirPoint")) Splatter.emplace_back(o);
    closest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    Vec3 here = transform().position();
    for (const auto& ref : Splatter) {
        GameObject* o = ref.get();
        if (!o) continue;
        Vec3 d = o->transform().position() - here;
        if (float sq = glm::dot(d, d); sq < best) best = sq, closest = o;
    }
    startSequence(&MountainDecalSpawner::Place);
}

Sequence MountainDecalSpawner::Place() {
    co_await Wait{ShortTime ? random().range(1.f, 4.f) : random().range(1.f, 5.f)};
    if (!Once) co_return;
    auto h = physics().raycast(transform().position(), -kUp, maxDistance, static_cast<std::uint32_t>(layerMask));
    if (h && h->object && h->object->compareTag("Mountain")) {
        hit = *h;
        if (allowed(*h)) {
            Quat r = volcano::lookAlongOr(-h->normal, identityQuat());
            if (GameObject* copy = volcano::spawnRandom(*this, decalTemplate, h->point, r))
                if (CheckDirection* turn = copy->getComponentInChildren<CheckDirection>(); turn && closest)
                    turn->target = &closest->transform();
        }
    }
    // Cleared even when the ray missed or the spot was refused: there is a single try.
    Once = false;
}

// The two named markers split the pressure at 330: at exactly 330 "Center" refuses, while
// "DirPoint1" accepts a hit 0.3 away and refuses one 0.2 away. Other marker names accept every
// hit.
bool MountainDecalSpawner::allowed(const RaycastHit& h) {
    GameObject* marker = closest.get();
    // Without markers every spot takes a decal.
    if (!marker) return true;
    const VolcanoControl* vc = h.object->getComponentInParent<VolcanoControl>();
    if (marker->name() == "Center") {
        Dis = distance(h.point, marker->transform().position());
        return !(vc && vc->Delayer >= kHighPressure);
    }
    if (marker->name() == "DirPoint1") {
        Dis = distance(h.point, marker->transform().position());
        // The upper slopes need the controller's pressure; without one they stay clean.
        return vc && vc->Delayer >= kHighPressure && Dis > kMarkerClearance;
    }
    return true;
}

void DecalSpawner::onCollisionEnter(const Contact& contact) {
    if (!contact.compareTag("Mountain")) return;
    // Once is cleared after the loop, so a first touch with three points leaves three decals;
    // touching other objects does not use it up.
    if (Once)
        for (const ContactPoint& p : contact.points)
            volcano::spawnRandom(*this, decalTemplate, p.point, volcano::lookAlongOr(p.normal, identityQuat()));
    Once = false;
}
