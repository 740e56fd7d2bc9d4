// The look switch: render settings, objects and material tints per look, funnels, ship power, port lights.
#include "world/DayNight.h"

#include "gameflow/IcebergMaterialDistanceFade.h"
#include "gameflow/SceneNames.h"
#include "liner/LightsPort.h"
#include "liner/ShipPower.h"
#include "platform/GameObject.h"
#include "platform/Handles.h"
#include "platform/Light.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Random.h"
#include "platform/ReflectionProbe.h"
#include "platform/Render.h"
#include "platform/RenderSettings.h"
#include "platform/SkinnedMeshRenderer.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/Volume.h"

using namespace plat;

namespace {

// A missing renderer or an empty material is ignored, so a slot left unassigned keeps whatever the
// object wears now. The looks lean on this and pass lookups straight in without checking them
// first.
void give(Renderable* r, const DayNight::MaterialPtr& m) {
    if (r && m) r->setSharedMaterial(m);
}

void giveMesh(const Ref<GameObject>& o, const DayNight::MaterialPtr& m) {
    if (GameObject* g = o.get()) give(g->getComponent<MeshRenderer>(), m);
}

// A string that cannot be parsed as a colour gives white instead of failing.
Color html(const char* hex) { return parseHtmlColor(hex).value_or(Color::white); }

// Only the probe is checked: unlike give, an empty cubemap is assigned as it is.
void giveCube(const Ref<ReflectionProbe>& probe, const std::shared_ptr<Texture>& cube) {
    if (ReflectionProbe* p = probe.get()) p->customBakedTexture = cube;
}

// The value is written into the current sky's own material, so it belongs to that sky and not to
// the render settings. A sky chosen later does not inherit it, which is why the sky has to be in
// place before a look is applied.
void setExposure(RenderSettings& rs, float v) {
    if (rs.skybox) rs.skybox->setFloat("_Exposure", v);
}

} // namespace

// Callers set DN to the opposite of the look they want, because the flip happens in here. The
// challenges use the same trick to pin the result: ICEchallange sets true, which flips to false
// and gives night, while ICEchallangePACK sets false, which flips to true and gives day with
// SunSet on. If both are set, the pack runs second and wins.
void DayNight::DAYNIGHT() {
    if (ICEchallange) {
        DN = true;
        show(ICEHIDE, true);
    }
    if (ICEchallangePACK) {
        DN = false;
        show(ICEHIDE, false);
        SunSet = true;
    }
    DN = !DN;
    // This has to follow the flip, since the wash material is chosen from the new DN.
    UpdateWashMaterials();
    if (DN) dayLook();
    else nightLook();
}

void DayNight::dayLook() {
    RenderSettings& rs = renderer().settings();
    show(DAY, true);
    show(NIGHT, false);
    show(LongGlows, false);
    show(ICElight, false);
    show(BackLight, false);
    show(FrontLight, false);
    rs.fogColor = html("#6D7B84");
    // This is the plain day value; the sunset branch below overwrites both it and the fog colour.
    setExposure(rs, 0.29f);
    if (SunSet) {
        show(DAYclouds, false);
        show(SUNSETclouds, true);
        give(WaterPlainRend.get(), WPSUNSETmat);
        giveCube(probe, sunsetCubemap);
        show(SunSetLight, true);
        show(DayLight, false);
        show(DayLight2, false);
        rs.fogColor = html("#A64A00");
        rs.ambientLight = html("#744244");
        // Exposure goes from general to specific and the last write wins: a plain sunset ends at
        // 2.6, the pack at 0.81, and FenmarraLevel, tested last, at 1.2 whichever of the two came
        // before.
        if (ICEchallangePACK) {
            setExposure(rs, 0.81f);
            rs.fogColor = html("#EECCAA");
        } else {
            setExposure(rs, 2.6f);
        }
        if (FenmarraLevel) {
            setExposure(rs, 1.2f);
            rs.fogColor = html("#FFA54C");
        }
        // The threshold's override goes on; its value stays as the profile has it.
        if (Volume* v = globalVolume.get())
            if (v->profile)
                if ((bloom = v->profile->tryGetBloom())) bloom->threshold.Override(true);
    } else {
        // Everything the sunset branch switches is switched back here, so a day look applied after
        // a sunset leaves no sunset light, clouds, water or cubemap behind.
        show(DAYclouds, true);
        show(SUNSETclouds, false);
        give(WaterPlainRend.get(), WPDAYmat);
        giveCube(probe, dayCubemap);
        rs.ambientLight = html("#837b7b");
        show(SunSetLight, false);
        show(DayLight, true);
        show(DayLight2, true);
    }
    GameObject* wake = WakeMain.get();
    Renderable* wakeMesh = wake ? wake->getComponent<Renderable>() : nullptr;
    give(wakeMesh, WakeDay);
    ManDayNight = MANDAYmat;
    // The sunset wake goes over the day one, so if WakeSunSet is empty the wake still has WakeDay
    // and not the night material.
    if (SunSet) give(wakeMesh, WakeSunSet);
    applyTints(SunSet ? Look::Sunset : Look::Day);
    show(BirdsFollower, true);
    applyFunnels(true, true);
    // After the split the power is left as it is, whichever look is applied. The leading :: is
    // needed because the member ShipPower hides the class of the same name.
    if (!Split)
        if (GameObject* holder = ShipPower.get())
            if (auto* power = holder->getComponent<::ShipPower>()) power->PowerOff();
    show(ICEHIDE, false);
    // The gulls are put back at their spawn point each time the day look is applied, and only if
    // both transforms exist.
    if (Transform* gulls = SeaGulls.get())
        if (Transform* spawn = SeaGullSpaw.get()) gulls->setPosition(spawn->position());
    if (GameObject* holder = ICEcolour.get())
        if (auto* tracker = holder->getComponent<IcebergMaterialDistanceFade>()) tracker->DN = true;
    show(PARTICALcontrol, true);
}

void DayNight::nightLook() {
    RenderSettings& rs = renderer().settings();
    give(WaterPlainRend.get(), WPNIGHTmat);
    giveCube(probe, nightCubemap);
    if (!Split) show(LongGlows, true);
    show(DAY, false);
    show(NIGHT, true);
    show(ICElight, true);
    show(BackLight, true);
    show(FrontLight, true);
    // The draw only affects exposure: 3 gives the darker sky at 0.01, while 1 and 2 give 0.015. It
    // is drawn again on each night look, so two nights in one scene can differ.
    RanNight = random().range(1, 4); // whole 1 to 3
    rs.fogColor = html("#171F19");
    rs.ambientLight = html("#2C3943");
    setExposure(rs, RanNight == 3 ? 0.01f : 0.015f);
    if (GameObject* wake = WakeMain.get()) give(wake->getComponent<Renderable>(), WakeNight);
    ManDayNight = MANNIGHTmat;
    applyTints(Look::Night);
    show(BirdsFollower, false);
    applyFunnels(false, true);
    if (!Split)
        if (GameObject* holder = ShipPower.get())
            if (auto* power = holder->getComponent<::ShipPower>()) power->PowerON();
    // The sinking scene has its own iceberg object, so there ICEHIDE is swapped for ICEHIDE2; in
    // other scenes ICEHIDE itself is shown.
    if (activeSceneName() == names::kNorvessaSink) {
        if (ICEHIDE) {
            show(ICEHIDE, false);
            show(ICEHIDE2, true);
        }
    } else {
        show(ICEHIDE, true);
    }
    if (GameObject* holder = ICEcolour.get())
        if (auto* tracker = holder->getComponent<IcebergMaterialDistanceFade>()) tracker->DN = false;
    show(PARTICALcontrol, false);
}

// Tints are absolute colours, not factors on the current one, so applying the same look twice
// changes nothing. Materials given a tint by one look need one from the others too, or the old
// tint would stay on them.
void DayNight::applyTints(Look look) {
    const bool night = look == Look::Night;
    const bool sunset = look == Look::Sunset;
    const Color one{1.f, 1.f, 1.f, 1.f};
    // Water, deck and bubbles share this tint so that they match at sunset.
    const Color dusk{0.64f, 0.52f, 0.52f, 1.f};
    ApplyMaterialColor({CloudsSprite, CloudsSprite2}, night ? Color{0.1f, 0.1f, 0.1f, 0.8f} : one);
    ApplyMaterialColor({OceanBow, OceanSwirl, WashUpwaves, OceanWave}, night    ? Color{0.43f, 0.43f, 0.47f, 1.f}
                                                                       : sunset ? dusk
                                                                                : one);
    // At night the deck and blast bubbles take their tint after the ice (the row order of the night look).
    if (!night) ApplyMaterialColor({DeckUnlit, BlastBubbles}, sunset ? dusk : one);
    ApplyMaterialColor({Smoke1chimnie}, night ? Color{0.4f, 0.4f, 0.4f, 1.f} : one);
    if (!night) ApplyMaterialColor({MANDAYmat}, one);
    ApplyMaterialColor({WakeNight}, night ? Color{0.455f, 0.522f, 0.549f, 1.f} : one);
    // Only the opacity changes: splashes stay white but drop from 0.3 to 0.1 at night, so they do
    // not stand out against the dark sea.
    ApplyMaterialColor({SplashGen}, Color{1.f, 1.f, 1.f, night ? 0.1f : 0.3f});
    ApplyMaterialColor({SpriteDayNight}, night ? Color{0.38f, 0.38f, 0.38f, 1.f} : Color{0.612f, 0.612f, 0.612f, 1.f});
    ApplyMaterialColor({ICE}, night ? Color{0.655f, 0.698f, 0.686f, 1.f} : Color{0.9f, 0.9f, 0.9f, 1.f});
    if (night) ApplyMaterialColor({DeckUnlit, BlastBubbles}, Color{0.431f, 0.455f, 0.471f, 1.f});
    ApplyMaterialColor({CloudsSpriteShaddows}, Color{0.f, 0.f, 0.f, night ? 0.2f : 0.5f});
}

void DayNight::ApplyMaterialColor(const Materials& materials, Color color) {
    for (const auto& m : materials)
        if (m) m->setColor(color);
}

// FenmarraLevel uses its own pair of materials and does not need Funnel1; otherwise a missing
// Funnel1 means there are no funnels to dress and nothing is touched, pipes included.
void DayNight::applyFunnels(bool day, bool withPipes) {
    MaterialPtr m;
    if (FenmarraLevel) m = day ? FunnelDayFQ : FunnelNightFQ;
    else if (Funnel1) m = day ? FunnelDay : FunnelNight;
    else return;
    if (!m) return;
    for (auto* f : {&Funnel1, &Funnel2, &Funnel3, &Funnel4}) giveMesh(*f, m);
    // A bit may be skinned or plain. The skinned renderer is tried first and the plain one is used
    // only when there is none.
    for (auto& bit : ChimneBits)
        if (GameObject* o = bit.get()) {
            if (auto* skinned = o->getComponent<SkinnedMeshRenderer>()) give(skinned, m);
            else give(o->getComponent<MeshRenderer>(), m);
        }
    if (withPipes)
        for (auto& p : PIPES) giveMesh(p, m);
}

// DN already holds the look on screen, so this repaints without flipping anything.
void DayNight::LateSmokeStackCheck() { applyFunnels(DN, FenmarraLevel); }

void DayNight::UpdateWashMaterials() {
    const MaterialPtr& m = DN ? WASHday : WASHnight;
    // Tagged objects are looked up on each call, so ones added since the last switch are included;
    // those without a skinned mesh are passed over.
    for (GameObject* o : findAllWithTag("WASH")) give(o->getComponent<SkinnedMeshRenderer>(), m);
}

void DayNight::PortLightsONoFF() {
    // The old state is kept because the flag flips at once, even after the split, while the
    // branches below depend on what the lights were before. With PLights false, the first call
    // turns them on.
    const bool wasOn = PLights;
    PLights = !PLights;
    if (Split) return;
    if (wasOn) {
        if (PLon) {
            show(PLon, false);
            show(PLoff, true);
        }
    } else {
        show(PLon, true);
        show(PLoff, false);
    }
    for (auto& p : portLights)
        if (GameObject* o = p.get())
            if (auto* pl = o->getComponent<LightsPort>()) {
                if (wasOn) pl->StartFlickerOFF();
                else pl->StartFlickerON();
            }
}

// PLights is not changed, so the next toggle carries on from the state before the flicker.
void DayNight::PortLightsFlikker() {
    if (Split) return;
    for (auto& p : portLights)
        if (GameObject* o = p.get())
            if (auto* pl = o->getComponent<LightsPort>()) pl->StartFlickerIce();
}
