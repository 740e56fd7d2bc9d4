// Port lights: state, glow, blob-shadow switch and the flicker shared by the four sequences.
#include "liner/LightsPort.h"

#include "gameflow/SceneNames.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/SpriteRenderer.h"
#include "volcano/LensFlare.h"
#include "world/DayNight.h"
#include "world/DynamicShaddow.h"

#include <string>

using namespace plat;

// Switches a light sprite, its glow, flare and blob shadow between lit and dark, flickering on the
// way. onStart gathers the parts and overwrites any timings set in the scene; ApplyState sets the
// parts together; the routines differ only in how flicker ends. StartFlickerOFF and StartFlickerON
// pass the wanted end through reverseFinalState, which is read when the flicker finishes.
void LightsPort::onStart() {
    DAYnight = find(names::kDayNightControl);
    flickerDuration = random().range(0.1f, 0.3f);
    minGap = 0.05f;
    maxGap = 0.2f;
    MainLight = gameObject().getComponent<SpriteRenderer>();
    LensFlare* flare = gameObject().getComponent<LensFlare>();
    // A flare that is disabled at the start is left out, so ApplyState never switches it on.
    Flares = flare && flare->enabled() ? flare : nullptr;
    LightGlows = nullptr;
    for (SpriteRenderer* s : gameObject().getComponentsInChildren<SpriteRenderer>())
        if (s != MainLight.get()) {
            LightGlows = &s->gameObject();
            break;
        }
}

void LightsPort::ApplyState(bool isOn) {
    if (SpriteRenderer* s = MainLight.get()) s->sprite = isOn ? LightOn : LightOff;
    if (LensFlare* flare = Flares.get()) flare->setEnabled(isOn);
    if (GameObject* glow = LightGlows.get()) glow->setActive(isOn);
    if (GameObject* holder = DynamicShadows.get())
        if (auto* shadows = holder->getComponent<DynamicShaddow>()) {
            GameObject* dnHolder = DAYnight.get();
            auto* dn = dnHolder ? dnHolder->getComponent<DayNight>() : nullptr;
            // Without a DayNight the shadow simply follows the light; with one, DN must also be
            // false.
            shadows->shadowsEnabled = isOn && (!dn || !dn->DN);
        }
}

Sequence LightsPort::flicker(End end) {
    bool lit = false;
    // With 0.1 to 0.3 s in all and gaps of 0.05 to 0.2 s, the light toggles between one and about
    // six times, lit first.
    for (float elapsed = 0.f; elapsed < flickerDuration;) {
        lit = !lit;
        ApplyState(lit);
        const float wait = random().range(minGap, maxGap);
        co_await Wait{wait};
        elapsed += wait;
    }
    ApplyState(end == End::Lit || (end == End::AsFlagSays && reverseFinalState));
}

void LightsPort::FlickerRoutine() { startSequence(flicker(End::AsFlagSays)); }
void LightsPort::IceFlickerRoutine() { startSequence(flicker(End::Lit)); }
void LightsPort::FlickerOn() { startSequence(flicker(End::Lit)); }
void LightsPort::FlickerOFF() { startSequence(flicker(End::Dark)); }

void LightsPort::StartFlickerOFF() {
    reverseFinalState = false;
    if (gameObject().activeInHierarchy()) FlickerRoutine();
}

void LightsPort::StartFlickerON() {
    reverseFinalState = true;
    if (gameObject().activeInHierarchy()) FlickerRoutine();
}

void LightsPort::StartFlickerIce() {
    if (!gameObject().activeInHierarchy()) return;
    // Also makes a plain flicker that is still running end lit, since that one reads the flag at
    // its end.
    reverseFinalState = true;
    IceFlickerRoutine();
}
