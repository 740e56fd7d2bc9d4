// The crowd trigger: armed at creation, fired by the first sea contact.
#include "people/CROUDTriggers.h"

#include "gameflow/SettingsKeys.h"
#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/GameObject.h"
#include "platform/Handles.h"
#include "platform/MeshRenderer.h"
#include "platform/Random.h"
#include "platform/Settings.h"

using namespace plat;

// Hides its crowd groups and its own marker at creation, then waits for a contact tagged as the
// sea surface. The first such contact disarms the trigger, raises the urgency setting, starts the
// timed release and plays one sound if it has any. When the last group is out, the release
// destroys the trigger's object.
void CROUDTriggers::onCreate() {
    settings().setFloat(keys::WalkerUrgency, 0.001f);
    Once_ = true;
    if (auto* marker = gameObject().getComponent<MeshRenderer>()) marker->setEnabled(false);
    show(CROWDS, false);
    if (AutoFindOrigin)
        if (GameObject* origin = find("CHATTERpoints")) AudioOrigin = origin->transform();
}

void CROUDTriggers::onTriggerEnter(const Contact& contact) {
    if (!Once_ || contact.tag != "OceanSurface") return;
    Sinktime = settings().getFloat(keys::WalkerUrgency);
    // Raised from the stored value, so several triggers add up: 0.001 becomes 0.002 at the first
    // contact and 0.003 at the second.
    settings().setFloat(keys::WalkerUrgency, Sinktime + 0.001f);
    Once_ = false;
    // Started before the sound check, so a trigger without sounds still releases its crowds.
    startSequence(&CROUDTriggers::DEPLOYCROUDS);
    if (playsound.empty()) return;
    auto clip = randomClip(playsound, random());
    Transform* origin = AudioOrigin.get();
    audio().playClipAtPoint(clip, origin ? origin->position() : transform().position(), Soundlevel);
}

Sequence CROUDTriggers::DEPLOYCROUDS() {
    // Works on a copy, so CROWDS itself stays whole while groups are drawn and removed.
    std::vector<Ref<GameObject>> remaining = CROWDS;
    while (!remaining.empty()) {
        co_await Wait{random().range(minDeployDelay, maxDeployDelay)};
        const auto i = static_cast<std::size_t>(random().range(0, static_cast<int>(remaining.size())));
        show(remaining[i], true);
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
    }
    destroyObject();
}
