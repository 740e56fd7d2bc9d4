// Eruption controller: set-up, the per-step feedback (flash, smoke tint, lava light, flare, glow, bar), the
// eruption step and its band table, and the scene-bound operations.
//
// Sections: registration; set-up; per-step update; eruption step and bands; spawning; scene operations.
#include "volcano/VolcanoControl.h"

#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Light.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/Math.h"
#include "platform/ParticleSystem.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/SpriteRenderer.h"
#include "platform/Time.h"
#include "volcano/LensFlare.h"
#include "volcano/SpentCopies.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

using namespace plat;
using Self = VolcanoControl;

// ---- registration -----------------------------------------------------------------------------------------

namespace {

// While the pressure is below zero the light formulas go negative; a light cannot shine less than nothing.
void setIntensity(const Ref<Light>& light, float v) {
    if (Light* l = light.get()) l->intensity = std::max(0.f, v);
}

void setRange(const Ref<Light>& light, float v) {
    if (Light* l = light.get()) l->range = std::max(0.f, v);
}

void setFlare(const Ref<LensFlare>& flare, float v) {
    if (LensFlare* f = flare.get()) f->intensity = v;
}

} // namespace

// ---- set-up -----------------------------------------------------------------------------------------------

void Self::onStart() {
    // The window counts physics steps, not seconds: timer gains 1 a step, and an eruption step
    // runs once it passes a value drawn from this window.
    MINt = 40.f;
    MAXt = 50.f;
    if (IOS) {
        log().info("Volcano IOS Activate");
        // A lower window makes the eruption steps come about ten physics steps sooner.
        MINt = 30.f;
        MAXt = 40.f;
    }
    warnMissingReferences();

    if (GameObject* video = LAVAvid.get()) video->setActive(true);
    SF = true;
    SPyro = true;
    cceck = false;
    LC = false;
    // The lava pool and the flows spawn at this transform, and soundHooter measures from it.
    TR = &transform();
    Auto = false;
    Fade = false;

    setIntensity(LavaLight, 0.06f);
    setFlare(LensFlares, 0.f);
    // Both flags allow one use each, the blast and the lava pool; ZeroDelay sets them again.
    OnceEX = true;
    OncePool = true;

    if (Volight) color = Volight->color();
    powerup = false;
    intens = 0.f;
    setIntensity(Llight, 0.f);

    spawn(SmokeCratorVent, "SmokeCratorVent", In, "In");
    // Band 6 can show the lamp again, and band 1 can hide it.
    setFlashLightShown(false);
    if (Image* bar = Fillbar.get()) bar->setFillAmount(0.f);

    // The same value as the floor in eruptionStep, so the volcano starts at rest in band 0.
    Delayer = -20.f;
    callLater(&VolcanoControl::DelayStart, 9.0);
    Oppt = true;
}

// Each physics step reads these; a missing one is skipped quietly there, so say so once here.
void Self::warnMissingReferences() {
    std::string missing;
    auto check = [&](bool present, const char* name) {
        // The first name goes in bare and later ones after a comma, so two gaps read "LavaLight,
        // VV" in a single warning.
        if (!present) missing += missing.empty() ? name : std::string(", ") + name;
    };
    check(static_cast<bool>(LavaLight), "LavaLight");
    check(static_cast<bool>(Llight), "Llight");
    check(static_cast<bool>(LensFlares), "LensFlares");
    check(static_cast<bool>(lensFlareTransform), "lensFlareTransform");
    check(static_cast<bool>(mainCamera), "mainCamera");
    check(static_cast<bool>(Fillbar), "Fillbar");
    check(static_cast<bool>(VV), "VV");
    check(Smoke5vol != nullptr, "Smoke5vol");
    if (!missing.empty())
        log().warning("VolcanoControl on " + gameObject().name() + ": no " + missing +
                      " set; those effects are skipped");
}

// ---- per-step update --------------------------------------------------------------------------------------

void Self::onPhysicsStep() {
    // Over 41 steps this adds 3.69, more than the 1.3 that one eruption step takes off, so the
    // pressure climbs by itself.
    if (Auto) Delayer += 0.09f;
    timer += 1.f;
    updateFlash();
    updateLavaLight();
    updateFlare();

    // The floor of 0.1 holds up to a pressure of 30; at 600 the glow has scale 2.
    scaleValue = std::max(Delayer / 300.f, 0.1f);
    if (Transform* glow = VV.get()) glow->setLocalScale(Vec3(scaleValue));

    updateBar();

    // A fresh draw every step, so the wait between eruption steps varies within the window.
    float u = random().range(MINt, MAXt);
    // With the window 40 to 50 this cannot be true at a count of 40 and must be true at 51. The
    // band that runs then sets timer back.
    if (timer > u) eruptionStep();
}

void Self::updateFlash() {
    // Linear decay: a flash of 6.5 is gone after 26 steps.
    intens -= 0.25f;
    setIntensity(Llight, intens);
    if (intens < 0.f) intens = 0.f;
    if (!DNight) {
        // The smoke brightens in step with the flash: 6.5 gives white, 3.25 mid grey and 0 black.
        float g = intens / 6.5f;
        SmokeEf = Color(g, g, g, 1.f);
        if (Smoke5vol) Smoke5vol->setColor(SmokeEf);
    }
}

// Must run before updateFlare, which overwrites this intensity while SF is off. A pressure of 340
// gives intensity 2 and range about 1.13.
void Self::updateLavaLight() {
    setIntensity(LavaLight, Delayer / 170.f);
    setRange(LavaLight, Delayer / 300.f);
}

void Self::updateFlare() {
    // Without a camera or a flare point no ray is cast, and the flare counts as visible.
    bool hidden = false;
    Camera* cam = mainCamera.get();
    Transform* flarePoint = lensFlareTransform.get();
    if (cam && flarePoint) {
        Vec3 from = cam->transform().position();
        Vec3 d = flarePoint->position() - from;
        // Also used as the ray's reach, so that ground beyond the flare point cannot hide it.
        float length = magnitude(d);
        // A zero-length ray meets nothing.
        if (length > 1e-5f)
            hidden = physics().raycast(from, d / length, length, static_cast<std::uint32_t>(mountainLayer)).has_value();
    }
    // A hidden flare fades out instead of vanishing, because only the target drops to zero. A
    // pressure of 440 gives a target of 0.501.
    float target = (hidden || !SF) ? 0.f : Delayer / 880.f + 0.001f;
    targetIntensity = target;
    // The share of the gap closed in this step, 0.04 for a step of 0.02 s at speed 2. The limit of
    // 1 keeps a long step from overshooting the target.
    float k = clamp(time().deltaTime() * fadeSpeed, 0.f, 1.f);
    currentIntensity += (target - currentIntensity) * k;
    setFlare(LensFlares, currentIntensity);
    if (!SF) setIntensity(LavaLight, currentIntensity);
}

void Self::updateBar() {
    // Clamped before the conversion, so an absurd pressure cannot overflow the step number.
    double raw = std::floor(static_cast<double>(Delayer) / 10.2941);
    raw = std::clamp(raw, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()));
    int s = static_cast<int>(raw);
    // The bar is redrawn only when the step number changes: pressures 21 and 25 are both step 2,
    // while 31 is step 3. At zero or below it keeps its last fill.
    if (s == lastStep || !(Delayer > 0.f)) return;
    lastStep = s;
    fillAmount = clamp(Delayer / maxDelayer, 0.f, 1.f);
    if (Image* bar = Fillbar.get()) bar->setFillAmount(fillAmount);
}

// ---- eruption step and bands ------------------------------------------------------------------------------

int Self::bandOf(float D) {
    // The order of the tests matters, as each one relies on those before it. From 40 up, a bound
    // belongs to the band below it: 100 is band 2, 650 is band 10 and 695 is still band 11.
    if (D <= 0.f) return 0;
    if (D < 2.f) return kQuietBand;
    if (D <= 40.f) return 1;
    if (D > 695.f) return kBlastBand;
    if (D > 650.f) return 11;
    // Bands 2 to 10 are 60 wide from 40, except band 10, which runs from 520 to 650.
    static constexpr float upper[] = {100.f, 160.f, 220.f, 280.f, 340.f, 400.f, 460.f, 520.f};
    // The first bound not below D decides: 250 passes 100, 160 and 220 and stops at 280, index 3,
    // which is band 5.
    for (int i = 0; i < 8; ++i)
        if (D <= upper[i]) return i + 2;
    return 10;
}

void Self::eruptionStep() {
    soundHooter();
    if (Transform* b = BPoint.get(); b && Player) {
        Vec3 look = Player->position() - b->position();
        look.y = 0.f;
        b->setRotation(lookRotation(look, kUp));
    }
    // Counted afresh before runBand, because flowCounter uses the size of this list to limit the
    // flows.
    flow.clear();
    for (GameObject* o : findAllWithTag("Flow")) flow.emplace_back(o);

    // The pressure leaks before the band is chosen: 41 drops to 39.7 and runs band 1, not band 2.
    Delayer -= 1.3f;
    if (Delayer < -20.f) Delayer = -20.f;
    runBand(bandOf(Delayer));
}

void Self::soundHooter() {
    // One eruption step in 51 on average goes on from here.
    if (!oneIn(51, 3)) return;
    Closest = nullptr;
    Vec3 home = transform().position();
    if (Transform* t = TR.get()) home = t->position();
    // Starts at infinity so that the first ship present is taken; with no ship Closest stays empty
    // and no horn sounds.
    float best = std::numeric_limits<float>::infinity();
    for (const auto& ship : ContainerShip) {
        GameObject* s = ship.get();
        if (!s) continue;
        Vec3 d = s->transform().position() - home;
        // Squared distances give the same order, so no root is needed to find the nearest ship.
        float sq = glm::dot(d, d);
        if (sq < best) best = sq, Closest = s;
    }
    GameObject* nearest = Closest.get();
    if (!nearest || !Player) return;
    // The ship was chosen by its distance from the volcano, but the viewer's distance decides
    // whether the horn sounds.
    dfp = distance(nearest->transform().position(), Player->position());
    if (dfp < 2.5f) audio().playClipAtPoint(randomClip(Hooter, random()), nearest->transform().position(), SoundLevel);
}

// The restart value of timer sets the pace: from 0 the next eruption step is at least 41 physics
// steps away in the 40 to 50 window, from 6 only 35.
void Self::runBand(int band) {
    // Each row: its actions in order, then the flow counter, then the step counter's restart value.
    switch (band) {
    case 0:
        if (oneIn(6, 2)) spawn(SmokeCrator1, "SmokeCrator1", In, "In");
        // One pool is laid until ZeroDelay sets OncePool again, however many steps stay in this
        // band.
        if (OncePool) spawn(LavaFlowPool1, "LavaFlowPool1", TR, "TR");
        OncePool = false;
        timer = 0.f;
        break;
    case 1:
        if (oneIn(6, 2)) {
            setFlashLightShown(false);
            spawn(SmokeCrator1, "SmokeCrator1", In, "In");
        }
        timer = 6.f;
        break;
    case 2:
        if (oneIn(5, 5)) spawn(SmokePuffSmolder, "SmokePuffSmolder", In, "In");
        spawn(LEVEL1, "LEVEL1", In, "In");
        if (oneIn(5, 2)) spawn(SmokeCrator1, "SmokeCrator1", Out, "Out");
        timer = 6.f;
        break;
    case 3:
        if (oneIn(5, 5)) spawn(SmokePuffSmolder, "SmokePuffSmolder", In, "In");
        if (oneIn(4, 4)) spawn(SmokeCratorVent, "SmokeCratorVent", H1, "H1");
        // The burst itself is certain here; the draw only picks which of two points it comes from.
        if (oneIn(2, 2)) spawn(LEVEL2, "LEVEL2", InConst, "InConst");
        else spawn(LEVEL2, "LEVEL2", In, "In");
        timer = 6.f;
        break;
    case 4:
        if (oneIn(4, 4)) spawn(SmokePuffSmolder, "SmokePuffSmolder", In, "In");
        if (oneIn(4, 4)) spawn(SmokeCratorVent, "SmokeCratorVent", H1, "H1");
        spawn(LEVEL3op1, "LEVEL3op1", Out, "Out");
        if (oneIn(2, 2)) spawn(LEVEL3, "LEVEL3", InConst, "InConst");
        else spawn(LEVEL3, "LEVEL3", In, "In");
        flowCounter(15.f, LavaFlowMain2, "LavaFlowMain2");
        timer = 5.f;
        break;
    case 5:
        if (oneIn(6, 4)) spawn(SmokePuffSmolder, "SmokePuffSmolder", Out, "Out");
        if (oneIn(2, 2)) spawn(LEVEL4, "LEVEL4", InConst, "InConst");
        else spawn(LEVEL4, "LEVEL4", In, "In");
        spawn(LEVEL4op1, "LEVEL4op1", Out, "Out");
        spawn(VentLevel1, "VentLevel1", H1, "H1");
        ParticleStart();
        flowCounter(15.f, LavaFlow2, "LavaFlow2");
        timer = 2.f;
        break;
    case 6:
        if (oneIn(9, 5)) spawn(SmokePuffs, "SmokePuffs", Out, "Out");
        levelCounter(&Self::Level5delay);
        ParticleStart();
        if (oneIn(9, 2)) {
            // The lamp's object may still be hidden by onStart or band 1, so it is shown before
            // the lightning starts.
            setFlashLightShown(true);
            LightningStart1();
        }
        flowCounter(15.f, LavaFlow2, "LavaFlow2");
        timer = 0.f;
        break;
    case 7:
        if (oneIn(9, 5)) {
            spawn(SmokePuffs, "SmokePuffs", Outfar, "Outfar");
            Oppt = false;
        }
        levelCounter(&Self::Level6delay);
        if (oneIn(2, 2)) ParticleStart1();
        if (oneIn(6, 2)) LightningStart1();
        flowCounter(13.f, LavaFlow3, "LavaFlow3");
        timer = 0.f;
        break;
    case 8:
        if (oneIn(9, 5)) spawn(SmokePuffs, "SmokePuffs", Outfar, "Outfar");
        levelCounter(&Self::Level7delay);
        if (oneIn(2, 2)) ParticleStart1();
        if (oneIn(4, 2)) LightningStart1();
        flowCounter(11.f, LavaFlow3, "LavaFlow3");
        timer = 0.f;
        break;
    case 9:
        if (oneIn(9, 5)) spawn(SmokePuffsEnd, "SmokePuffsEnd", Outfar, "Outfar");
        levelCounter(&Self::Level8delay);
        if (oneIn(2, 2)) ParticleStart2();
        if (oneIn(3, 2)) LightningStart2();
        flowCounter(8.f, LavaFlow4, "LavaFlow4");
        timer = 0.f;
        break;
    case 10:
        if (oneIn(9, 5)) spawn(SmokePuffsEnd, "SmokePuffsEnd", Outfar, "Outfar");
        levelCounter(&Self::Level9delay);
        if (oneIn(2, 2)) ParticleStart2();
        if (oneIn(3, 2)) LightningStart2();
        LightningStart4();
        flowCounter(8.f, LavaFlowMain2, "LavaFlowMain2");
        timer = 0.f;
        break;
    case 11:
        LightningStart3();
        LightningStart2();
        LightningStart4();
        // Called directly and not through levelCounter, so it runs at each eruption step in this
        // band, not at every second one.
        Level10delay();
        timer = 0.f;
        break;
    case kBlastBand:
        // Further steps at this pressure do nothing until ZeroDelay sets OnceEX again; otherwise
        // each would schedule another FinalBlast.
        if (OnceEX) {
            if (ParticleSystem* ps = Shockwave.get()) ps->emit(1);
            spawn(ShockWave, "ShockWave", FinalBlastPoint, "FinalBlastPoint");
            callLater(&VolcanoControl::FinalBlast, 0.19);
            OnceEX = false;
        }
        timer = 0.f;
        break;
    default: // between 0 and 2: a quiet step
        timer = 0.f;
        break;
    }
}

// Runs the sequence at every second call: the count goes to 1, then to 2, which runs it and clears
// the count. The count is shared by the bands, so a call in band 6 followed by one in band 7 runs
// band 7's sequence.
void Self::levelCounter(void (Self::*sequence)()) {
    counts2 += 1.f;
    if (counts2 > 1.f) {
        (this->*sequence)();
        counts2 = 0.f;
    }
}

// Spawns at the first call that takes the count over the threshold: the 16th for 15, the 9th for
// 8. The bands share the count, so 10 reached in band 8 sets off a flow at the first step in band
// 9.
void Self::flowCounter(float threshold, const Templates& list, std::string_view listName) {
    counts += 1.f;
    if (counts > threshold) {
        // The mountain carries at most eight flows at once.
        if (flow.size() <= 7) spawn(list, listName, TR, "TR");
        // Cleared even when eight flows kept a new one from spawning, so the next try has to wait
        // a full round again.
        counts = 0.f;
    }
}

// ---- spawning ---------------------------------------------------------------------------------------------

bool Self::oneIn(int n, int v) {
    // Whole 1 to n, both included.
    return random().range(1, n + 1) == v;
}

// Copies a random entry of the list at the point's position and rotation. Returns null when the
// list is empty, the drawn entry is missing or the point is not set.
GameObject* Self::spawn(const Templates& list, std::string_view listName, const Ref<Transform>& at,
                        std::string_view pointName) {
    GameObject* original = pickTemplate(list, listName);
    if (!original) return nullptr;
    Transform* point = at.get();
    if (!point) {
        // The key joins point and list, so each such pair is reported once.
        warnOnce("point " + std::string(pointName) + " " + std::string(listName),
                 "VolcanoControl: no spawn point " + std::string(pointName) + " for " + std::string(listName) +
                     "; nothing spawned");
        return nullptr;
    }
    return place(*original, point->position(), point->rotation());
}

GameObject* Self::spawnAt(const Templates& list, std::string_view listName, Vec3 position,
                          std::optional<Quat> rotation) {
    GameObject* original = pickTemplate(list, listName);
    if (!original) return nullptr;
    // Without a given rotation the copy keeps that of its template.
    return place(*original, position, rotation.value_or(original->transform().rotation()));
}

GameObject* Self::pickTemplate(const Templates& list, std::string_view listName) {
    // Must come before the draw, since an empty list has no valid index.
    if (list.empty()) {
        warnOnce("list " + std::string(listName),
                 "VolcanoControl: the template list " + std::string(listName) + " is empty; nothing spawned");
        return nullptr;
    }
    // The upper end is left out: a list of three gives 0, 1 or 2.
    int index = random().range(0, static_cast<int>(list.size()));
    GameObject* original = list[static_cast<std::size_t>(index)].get();
    if (!original)
        warnOnce("entry " + std::string(listName) + " " + std::to_string(index),
                 "VolcanoControl: entry " + std::to_string(index) + " of " + std::string(listName) +
                     " is missing; nothing spawned");
    return original;
}

// Both spawn and spawnAt end here, so their copies all get the same clean-up once their particles
// are spent.
GameObject* Self::place(const GameObject& original, Vec3 position, Quat rotation) {
    GameObject* copy = instantiate(original, position, rotation);
    if (copy) removeWhenSpent(*this, *copy);
    return copy;
}

void Self::warnOnce(const std::string& key, const std::string& message) {
    // insert reports true only for a key not yet in the set, so a repeat under the same key stays
    // silent.
    if (warned_.insert(key).second) log().warning(message);
}

void Self::setFlashLightShown(bool shown) {
    // Switches the lamp's whole object, while updateFlash goes on setting its intensity
    // separately.
    if (Light* l = Llight.get()) l->gameObject().setActive(shown);
}

// ---- scene operations -------------------------------------------------------------------------------------

void Self::DelayStart() { spawn(SmokeCrator1, "SmokeCrator1", In, "In"); }

// Flips the flag that onPhysicsStep reads, and shows the glow object to match.
void Self::AutoOnOff() {
    Auto = !Auto;
    if (GameObject* glow = AutoGlow.get()) glow->setActive(Auto);
}

// The same two amounts that TouchControl adds per frame, 0.1 and 0.45, here once per call.
void Self::DelayerADD() { Delayer += 0.1f; }
void Self::DelayerADD2() { Delayer += 0.45f; }
void Self::PowerUp() { powerup = true; }

void Self::PowerDown() {
    powerup = false;
    cceck = true;
    // cceck stays set for 3.4 s after the release, until StopCheck clears it.
    callLater(&VolcanoControl::StopCheck, 3.4);
}

void Self::StopCheck() { cceck = false; }
// Spawns the burst of band 2 directly, without touching the pressure or the counters.
void Self::Level1() { spawn(LEVEL1, "LEVEL1", In, "In"); }
