// Pack-ice control: start button, countdown and gates.
#include "gameflow/ICEpackLevelcontrol.h"

#include "gameflow/FlagColor.h"
#include "gameflow/SettingsKeys.h"
#include "platform/GameObject.h"
#include "platform/Handles.h"
#include "platform/Log.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/Time.h"

#include <algorithm>
#include <cmath>

using namespace plat;

namespace {
// Runs the pack-ice challenge as a countdown that gates refill. onCreate() finds the scene objects
// by name and schedules the hiding of the pack; StartPackSystem() places it and sets isActive_,
// which lets onFrame() count down. A gate met in onTriggerEnter() raises packHit, is stored and
// puts currentTimer back to the full length. The texts are redrawn from packHit and currentTimer
// by refreshTexts(), so it comes after a change to either.
template <class T> T* componentOn(const Component& by, const char* name) {
    T* c = by.findComponentOn<T>(name);
    if (!c) by.log().warning(std::string("ICEpackLevelcontrol: \"") + name + "\" not found");
    return c;
}
} // namespace

void ICEpackLevelcontrol::onCreate() {
    timer = 55.f;
    timerText = componentOn<Text>(*this, "TIMER pack text");
    packText = componentOn<Text>(*this, "IP LEVEL text");
    currentTimer = timer;
    ICEpackEngage = find("PACK ICE CHALLANGE");
    if (!ICEpackEngage) log().warning("ICEpackLevelcontrol: \"PACK ICE CHALLANGE\" not found");
    if (GameObject* spawner = find("PACK ICE CHALLANGE SPAWNER")) ICEpackTransform = &spawner->transform();
    callLater(&ICEpackLevelcontrol::DisableIcePack, 8.0);
    if (Text* t = packText.get()) t->text = "START";
    if (Text* t = timerText.get()) t->text = formatFloat(timer);
    ShipBackEnd = find("TILT.BACK");
}

void ICEpackLevelcontrol::DisableIcePack() {
    // A run that has started keeps its ice and gates.
    if (!isActive_) show(ICEpackEngage, false);
}

void ICEpackLevelcontrol::StartPackSystem() {
    isActive_ = true;
    show(ViewChange, false);
    show(ViewChange2, false);
    show(StartChallenge, false);
    packHit = 0;
    currentTimer = timer;
    if (GameObject* pack = ICEpackEngage.get()) {
        pack->setActive(true);
        // Without the spawner the pack is still shown, at the place it already has.
        if (Transform* at = ICEpackTransform.get()) {
            pack->transform().setPosition(at->position());
            pack->transform().setRotation(at->rotation());
        }
    }
    refreshTexts();
    log().info("ICE Pack system started");
    show(ShipBackEnd, false);
}

void ICEpackLevelcontrol::onFrame() {
    if (!isActive_ || currentTimer <= 0.f) return;
    // Two units go per game second, so the full 55 last 27.5 s. The clamp stops the countdown at
    // exactly 0, where the test above ends further updates.
    currentTimer = std::max(0.f, currentTimer - 2.f * time().deltaTime());
    refreshTexts();
}

void ICEpackLevelcontrol::onTriggerEnter(const Contact& contact) {
    if (!contact.compareTag("LEVELtick")) return;
    GameObject* gate = contact.gameObject();
    // A gate counts once, however many of the liner's colliders meet it before its removal at the frame's end.
    if (!gate || std::find(counted_.begin(), counted_.end(), Ref<GameObject>(gate)) != counted_.end()) return;
    // References to gates already gone are dropped here, which keeps the list down to gates still
    // awaiting removal.
    std::erase_if(counted_, [](const Ref<GameObject>& g) { return !g; });
    counted_.emplace_back(gate);
    if (auto* flags = gate->getComponent<FlagColor>()) flags->FLAGcolorchange();
    destroy(gate);
    ++packHit;
    // The suffix from the settings gives each difficulty its own record key.
    const std::string key = keys::withSuffix(settings(), keys::PackIceRecord);
    settings().setInt(key, packHit);
    log().info(key + ": " + formatInt(settings().getInt(key)));
    settings().save();
    currentTimer = timer;
    refreshTexts();
}

// With 54.2 left the text reads 55; with 54.0004 the small allowance makes it 54, where a plain
// round-up would give 55.
void ICEpackLevelcontrol::refreshTexts() {
    // The smallest whole number not below the countdown, forgiving the frame times' rounding.
    if (Text* t = timerText.get()) t->text = formatInt(static_cast<long long>(std::ceil(currentTimer - 1e-3f)));
    if (Text* t = packText.get()) t->text = "LEVEL: " + formatInt(packHit);
}
