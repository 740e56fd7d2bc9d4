// Deck clean-up point.
#include "liner/CleanUpPoint.h"

#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Handles.h"
#include "platform/MeshRenderer.h"
#include "platform/Random.h"

using namespace plat;

// Switches the replacements in EnableList off at the start and, when RunCleanUP() is called, hides
// DestroyList, switches the replacements on, plays a sound and destroys its own object. Both
// phases go through switchEnableList(), so JustColliders has to keep its value between them. Once
// guards the run, because the object lives on for 0.2 seconds and can be called again in that
// time.
void CleanUpPoint::onStart() {
    if (auto* mesh = gameObject().getComponent<MeshRenderer>()) mesh->setEnabled(false);
    switchEnableList(false);
    // When the look-up fails, AudioOrigin keeps its configured value.
    if (AutoFindOrigin)
        if (GameObject* chatter = find("CHATTERpoints")) AudioOrigin = chatter->transform();
}

void CleanUpPoint::switchEnableList(bool on) {
    for (const auto& entry : EnableList) {
        GameObject* o = entry.get();
        if (!o) continue;
        // With JustColliders the object's active state is left alone, and an entry without a
        // collider is passed over.
        if (!JustColliders) o->setActive(on);
        else if (auto* c = o->getComponent<Collider>()) c->setEnabled(on);
    }
}

void CleanUpPoint::RunCleanUP() {
    if (!Once) return;
    Once = false;
    show(DestroyList, false);
    switchEnableList(true);
    if (!playsound.empty()) audio().playClipAtPoint(randomClip(playsound, random()), soundPosition(), Soundlevel);
    destroyObject(0.2);
}

Vec3 CleanUpPoint::soundPosition() const {
    const Transform* origin = AudioOrigin.get();
    if (!origin) return transform().position();
    if (const Transform* custom = CustomOrigin.get()) return custom->position();
    return origin->position();
}
