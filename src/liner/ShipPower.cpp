// Ship power: window, funnel, pipe and port-light switching, the two flickers and the power failure.
#include "liner/ShipPower.h"

#include "gameflow/SceneNames.h"
#include "liner/LightsPort.h"
#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/GameObject.h"
#include "platform/Handles.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "world/DayNight.h"
#include "world/RandomEnable.h"

#include <string>

using namespace plat;

namespace {

// Switches the ship's lights by swapping shared materials on hull, funnels and pipes and by
// telling the port lights to flicker. The first sea contact schedules PowerOut, which at night
// starts the dying flicker and the spark sounds, and by day or night leads on to the electrical
// shorts. PowerOutIce runs a shorter flicker that ends lit, while PowerOff and PowerON set a look
// without a blinking phase. The pipe and port-light lists that these share are rebuilt from tags
// in onStart.
void setFirst(const Ref<MeshRenderer>& r, const ShipPower::MaterialPtr& m) {
    if (MeshRenderer* mr = r.get(); mr && m) mr->setSharedMaterial(m);
}

/// `r`'s list with `m` in slot 1; false when there is no renderer or material, or fewer than two slots.
// Materials the scene left empty are skipped, so that no renderer is handed a missing material.
bool slotOne(MeshRenderer* r, const ShipPower::MaterialPtr& m, std::vector<ShipPower::MaterialPtr>& list) {
    if (!r || !m || r->materials.size() < 2) return false;
    // Works on a copy, so the other slots keep their materials and the renderer changes only when
    // the caller hands the list back.
    list = r->materials;
    list[1] = m;
    return true;
}

} // namespace

void ShipPower::onCreate() {
    Electrics = find("ELECTRICS-SHORT");
    portLights.clear();
}

void ShipPower::onStart() {
    // Cleared before filling, so entries already in the field are replaced and not listed twice.
    PIPES.clear();
    for (GameObject* o : findAllWithTag("Pipes")) PIPES.emplace_back(o);
    DayNight = find(names::kDayNightControl);
    if (auto* own = gameObject().getComponent<MeshRenderer>()) own->setEnabled(false);
    portLights.clear();
    for (GameObject* o : findAllWithTag("LightsPort")) portLights.emplace_back(o);
}

// Once drops before anything is scheduled, so later sea contacts cannot start a second failure.
// The sound plays at once; the power goes 2 to 7 s later.
void ShipPower::onTriggerEnter(const Contact& contact) {
    if (!Once || !contact.compareTag("OceanSurface")) return;
    Once = false;
    callLater(&ShipPower::PowerOut, random().range(2.f, 7.f));
    playAtSelf(playsound2, Soundlevel);
}

// Night means that the DayNight component is found and its DN is false. A missing holder or
// component counts as day, which skips both flickers.
bool ShipPower::isNight() const {
    GameObject* holder = DayNight.get();
    auto* dn = holder ? holder->getComponent<::DayNight>() : nullptr;
    return dn && !dn->DN;
}

void ShipPower::playAtSelf(const Clips& clips, float volume) {
    audio().playClipAtPoint(randomClip(clips, random()), transform().position(), volume);
}

// The list built from FrontShip also goes to FrontShipLower, which therefore takes over all of its
// slots and not only slot 1. If FrontShip is missing or has fewer than two slots, the lower part
// stays as it is too. BackShip starts from its own list.
void ShipPower::setWindowMaterial(const MaterialPtr& m) {
    std::vector<MaterialPtr> list;
    if (slotOne(FrontShip.get(), m, list)) {
        FrontShip->setSharedMaterials(list);
        if (MeshRenderer* lower = FrontShipLower.get()) lower->setSharedMaterials(list);
    }
    if (slotOne(BackShip.get(), m, list)) BackShip->setSharedMaterials(list);
}

// Pipes follow on every call; allFour only decides whether Funnal1 and Funnal2 change as well. A
// null material changes nothing.
void ShipPower::setFunnels(const MaterialPtr& m, bool allFour) {
    if (allFour) {
        setFirst(Funnal1, m);
        setFirst(Funnal2, m);
    }
    setFirst(Funnal3, m);
    setFirst(Funnal4, m);
    for (auto& p : PIPES)
        if (GameObject* o = p.get())
            if (auto* r = o->getComponent<MeshRenderer>(); r && m) r->setSharedMaterial(m);
}

// Takes a plain function pointer, so a lambda passed here cannot capture and must work from the
// object alone.
void ShipPower::eachPortLight(void (*fn)(GameObject&)) {
    for (auto& p : portLights)
        if (GameObject* o = p.get()) fn(*o);
}

// The flicker and the sparks are started, not awaited, so they run side by side.
void ShipPower::PowerOut() {
    if (isNight()) {
        startSequence(RandomLightFlicker());
        if (!playsoundsparks.empty()) startSequence(LateSound());
    }
    callLater(&ShipPower::ElectronicDelay, random().range(1, 3)); // whole 1 or 2 seconds
}

void ShipPower::ElectronicDelay() {
    GameObject* shorts = Electrics.get();
    auto* re = shorts ? shorts->getComponent<RandomEnable>() : nullptr;
    if (!re) {
        log().warning("ShipPower: \"ELECTRICS-SHORT\" with its RandomEnable not found; no electrical shorts");
        return;
    }
    re->startSequence(re->RandomEnableRoutine());
}

float ShipPower::blinkLength(float wait) const {
    // A wait of 0 s or less lasts until the next frame: count that frame, or a flicker with such blink times
    // would never reach its end and the lights would blink for ever.
    return wait > 0.f ? wait : time().deltaTime();
}

Sequence ShipPower::RandomLightFlicker() {
    // The draw below needs at least one material; an empty list ends the routine with the lights
    // untouched.
    if (LightsOffAndOn.empty()) co_return;
    for (float elapsed = 0.f; elapsed < flickerDuration;) {
        const auto& m =
            LightsOffAndOn[static_cast<std::size_t>(random().range(0, static_cast<int>(LightsOffAndOn.size())))];
        if (FrontShip) setWindowMaterial(m);
        const bool lit = random().value() > 0.5f;
        for (auto& p : portLights) show(p, lit);
        const float wait = random().range(minBlinkTime, maxBlinkTime);
        co_await Wait{wait};
        // Adds up the requested waits, not measured time. With the defaults, 2 s of blinks of 0.05
        // to 0.2 s make about 10 to 40 passes.
        elapsed += blinkLength(wait);
    }
    if (FrontShip) setWindowMaterial(LightsOFF);
    setFunnels(Funnaloff, false);
    eachPortLight([](GameObject& o) {
        // The last blink may have left the port lights inactive, so each is switched on before its
        // own flicker starts.
        o.setActive(true);
        if (auto* pl = o.getComponent<LightsPort>()) pl->StartFlickerOFF();
    });
    show(LongGlows, false);
}

// The first spark sound plays at two thirds of Soundlevel, the second at full level 1 s later. The
// splinter follows 4.5 s after the start (1 + 3.5).
Sequence ShipPower::LateSound() {
    playAtSelf(playsoundsparks, Soundlevel / 1.5f);
    co_await Wait{1.0};
    playAtSelf(playsoundsparks, Soundlevel);
    callLater(&ShipPower::ShipSplinter, 3.5);
}

void ShipPower::ShipSplinter() {
    if (WoodSplit.empty()) {
        log().warning("ShipPower: no WoodSplit clip; the splinter sound is skipped");
        return;
    }
    playAtSelf(WoodSplit, 1.f);
}

void ShipPower::PowerOutIce() {
    if (isNight()) startSequence(RandomLightFlickerICE());
}

Sequence ShipPower::RandomLightFlickerICE() {
    if (LightsOffAndOn.empty()) co_return;
    // A third of the failure flicker: the default 2 s gives about 0.67 s, or roughly 4 to 14
    // blinks. Port lights stay out of this loop and get their own flicker after it.
    for (float elapsed = 0.f; elapsed < flickerDuration / 3.f;) {
        const auto& m =
            LightsOffAndOn[static_cast<std::size_t>(random().range(0, static_cast<int>(LightsOffAndOn.size())))];
        if (FrontShip) {
            std::vector<MaterialPtr> list;
            if (slotOne(FrontShip.get(), m, list)) {
                FrontShip->setSharedMaterials(list);
                if (MeshRenderer* lower = FrontShipLower.get()) lower->setSharedMaterials(list);
                setFunnels(Funnalon, true);
            }
            if (slotOne(BackShip.get(), m, list)) {
                BackShip->setSharedMaterials(list);
                setFunnels(Funnaloff, true);
            }
        }
        const float wait = random().range(minBlinkTime, maxBlinkTime);
        co_await Wait{wait};
        elapsed += blinkLength(wait);
    }
    // The last blink leaves a randomly drawn window material behind, so the lit one is set
    // explicitly.
    if (FrontShip) setWindowMaterial(LightsON);
    setFunnels(Funnalon, true);
    eachPortLight([](GameObject& o) {
        if (auto* pl = o.getComponent<LightsPort>()) pl->StartFlickerIce();
    });
    show(LongGlows, true);
}

void ShipPower::PowerOff() {
    setWindowMaterial(LightsOFF);
    eachPortLight([](GameObject& o) {
        if (auto* pl = o.getComponent<LightsPort>()) pl->StartFlickerOFF();
    });
    show(LongGlows, false);
    setFunnels(Funnaloff, false);
}

void ShipPower::PowerON() {
    if (FrontShip) setWindowMaterial(LightsON);
    eachPortLight([](GameObject& o) {
        if (auto* pl = o.getComponent<LightsPort>()) pl->StartFlickerON();
    });
    show(LongGlows, true);
    setFunnels(Funnalon, false);
}
