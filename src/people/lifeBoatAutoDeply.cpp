// Automatic lifeboat launcher.
#include "people/lifeBoatAutoDeply.h"

#include "people/LifeBoatdeploy.h"
#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/Random.h"

using namespace plat;

// Waits unseen until the first contact with the sea, then starts the launch sequence and plays one
// sound. The sequence draws boats from a shrinking copy of LifeBoats and destroys this object once
// the copy is empty.
void lifeBoatAutoDeply::onCreate() {
    Once = true;
    if (auto* mesh = gameObject().getComponent<MeshRenderer>()) mesh->setEnabled(false);
    if (AutoFindOrigin)
        if (GameObject* chatter = find("CHATTERpoints")) AudioOrigin = chatter->transform();
}

void lifeBoatAutoDeply::onTriggerEnter(const Contact& contact) {
    if (!Once || !contact.compareTag("OceanSurface")) return;
    Once = false;
    startSequence(&lifeBoatAutoDeply::LaunchSequence);
    // The sequence has already started here, so a trigger without clips still launches its boats,
    // silently.
    if (SoundPlay.empty()) return;
    Vec3 at = transform().position();
    // AudioOrigin comes first, then the sea object's position, and this trigger's own position
    // when both are gone.
    if (const Transform* origin = AudioOrigin.get()) at = origin->position();
    else if (const GameObject* sea = contact.gameObject()) at = sea->transform().position();
    audio().playClipAtPoint(randomClip(SoundPlay, random()), at, Soundlevel);
}

Sequence lifeBoatAutoDeply::LaunchSequence() {
    std::vector<Ref<GameObject>> left = LifeBoats;
    while (!left.empty()) {
        co_await Wait{random().range(minDeployDelay, maxDeployDelay)};
        // The upper bound is excluded: with three boats left, i is 0, 1 or 2.
        const int i = random().range(0, static_cast<int>(left.size()));
        GameObject* boat = left[static_cast<std::size_t>(i)].get();
        LifeBoatdeploy* deploy = boat ? boat->getComponentInChildren<LifeBoatdeploy>(true) : nullptr;
        if (deploy) deploy->DeployLifeBoat();
        else log().warning("lifeBoatAutoDeply: entry " + std::to_string(i) + " is gone or has no LifeBoatdeploy");
        // Erased whether or not it launched, so an entry is drawn once and a bad one cannot keep
        // the loop going.
        left.erase(left.begin() + i);
    }
    destroyObject();
}
